// The props plug-in's displays on the table: its messages, its label and the label's
// time-out, the width of its texts, and the last hand's prop pictures put away.
#include "props/props_display.h"

#include <algorithm>

#include "chat/chat_windows.h"
#include "platform/text.h"
#include "props/props_component.h"
#include "services/helpers.h"
#include "services/ticker.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/props_state.h"

namespace {

constexpr std::size_t kTickerChars = 45;
// Narrower than a received chat line's pieces.
constexpr Integer kLogWrapBytes = 44;
constexpr Integer kMaxDisplayWidth = 32767;
// The font sizes a label takes, in points; a size outside them used to end the program.
constexpr Long kMinFontSize = 1;
constexpr Long kMaxFontSize = 2160;
constexpr Long kMaxInterval = 65535;
constexpr Long kMaxTicks = 32767;
constexpr plat::Colour kColourBits = 0xFFFFFF;

// The rectangle's and the style's entries.
enum : std::size_t { kWidth, kHeight, kLeft, kTop, kRectSize };
enum : std::size_t { kInterval, kTicks, kFontSize, kColour, kAlignment, kStyleSize };

}  // namespace

Integer TextDisplayWidth(const std::string& text) {
  Integer width = 0;
  for (char32_t cp : plat::Utf8ToCodePoints(text)) {
    const Integer w = plat::CodePageValue(cp) > 0xFF ? 2 : 1;
    // Mended: a text wider than a 16-bit number ended the program; the count stops there.
    if (width > kMaxDisplayWidth - w) return kMaxDisplayWidth;
    width = static_cast<Integer>(width + w);
  }
  return width;
}

void LogPropLine(const std::string& text) {
  plat::ListBox& log = plat::TheForm<Talk>().Text1;
  AddWrappedText(log, text, kLogWrapBytes);
  if (log.ListCount() > 0) log.SetTopIndex(log.ListCount() - 1);
}

Integer PickChest(double random) {
  return RoundToInteger(random * 4);
}

void ShowPropMessage(std::string& text) {
  LogPropLine(text);
  text = plat::CharSub(text, 0, kTickerChars);
  AddTickerLine(text);
}

void ShowPropLabel(const std::string& text, const std::vector<Long>& rect,
                   const std::vector<Long>& style) {
  if (rect.size() != kRectSize || style.size() != kStyleSize) return;
  // Mended: a negative size failed inside the scheduler's tick and ended the program; such a
  // label is dropped.
  if (rect[kWidth] < 0 || rect[kHeight] < 0) return;
  MainFormT& f = MainForm();
  plat::Label& label = f.LbProp;
  label.SetVisible(false);
  label.Move(rect[kLeft], rect[kTop], rect[kWidth], rect[kHeight]);
  // Mended here and below: a font size or an alignment the label cannot take ended the
  // program; the label keeps its own.
  const Long size = style[kFontSize];
  if (size >= kMinFontSize && size <= kMaxFontSize) label.SetFontSize(size);
  // Bits above red, green and blue (a system colour's flag, or nothing) are left out.
  label.SetForeColor(static_cast<plat::Colour>(style[kColour]) & kColourBits);
  const Long alignment = style[kAlignment];
  if (alignment >= 0 && alignment <= 2) label.SetAlignment(alignment);
  label.SetCaption(text);
  label.SetVisible(true);
  label.ZOrder(0);
  // The label's time-out has a timer of its own: on the chests' timer, a label ending during
  // the prize animation stopped the animation and the hand's result was never shown.
  plat::Timer& timer = f.TimerPropLabel;
  if (style[kInterval] >= 1 && style[kTicks] >= 1) {
    // Mended: an interval or a tick count past the timer's or the counter's range ended the
    // program; each is taken into its range.
    timer.SetInterval(std::min(style[kInterval], kMaxInterval));
    g_propLabelTicks = static_cast<Integer>(std::clamp(style[kTicks], Long{1}, kMaxTicks));
    g_propLabelTick = 0;
    g_bPropLabel = TRUE16;
    timer.SetEnabled(true);
  } else {
    // Mended: the time-out of the label before went on and hid this one, which is to stay.
    g_bPropLabel = 0;
    timer.SetEnabled(false);
  }
}

void TimerPropLabel_Timer() {
  MainFormT& f = MainForm();
  // Cleared: the chest draw took the label over, or the component closed.
  if (g_bPropLabel == 0) {
    f.TimerPropLabel.SetEnabled(false);
    return;
  }
  g_propLabelTick = static_cast<Integer>(g_propLabelTick + 1);
  if (g_propLabelTick < g_propLabelTicks) return;
  f.LbProp.SetCaption("");
  f.LbProp.SetVisible(false);
  g_propLabelTick = 0;
  g_bPropLabel = 0;
  f.TimerPropLabel.SetEnabled(false);
}

void HidePropImages() {
  if (g_bPropHidden != 0) return;
  g_bPropHidden = TRUE16;
  MainFormT& f = MainForm();
  for (int i = 0; i <= f.ImgProp.UBound(); ++i) {
    if (!f.ImgProp.Exists(i)) continue;
    plat::Image& chest = f.ImgProp(i);
    if (chest.Visible() || chest.Enabled()) {
      chest.SetVisible(false);
      chest.SetEnabled(false);
    }
  }
  plat::Label& label = f.LbProp;
  if (label.Visible()) {
    label.SetCaption("");
    label.SetVisible(false);
  }
  if (PropsActive()) Prop_GameDll->InitShowNext(true);
  g_propScoreText.Fill("");
  g_propLines.clear();
  g_propPrize.Fill(0);
}
