// The treasure-chest draw before a hand's result: the chests and the prompt, the own pick
// or the countdown's, the picks' flights to the middle, the prizes counted up in the label
// (TimerProp), the flights home and the result.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "prop_results/prop_results.h"
#include "props/props_component.h"
#include "props/props_display.h"
#include "results/score_sheet.h"
#include "services/helpers.h"
#include "services/text_numbers.h"
#include "services/ticker.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/props_state.h"

namespace {

constexpr Integer kGroupSize = 5;
constexpr Integer kFlightSteps = 5;
constexpr Integer kFlightStepMs = 37;
constexpr Integer kCountdownSeconds = 5;
constexpr Integer kDefaultIntervalMs = 50;
constexpr double kCharWidth = 14;
constexpr double kPromptHeight = 50;
constexpr double kShortLabelHeight = 50;
constexpr double kLineHeight = 30;
constexpr long kMaxLabelSide = 32767;
constexpr plat::Colour kRed = 0x0000FF;
constexpr plat::Colour kYellow = 0x00FFFF;

bool PhaseOn() {
  return g_bBaoPhase != 0;
}

bool HasChests(Integer seat) {
  return !g_baoInfo(1, seat).empty() || !g_baoInfo(0, seat).empty();
}

bool ChestLoaded(Integer k) {
  return k >= 0 && MainForm().ImgProp.Exists(k);
}

// Mended: a group with a picture the component gave no position for, or a closed chest of a
// negative size, failed inside the scheduler's tick and ended the program; such a group is
// skipped.
bool GroupReady(Integer g) {
  if (g_baoPicSize(0) < 0 || g_baoPicSize(1) < 0) return false;
  for (Integer k = g * kGroupSize; k < (g + 1) * kGroupSize; ++k) {
    if (!ChestLoaded(k)) return false;
  }
  return true;
}

void PlaceGroup(Integer g, bool enabled) {
  MainFormT& f = MainForm();
  for (Integer k = g * kGroupSize; k < (g + 1) * kGroupSize; ++k) {
    plat::Image& chest = f.ImgProp(k);
    chest.Move(g_baoPos(k, 0), g_baoPos(k, 1), g_baoPicSize(0), g_baoPicSize(1));
    chest.SetPicture(g_baoPic);
    chest.SetVisible(true);
    chest.SetEnabled(enabled);
    chest.ZOrder(0);
  }
}

void ShowResult() {
  if (g_bPropSettle != 0) {
    ShowPropSettlement();
  } else {
    ShowScore();
  }
}

// The lines of a text with "|" between them; none for an empty text.
std::vector<std::string> Lines(const std::string& text) {
  if (text.empty()) return {};
  return SplitAtBars(text);
}

std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i)
    text += (i ? "\r\n" : "") + lines[i];
  return text;
}

// An amount in the label's number column.
std::string Amount(Double v) {
  return PadLeft(NumberText(v), g_baoNumWidth);
}

// Mended: a label size past the 16-bit range ended the program; it is the canvas's size.
double LabelSide(double side, double canvas) {
  return side > kMaxLabelSide ? canvas : side;
}

void PreparePrizeLabel() {
  MainFormT& f = MainForm();
  g_baoStep = {};
  g_baoShown = {};
  long nameWidth = 0;
  for (Integer i = 0; i <= 3; ++i) {
    g_baoNames(i) = g_baoInfo(0, i);
    nameWidth = std::max<long>(nameWidth, TextDisplayWidth(g_baoNames(i)));
  }
  g_baoNameWidth = static_cast<Integer>(nameWidth);
  long lines = 0;
  long widest = 0;
  Double most = 0;
  for (Integer i = 0; i <= 3; ++i) {
    if (g_propPrize(i) > 0) {
      g_baoStep(i) = static_cast<Single>(g_propPrize(i) / g_baoFrames);
      lines += 2;
      most = std::max(most, g_propPrize(i));
    }
    for (const std::string& line : Lines(g_baoInfo(1, i))) {
      ++lines;
      widest = std::max<long>(widest, TextDisplayWidth(line));
    }
  }
  g_baoNumWidth = static_cast<Integer>(NumberText(most).size());
  const double height = lines < 3 ? kShortLabelHeight : kLineHeight * static_cast<double>(lines);
  const long columns =
      widest > g_baoNumWidth + g_baoNameWidth ? widest : g_baoNumWidth + g_baoNameWidth;
  const double width = static_cast<double>(columns + 4) * kCharWidth;
  plat::Label& label = f.LbProp;
  const double w = LabelSide(width, f.Pic1.ScaleWidth());
  const double h = LabelSide(height, f.Pic1.ScaleHeight());
  label.SetCaption("");
  label.Move(g_baoLabelPos(0) - w / 2, g_baoLabelPos(1), w, h);
  label.SetAlignment(2);
  label.SetForeColor(kYellow);
  label.SetVisible(true);
  label.ZOrder(0);
}

