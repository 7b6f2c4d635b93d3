// The arms of the coin changes (instructions 91 and 92) and of the chat line (19).
#include "dispatch/arms.h"
#include "net/frame_reads.h"
#include "services/text_numbers.h"
#include "state/main_form.h"
#include "state/table_state.h"

namespace {

constexpr int kSignOffset = 16;    // 0 adds, any other value subtracts
constexpr int kAmountOffset = 17;  // 17..24, unsigned 0..2^64-1
constexpr int kNameFirst = 25;     // 25..41, GBK; a lead byte at 41 takes byte 42
constexpr int kNameLast = 41;

// The sign travels only in byte 16; the amount itself is unsigned.
Double CoinChange() {
  const Double amount = UnsignedLE64(Msg, kAmountOffset);
  return Msg(kSignOffset) != 0 ? -amount : amount;
}

// The balance never falls below 0.
void ChangeCoins(Integer rel, Double change) {
  Double& coins = Detail(rel).ucoin;
  coins += change;
  if (coins < 0) coins = 0;
  MainForm().Cash(rel).SetCaption(NumberText(coins) + "金币");
}

}  // namespace

void OnOwnCoins(InstrRecord&) {
  ChangeCoins(0, CoinChange());
}

void OnPlayerCoins(InstrRecord&) {
  const Double change = CoinChange();
  const std::string name = GbkFieldText(Msg, kNameFirst, kNameLast);
  // The account name, not the nickname; the own seat is never searched.
  for (Integer k = 1; k <= 3; ++k) {
    if (name == Detail(k).userKey) {
      ChangeCoins(k, change);
      return;
    }
  }
}

void OnChat(InstrRecord&) {
  // RecvFrame has shown, voiced or handed on the chat frame already.
}
