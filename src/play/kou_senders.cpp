// The set-aside (kou) and wind declarations the client sends.
#include "play/kou_senders.h"

#include <algorithm>
#include <string>
#include <vector>

#include "net/send_frame.h"
#include "play/chu_pai.h"
#include "play/kou_row.h"
#include "services/codes.h"
#include "services/helpers.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"

namespace {

// A record holds at most four tiles, two packed into each of value(0) and value(1).
constexpr Integer kMostKouTiles = 4;
// Added to the honour mask in value(2), which keeps a declaration apart from a kou, whose value(2)
// is n * 256 + OP_KOU.
constexpr Integer kWindDeclaration = 0x400;

// Tiles travel as suit nibble * 10 + rank; the sender turns them back into codes.
Integer AsRecordTile(Integer code) {
  // Example: code 0x15 has suit nibble 1 and rank 5, so it travels as 1 * 10 + 5 = 15.
  return static_cast<Integer>((code >> 4 & 0xF) * 10 + (code & 0xF));
}

bool IsBonus(Integer code) {
  return code != 0 && (code >> 4 & 0xF) == 0;
}

// A tile counts as raised when its picture's top sits above the row's handY.
bool IsRaised(const PaiInfo& tile) {
  return MainForm().MJ_Image(tile.image).Top() < custom(0).handY;
}

// The record of instruction 1 carrying up to four tiles and value(2).
void SendKouRecord(const std::vector<Integer>& codes, Integer value2) {
  plat::Bounded<Integer, 0, 3> t;
  for (std::size_t i = 0; i < codes.size() && i < 4; ++i)
    t(static_cast<long>(i)) = AsRecordTile(codes[i]);
  InstrRecord rec;
  rec.cmd = CMD_KOU;
  rec.type = 0;
  rec.seat = custom(0).seat;
  rec.extra = 0;
  // Example: tiles 15 and 23 pack as 15 * 256 + 23 = 3863.
  rec.value(0) = static_cast<Integer>(t(0) * 256 + t(1));
  rec.value(1) = static_cast<Integer>(t(2) * 256 + t(3));
  rec.value(2) = value2;
  rec.value(3) = 0;
  SendInstruction(rec);
}

void CountBonusTiles(const std::vector<Integer>& codes) {
  for (Integer code : codes)
    if (IsBonus(code)) g_kouFlowerNum(0) = ToInteger(g_kouFlowerNum(0) + 1);
}

// The first four concealed tiles, the ones a first-round kou and a declaration set aside.
std::vector<Integer> FirstFourCodes() {
  const HandInfo& own = custom(0);
  std::vector<Integer> codes;
  // A row with fewer than four tiles gives fewer codes.
  const Integer n = std::min<Integer>(kMostKouTiles, own.sum);
  for (Integer j = own.handStart; j < own.handStart + n; ++j)
    codes.push_back(static_cast<Integer>(own.mj(j).pai & 0xFF));
  return codes;
}

void StopOfferCountdown() {
  MainFormT& f = MainForm();
  g_countDown = 0;
  g_bTurnCount = false;
  f.Number.SetVisible(false);
  f.Time_Img.SetVisible(false);
}

}  // namespace

// In the first round the first four tiles go; in later rounds only the raised ones do.
void Send_KouPai() {
  const HandInfo& own = custom(0);
  std::vector<Integer> codes;
  if (g_windNum == 1) {
    codes = FirstFourCodes();
  } else {
    for (Integer j = own.handStart; j < own.handStart + own.sum; ++j)
      if (IsRaised(own.mj(j))) codes.push_back(static_cast<Integer>(own.mj(j).pai & 0xFF));
  }
  const auto n = static_cast<Integer>(codes.size());
  // With nothing chosen, the prompt shows and both kou buttons stay visible for another try.
  if (n == 0) {
    ShowChuPaiMsg("请您选择扣的牌！");
    MainForm().imgKoupai(0).SetVisible(true);
    MainForm().imgKoupai(1).SetVisible(true);
    return;
  }
  // Mended: a fifth raised tile overran the four-tile list; more than four is refused
  // with the limit notice as more than the round allows is.
  if (n > g_turnNum || n > kMostKouTiles) {
    ShowChuPaiMsg("本轮扣牌张数最多为" + std::to_string(g_turnNum) + "张");
    return;
  }
  // The action number must rise before ShowKouPai, which is passed it and lays nothing past the
  // third action.
  g_kouActNum(0) = ToInteger(g_kouActNum(0) + 1);
  CountBonusTiles(codes);
  SendKouRecord(codes, static_cast<Integer>(n * 256 + OP_KOU));
  HideActionButtons();
  StopOfferCountdown();
  // The running total rises before the tiles leave the concealed row.
  g_kouTotalNum(0) = ToInteger(g_kouTotalNum(0) + n);
  ShowKouPai(0, n, g_kouActNum(0), 0, 0);
}

void Send_Wind() {
  const HandInfo& own = custom(0);
  Integer mask = 0;
  for (Integer j = own.handStart; j < own.handStart + std::min<Integer>(kMostKouTiles, own.sum);
       ++j) {
    const Integer tile = own.mj(j).pai;
    const Integer rank = static_cast<Integer>(tile & 0xF);
    // Only raised suit-1 ranks 1..7 that appear once among the first four set a bit: rank 3 sets
    // bit 1 << 2 = 4.
    if (IsRaised(own.mj(j)) && (tile >> 4 & 0xF) == 1 && rank >= 1 && rank <= 7 &&
        IsSinglePai(tile))
      mask = static_cast<Integer>(mask | 1 << (rank - 1));
  }
  // The first four tiles are sent whatever is raised; the mask alone names the honours, and no
  // action number is counted.
  const std::vector<Integer> codes = FirstFourCodes();
  CountBonusTiles(codes);
  SendKouRecord(codes, static_cast<Integer>(kWindDeclaration + mask));
  const auto n = static_cast<Integer>(codes.size());
  g_kouTotalNum(0) = ToInteger(g_kouTotalNum(0) + n);
  ShowKouPai(0, n, g_kouActNum(0), 1, mask);
}

void Send_NoKou() {
  // An empty list leaves value(2) at 0, marking the refusal.
  SendKouRecord({}, 0);
}

bool IsSinglePai(Integer tile) {
  const HandInfo& own = custom(0);
  Integer found = 0;
  // Looks only at the first four slots, however many tiles the row holds.
  for (Integer j = own.handStart; j <= own.handStart + 3; ++j)
    if (own.mj(j).pai == tile) ++found;
  return found == 1;
}

void PlaceKouButtons() {
  MainFormT& f = MainForm();
  const double sx = g_scaleX;
  plat::Image& kou = f.imgKoupai(0);
  kou.Move(450 * sx, 500 * double{g_scaleY});
  // The second kou button stands 40 scaled pixels right of the first, and the wind button 40 to
  // its left.
  f.imgKoupai(1).Move(kou.Left() + kou.Width() + 40 * sx, kou.Top());
  f.ImgWind(0).Move(kou.Left() - kou.Width() - 40 * sx, kou.Top());
}