// One frame of the count: every seat with a prize at the amount reached so far.
void CountUp() {
  std::vector<std::string> lines;
  for (Integer i = 0; i <= 3; ++i) {
    if (g_propPrize(i) == 0) continue;
    lines.push_back(g_baoNames(i) + Amount(detail::RoundHalfEven(g_baoShown(i))) + "金币");
    g_baoShown(i) += g_baoStep(i);
  }
  plat::Label& label = MainForm().LbProp;
  label.SetCaption(Join(lines));
  label.ZOrder(0);
}

// The last frame: the prizes and the prize lines in the label, the chat log and the ticker;
// only the first prize logged keeps its "金币".
void ShowPrizes() {
  std::vector<std::string> lines;
  bool first = true;
  for (Integer i = 0; i <= 3; ++i) {
    if (g_propPrize(i) != 0) {
      const std::string line = g_baoNames(i) + Amount(g_propPrize(i));
      lines.push_back(line + "金币");
      LogPropLine(first ? line + "金币" : line);
      first = false;
    }
    for (const std::string& line : Lines(g_baoInfo(1, i))) {
      lines.push_back(line);
      LogPropLine(line);
    }
  }
  const std::string text = Join(lines);
  AddTickerLine(text);
  plat::Label& label = MainForm().LbProp;
  label.SetCaption(text);
  label.ZOrder(0);
}

// The picks fly home: the other seats' when the own seat picked none.
void FlyHome() {
  if (Prop_BaoChs(0) == -1) {
    for (Integer i = 1; i <= 3; ++i) {
      if (Prop_BaoChs(i) == -1) continue;
      MoveBao(Prop_BaoChs(i), false, i);
      if (!PhaseOn()) return;
    }
  } else {
    MoveBao(Prop_BaoChs(0), false, 0);
  }
}

}  // namespace

void WaitMs(Integer ms) {
  plat::Platform& p = plat::Plat();
  const plat::Ms start = p.Now();
  do {
    p.Pump(std::max<plat::Ms>(0, ms - (p.Now() - start)));
  } while (p.Now() - start < ms);
}

bool MoveStepwise(Long x0, Long y0, Long x1, Long y1, plat::Control& obj) {
  const double dx = (x1 - x0) / static_cast<double>(kFlightSteps);
  const double dy = (y1 - y0) / static_cast<double>(kFlightSteps);
  for (Integer i = 1; i <= kFlightSteps; ++i) {
    // Mended: a flight went on after the component closed or the table was reset inside its
    // wait, moving a picture that was unloaded; it stops there.
    if (!PhaseOn()) return false;
    obj.Move(x0 + i * dx, y0 + i * dy);
    WaitMs(kFlightStepMs);
  }
  return PhaseOn();
}

void MoveBao(Integer k, bool open, Integer seat) {
  // Its group was skipped: nothing flies.
  if (k < 0 || !GroupReady(static_cast<Integer>(k / kGroupSize))) return;
  MainFormT& f = MainForm();
  plat::Image& chest = f.ImgProp(k);
  if (open) {
    chest.SetEnabled(false);
    const Integer first = static_cast<Integer>(k / kGroupSize * kGroupSize);
    for (Integer j = first; j < first + kGroupSize; ++j) {
      if (j == k || !ChestLoaded(j) || !f.ImgProp(j).Visible()) continue;
      f.ImgProp(j).SetVisible(false);
      f.ImgProp(j).SetEnabled(false);
    }
    const Long x = RoundToLong(g_baoCentre(0) - g_baoPicSize(0) / 2.0);
    const Long y = RoundToLong(g_baoCentre(1) - g_baoPicSize(1) / 2.0);
    if (!MoveStepwise(RoundToLong(chest.Left()), RoundToLong(chest.Top()), x, y, chest)) return;
    chest.SetVisible(false);
    return;
  }
  // A negative size is no chest to show.
  if (g_baoOpenPicSize(0) < 0 || g_baoOpenPicSize(1) < 0) return;
  chest.Move(g_baoCentre(0) - g_baoOpenPicSize(0) / 2.0, g_baoCentre(1) - g_baoOpenPicSize(1) / 2.0,
             g_baoOpenPicSize(0), g_baoOpenPicSize(1));
  chest.SetPicture(g_baoOpenPic);
  chest.SetVisible(true);
  MoveStepwise(RoundToLong(chest.Left()), RoundToLong(chest.Top()), g_baoSeatPos(seat, 0),
               g_baoSeatPos(seat, 1), chest);
}

