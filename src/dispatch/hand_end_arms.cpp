// The arms of the hand's end: each seat's total (instruction 9) with the drawn-hand sheet
// the dispatcher writes itself, and each seat's result record (17) whose fourth brings the
// score sheet or hands the result to the props plug-in.
#include <string>

#include "dispatch/arms.h"
#include "net/frame_reads.h"
#include "props/props_component.h"
#include "results/hand_records.h"
#include "results/ready_countdown.h"
#include "results/result_windows.h"
#include "results/score_sheet.h"
#include "services/codes.h"
#include "services/helpers.h"
#include "services/pictures.h"
#include "services/text_numbers.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/props_state.h"
#include "state/table_state.h"

namespace {

// Instruction 9.
constexpr int kTotalFirst = 16;  // 16..23, little-endian; byte 23 above 128 is negative
constexpr int kTotalTop = 23;
constexpr int kCappedOffset = 24;  // 1 or more: the seat reached the coin cap
constexpr int kRateOffset = 26;
constexpr int kRateTextFirst = 27;  // 27..46; a lead byte at 46 takes byte 47
constexpr int kRateTextLast = 46;
constexpr Integer kTotalAsSent = 1;  // value(1): 1 as sent, 0 negated; only 1 brings the text
constexpr Integer kSeats = 4;
// Instruction 17.
constexpr int kRowsFirst = 16;  // rows 2..72 are bytes 16..86
constexpr Integer kRows = 71;
constexpr int kSubTotalFirst = 78;  // 78..85, unsigned little-endian

// The seat's relative seat, written back into the header as the arms after it read it.
Integer TakeSeat(InstrRecord& info) {
  const Integer rel = RelativeSeat(info.seat & 15);  // 0..15; any nibble maps into 0..3
  info.seat = static_cast<Byte>(rel);
  return rel;
}

// Two's complement from byte 23 above 128 on; 0x80 itself is +2^63.
Double HandTotal() {
  const Byte top = Msg(kTotalTop);
  const bool negative = top > 128;
  Double t = negative ? 255 - top : top;
  for (int p = kTotalTop - 1; p >= kTotalFirst; --p)
    t = t * 256 + (negative ? 255 - Msg(p) : Msg(p));
  return negative ? -(t + 1) : t;
}

// Mended: an empty or non-numeric avatar number ended the program; it shows avatar 0.
Integer PicIndexNumber(const std::string& text) {
  return static_cast<Integer>(DigitsValue(text, 4).value_or(0));
}

void HandToPlugin() {
  g_bScorePending = TRUE16;
  g_resultPhase = 1;
  g_propPrize.Fill(0);
  g_propScoreText.Fill("");
  g_baoInfo.Fill("");
  Prop_GameDll->InitShowEnd();
}

void WriteDrawnSheet() {
  MainFormT& form = MainForm();
  g_bPlaying = 0;
  AddHeroHandNumber(PadLeft(std::to_string(g_juNum), 12));
  for (Integer k = 0; k <= 3; ++k)
    WriteScoreSeatLines(k, "      黄  庄", "最终分：0金币", PadLeft("0", 9) + "金币");
  if (g_bHidden == 0) ShowScoreWindow();
  SaveJuInfo(g_juNum);
  form.Sysmsg(0).Clear();
  form.Sysmsg(0).AddItem("请点击【继续】按钮继续游戏！");
  g_anNiuDown(kNextHandButton) = false;
  g_bDeskInit = 0;
  form.Sysmsg(1).Clear();
  form.Sysmsg(1).AddItem("游戏将在15秒内开始");
  if (g_bWatch == 0) StartReadyCountdown(kReadySeconds);
}

void DrawnHand() {
  for (Integer k = 0; k <= 3; ++k) {
    const Integer n = PicIndexNumber(g_juPlayer(k).picIndex);
    ShowScoreSeat(k, GifId(g_touGif(n)), g_juPlayer(k).name);
  }
  if (PropsActive()) {
    g_bPropSettle = TRUE16;
    HandToPlugin();
  } else {
    WriteDrawnSheet();
  }
  // The drawn hand needs no sheet of the server's: the hand-end hold ends here.
  g_bRoundEnd = 0;
}

bool AllTotalsZero() {
  for (Integer k = 0; k <= 3; ++k)
    if (custom(k).huTotal != 0) return false;
  return true;
}

}  // namespace

void OnHandEnd(InstrRecord& info) {
  g_bHold129 = TRUE16;
  g_bHold386 = TRUE16;
  g_heldFrame1.Fill(0);
  g_heldFrame2.Fill(0);
  g_bRoundEnd = TRUE16;
  const Integer rel = TakeSeat(info);
  g_bHistory = 0;
  ClearScoreSeatLines(rel);
  Double total = HandTotal();
  if (info.value(1) == 0) total = -total;  // 0..255
  custom(rel).huTotal = total;
  g_bCapped(rel) = Msg(kCappedOffset) >= 1;
  g_handMark = ToInteger(g_handMark + 1);
  if (g_handMark == kSeats) {
    g_handMark = 0;
    if (AllTotalsZero()) DrawnHand();
  }
  g_rate = Msg(kRateOffset);
  // A zero byte is a character of the text: the text is not cut there.
  if (info.value(1) == kTotalAsSent)
    g_rateText = GbkFieldTextWithNul(Msg, kRateTextFirst, kRateTextLast);
}

void OnSeatResult(InstrRecord& info) {
  const Integer rel = TakeSeat(info);
  g_resultTab(rel, 0) = info.value(1);  // signed 16-bit: the base stake
  g_resultTab(rel, 1) = info.value(3);  // signed 16-bit: 1 coins, other gold bars
  g_settleCount = ToInteger(g_settleCount + 1);
  for (Integer i = 0; i < kRows; ++i)
    g_resultTab(rel, i + 2) = Msg(kRowsFirst + i);
  g_subTotal(rel) = UnsignedLE64(Msg, kSubTotalFirst);
  if (g_settleCount != kSeats) return;
  g_settleCount = 0;
  // Only the plug-in's path leaves the result pending: the scheduler's tail shows it once
  // the plug-in's data is in. Pending on both paths would show the sheet twice.
  if (PropsActive()) {
    HandToPlugin();
  } else {
    ShowScore();
  }
}
