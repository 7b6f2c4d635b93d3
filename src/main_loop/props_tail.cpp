// The props pump, the pending result and the chest countdown.
#include "main_loop/props_tail.h"

#include <cmath>
#include <optional>
#include <string>

#include "net/send_frame.h"
#include "platform/platform.h"
#include "prop_results/prop_results.h"
#include "props/props_component.h"
#include "props/props_display.h"
#include "results/score_sheet.h"
#include "services/text_numbers.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/props_state.h"
#include "ui/table_input.h"

namespace {

constexpr std::size_t kRectSize = 4;   // width, height, left, top
constexpr std::size_t kStyleSize = 5;  // interval, ticks shown, font size, colour, alignment
constexpr Long kScoreReady = 1;
constexpr Integer kChestTicksPerSecond = 20;
constexpr Integer kLastKeyCode = 255;

// A number rounded into a 16-bit integer; nothing when it does not fit.
std::optional<Integer> IntegerIfFits(double v) {
  if (!(std::abs(v) < 32767.5)) return std::nullopt;
  return RoundToInteger(v);
}

void HandleItem() {
  switch (g_propSendKind) {
    case PROPSEND_TEXT:
      if (g_propText.empty()) return;
      ShowPropMessage(g_propText);
      g_propText.clear();
      return;
    case PROPSEND_LABEL:
      // Mended: a style without its five entries ended the program; the item is dropped.
      if (g_propText.empty() || g_propRect.size() != kRectSize || g_propStyle.size() != kStyleSize)
        return;
      ShowPropLabel(g_propText, g_propRect, g_propStyle);
      g_propText.clear();
      g_propRect.clear();
      g_propStyle.clear();
      return;
    case PROPSEND_FRAME: {
      if (g_propFrame.size() != static_cast<std::size_t>(kFrameSize)) return;
      WireFrame frame;
      for (int i = 0; i < kFrameSize; ++i)
        frame(i) = g_propFrame[static_cast<std::size_t>(i)];
      QueueFrame(frame);
      return;
    }
    case PROPSEND_WHISPER: {
      // Mended here and below: a number too large for 16 bits ended the program; the item is
      // dropped.
      const std::optional<Integer> s = IntegerIfFits(LeadingNumber(g_propText));
      if (s && *s >= 1 && *s <= 3) Tou_Click(*s);
      return;
    }
    case PROPSEND_KEY: {
      // Mended: any text was pressed as a key, and an overlong number ended the program; only
      // a number that is a key code (0..255) is pressed now.
      const std::optional<double> number = WholeNumber(g_propText);
      if (!number) return;
      const std::optional<Integer> k = IntegerIfFits(*number);
      if (!k || *k < 0 || *k > kLastKeyCode) return;
      Integer key = *k;
      Pic1_KeyDown(key, 0);
      return;
    }
    case PROPSEND_CARD: {
      const std::optional<Integer> s = IntegerIfFits(LeadingNumber(g_propText));
      if (s && *s >= 0 && *s <= 3) Tou_MouseMove(*s, 0, 0, 0, 0);
      return;
    }
    default:
      return;
  }
}

// False when the plug-in closed in the middle: the tail ends there.
bool PumpItems() {
  const Long n = PropsActive() ? Prop_GameDll->CheckSendBuff() : 0;
  for (Long i = 1; i <= n; ++i) {
    g_propSendKind = -1;
    if (!PropsActive()) return false;
    Prop_GameDll->GetSendBuff(g_propStyle, g_propRect, g_propSendKind, g_propFrame, g_propText,
                              g_propPicture);
    HandleItem();
  }
  return true;
}

// Mended: a prize that is no finite number, or too large for a 32-bit whole number, ended
// the program where it was shown or counted up; it counts as 0.
void KeepPrizesInRange() {
  constexpr double kLargest = 2147483647.0;
  for (Integer s = 0; s <= 3; ++s) {
    const Double p = g_propPrize(s);
    if (!std::isfinite(p) || std::fabs(p) > kLargest) g_propPrize(s) = 0;
  }
}

void ShowResult() {
  if (g_bPropSettle != 0) {
    ShowPropSettlement();
  } else {
    ShowScore();
  }
}

// False when the plug-in is not active: the chest countdown is not visited on this tick.
bool ShowPendingResult() {
  if (!PropsActive()) {
    g_bScorePending = 0;
    ShowResult();
    return false;
  }
  if (g_bPropScore != 0) {
    if (Prop_GameDll->GetScoreInfo(g_propScoreText, g_propPrize, g_baoInfo) != kScoreReady)
      return true;
    KeepPrizesInRange();
    g_bPropScore = 0;
    g_bScorePending = 0;
    g_bBaoChosen = 0;
    if (Prop_GameDllState == 2) {
      PlayBaoXiang();
      return true;
    }
  } else {
    g_bScorePending = 0;
  }
  ShowResult();
  if (PropsActive()) Prop_GameDll->InitShowNext(false);
  return true;
}

void ShowChestPrompt(const char* prompt) {
  MainFormT& f = MainForm();
  f.LbProp.SetCaption(std::string(prompt) + "\r\n" + std::to_string(g_baoSecs));
}

void ChestCountdown() {
  if (++g_baoTicks < kChestTicksPerSecond) return;
  g_baoTicks = 0;
  --g_baoSecs;
  if (g_bBaoChosen != 0) {
    g_bBaoCountdown = 0;
    return;
  }
  if (g_propPrize(0) <= 0 && g_baoInfo(1, 0).empty()) {
    ShowChestPrompt("请等待玩家打开宝箱");
    if (g_baoSecs <= 2) {
      g_bBaoCountdown = 0;
      // Mended here and below: the own chests stayed clickable while the countdown's pick
      // flew (and, with only a prize caption of the own seat, for the whole animation), so a
      // click opened a second chest and started the animation again; the pick is the own
      // pick now.
      g_bBaoChosen = TRUE16;
      Integer others = -1;
      OpenChest(others);
    }
    return;
  }
  ShowChestPrompt("请选择一个宝箱打开");
  if (g_baoSecs <= 0) {
    g_bBaoCountdown = 0;
    g_bBaoChosen = TRUE16;
    Integer chest = PickChest(plat::Plat().Random());
    OpenChest(chest);
  }
}

}  // namespace

void RunPropsTail() {
  if (g_bPropPump != 0 && !PumpItems()) return;
  if (g_bScorePending != 0 && !ShowPendingResult()) return;
  if (g_bBaoCountdown != 0) ChestCountdown();
}