void PlayBaoXiang() {
  MainFormT& f = MainForm();
  f.LbProp.SetCaption("");
  Prop_BaoChs.Fill(-1);
  Integer j = 4;
  for (Integer s = 0; s <= 3; ++s) {
    if (HasChests(s)) {
      j = s;
      break;
    }
  }
  if (j == 4) {
    ShowResult();
    if (PropsActive()) Prop_GameDll->InitShowNext(false);
    return;
  }
  std::string prompt;
  if (j == 0) {
    if (Prop_GameDllState == 2 && GroupReady(0)) PlaceGroup(0, true);
    prompt = "请选择一个宝箱打开";
  } else {
    Integer g = 0;
    for (Integer l = 1; l <= 3; ++l) {
      if (!HasChests(l)) continue;
      if (GroupReady(g)) {
        PlaceGroup(g, false);
        Prop_BaoChs(l) = static_cast<Integer>(kGroupSize * g + PickChest(plat::Plat().Random()));
      }
      ++g;
    }
    prompt = "请等待其他玩家打开宝箱";
  }
  plat::Label& label = f.LbProp;
  const double w = TextDisplayWidth(prompt) * kCharWidth;
  label.SetAlignment(2);
  label.Move(g_baoLabelPos(0) - w / 2, g_baoLabelPos(1), w, kPromptHeight);
  label.SetCaption(prompt + "\r\n" + std::to_string(kCountdownSeconds));
  label.SetForeColor(kRed);
  label.SetVisible(true);
  label.ZOrder(0);
  g_bPropLabel = 0;
  g_bBaoPhase = TRUE16;
  g_bBaoCountdown = TRUE16;
  g_baoTicks = 0;
  g_baoSecs = kCountdownSeconds;
}

void ImgProp_Click(Integer Index) {
  if (Prop_GameDllState == 2) {
    if (g_bBaoChosen != 0) return;
    g_bBaoChosen = TRUE16;
    Integer chest = Index;
    OpenChest(chest);
    return;
  }
  MainFormT& f = MainForm();
  for (int i = f.ImgProp.UBound(); i >= 1; --i) {
    if (f.ImgProp.Exists(i)) f.ImgProp.Unload(i);
  }
  f.ImgProp(0).SetVisible(false);
  f.ImgProp(0).SetEnabled(false);
}

void OpenChest(Integer& chest) {
  if (!PhaseOn()) return;
  if (chest == -1) {
    for (Integer i = 1; i <= 3; ++i) {
      if (Prop_BaoChs(i) == -1) continue;
      MoveBao(Prop_BaoChs(i), true, 0);
      if (!PhaseOn()) return;
    }
  } else {
    Prop_BaoChs(0) = chest;
    MoveBao(chest, true, 0);
    if (!PhaseOn()) return;
  }
  MainFormT& f = MainForm();
  for (Integer i = 0; i <= 3; ++i) {
    const Integer k = Prop_BaoChs(i);
    if (k == -1 || !ChestLoaded(k)) continue;
    f.ImgProp(k).SetVisible(false);
    f.ImgProp(k).SetEnabled(false);
  }
  if (Prop_GameDllState == 2 && PropsActive()) Prop_GameDll->ShowGif(1, true);
  // Mended: an interval below 1 ms left the timer silent and a frame count below 1 divided
  // by zero; either way the hand's result was never shown.
  f.TimerProp.SetInterval(g_baoAnim(0) >= 1 ? g_baoAnim(0) : kDefaultIntervalMs);
  g_baoFrame = 0;
  g_bBaoAnim = TRUE16;
  g_bPropLabel = 0;
  g_baoFrames = std::max<Integer>(g_baoAnim(1), 1);
  ShowChestPrize(-1);
  f.TimerProp.SetEnabled(true);
}

void ShowChestPrize(Integer frame) {
  if (frame == -1) {
    PreparePrizeLabel();
  } else if (frame < g_baoFrames) {
    CountUp();
  } else {
    ShowPrizes();
  }
}

void TimerProp_Timer() {
  MainFormT& f = MainForm();
  f.TimerProp.SetEnabled(false);
  // The label's time-out has a timer of its own: with no animation there is nothing to do,
  // and the timer stays off.
  if (g_bBaoAnim == 0) return;
  g_baoFrame = static_cast<Integer>(g_baoFrame + 1);
  if (g_baoFrame < g_baoFrames) {
    ShowChestPrize(g_baoFrame);
    f.TimerProp.SetEnabled(true);
    return;
  }
  g_bBaoAnim = 0;
  g_baoFrame = 0;
  ShowChestPrize(g_baoFrames);
  if (PropsActive()) Prop_GameDll->ShowGif(1, false);
  FlyHome();
  if (!PhaseOn()) return;
  WaitSeconds(1);
  g_bBaoPhase = 0;
  ShowResult();
  if (PropsActive()) {
    Prop_GameDll->InitShowNext(false);
    WaitSeconds(1);
    f.LbProp.SetVisible(false);
  }
}
