// The chat log Talk and the quick phrases huifu: their look, their own events, what the
// rest of the program does to them, and their openers on the main window.
#include "chat/chat_windows.h"

#include <string>
#include <utility>

#include "chat/chat.h"
#include "platform/geometry.h"
#include "platform/platform.h"
#include "services/helpers.h"
#include "state/link_state.h"
#include "state/main_form.h"

namespace {

constexpr int kAlpha = 200;
constexpr plat::Colour kPanel = plat::RgbColour(0xF3, 0xE6, 0xC8);
constexpr plat::Colour kText = plat::RgbColour(0x3A, 0x24, 0x10);
constexpr plat::Colour kCaption = plat::RgbColour(0xFF, 0xF6, 0xDC);
// The window pictures draw a caption band of this height.
constexpr double kBand = 28;

// A received line wraps in the log at this many display bytes.
constexpr Integer kLogWrapBytes = 46;
// The log: room for a line of that width and the list's scroll bar, and for nine lines; it
// ends above the ticker and left of the toolbar at both scales. The phrases: room for the
// longest voice phrase and for nine phrases.
constexpr double kLogWidth = 324;
constexpr double kLogHeight = 182;
constexpr double kPhrasesWidth = 200;
constexpr double kPhrasesHeight = 182;

void DesignWindow(plat::Form& w, const std::string& caption, const char* picture, double width,
                  double height) {
  w.SetCaption(caption);
  w.SetBorderStyle(0);
  w.SetScaleMode(plat::ScaleMode::Pixels);
  w.SetBackColor(kPanel);
  w.Move(0, 0, width * plat::kTwipsPerPixel, height * plat::kTwipsPerPixel);
  if (plat::Picture background = plat::Plat().NamedPicture(picture))
    w.SetPicture(std::move(background));
}

// The list fills the window below its caption band.
void DesignList(plat::ListBox& list, double width, double height) {
  list.SetBackColor(kPanel);
  list.SetForeColor(kText);
  list.Move(8, kBand + 6, width - 16, height - kBand - 14);
}

void DesignCloseLabel(plat::Label& label, double width) {
  label.SetCaption("关闭");
  label.SetForeColor(kCaption);
  label.SetFontSize(9);
  label.SetAlignment(2);
  label.SetMousePointer(plat::kPointerCustom);
  label.Move(width - 44, 8, 36, 14);
}

// Over the lower middle of the table: from the canvas on the full-size table, from the
// window on the reduced one.
void PlaceOverTable(plat::Form& w, bool reduced) {
  const MainFormT& f = MainForm();
  double top = f.Top() + f.Pic1.Top() + 0.66 * f.Pic1.Height();
  double left = f.Left() + f.Pic1.Left() + 0.3 * f.Pic1.Width();
  if (reduced) {
    top = f.Top() + f.Pic1.Top() + 0.6 * f.Height();
    left = f.Left() + f.Pic1.Left() + 0.22 * f.Width();
  }
  w.Move(left, top, w.Width(), w.Height());
}

std::function<void(huifu&)>& PhraseCreation() {
  static std::function<void(huifu&)> bind;
  return bind;
}

// Opens the phrase window on one of its lists (0 text, 1 voice), switches to it, or closes
// the window when it shows that list already.
void OpenPhrases(int list) {
  HideChatLog();
  huifu& w = plat::TheForm<huifu>();
  plat::ListBox& mine = list == 0 ? w.List1 : w.List2;
  plat::ListBox& other = list == 0 ? w.List2 : w.List1;
  if (w.Visible() && mine.Visible()) {
    w.Hide();
    return;
  }
  mine.SetVisible(true);
  other.SetVisible(false);
  if (w.Visible()) return;
  // Exactly the full size, or smaller: the reduced table has its own place.
  if (g_scaleX == 1.0f) {
    PlaceOverTable(w, false);
  } else if (g_scaleX < 1.0f) {
    PlaceOverTable(w, true);
  }
  w.SetTopMost(true);
  w.Show();
  if (list == 1) w.Activate();
}

}  // namespace

// ---------------------------------------------------------------- Talk

Talk::Talk()
    : plat::Form("Talk"), Text1(Add<plat::ListBox>("Text1")), Label1(Add<plat::Label>("Label1")) {
  DesignWindow(*this, "聊天", "talk", kLogWidth, kLogHeight);
  DesignList(Text1, kLogWidth, kLogHeight);
  DesignCloseLabel(Label1, kLogWidth);

  OnLoad = [this] { Form_Load(); };
  Label1.OnClick = [this] { Label1_Click(); };
  Text1.OnKeyDown = [this](int& keyCode, int shift) {
    Integer code = ToInteger(keyCode);
    Text1_KeyDown(code, ToInteger(shift));
    keyCode = code;
  };
}

void Talk::Form_Load() {
  SetOpacity(kAlpha);
  // The openers place the window again when they show it.
  const MainFormT& f = MainForm();
  Move(0.3 * f.Width(), 0.66 * f.Height(), Width(), Height());
}

void Talk::Label1_Click() {
  Hide();
}

void Talk::Text1_KeyDown(Integer& KeyCode, Integer) {
  if (TakeAltThenC(KeyCode)) Hide();
}

bool TakeAltThenC(Integer KeyCode) {
  if (KeyCode == plat::kKeyAlt) {
    g_hotkeyAltC(0) = 1;
  } else if (KeyCode == 'C') {
    g_hotkeyAltC(1) = 1;
  } else {
    g_hotkeyAltC(0) = 0;
    g_hotkeyAltC(1) = 0;
  }
  if (g_hotkeyAltC(0) != 1 || g_hotkeyAltC(1) != 1) return false;
  g_hotkeyAltC(0) = 0;
  g_hotkeyAltC(1) = 0;
  return true;
}

void ShowChatLog() {
  Talk& log = plat::TheForm<Talk>();
  PlaceOverTable(log, g_scaleY < 1.0f);
  log.SetTopMost(true);
  log.Show();
}

void Lbchat_Click() {
  Talk& log = plat::TheForm<Talk>();
  if (log.Visible()) {
    log.Hide();
    return;
  }
  HideQuickPhrases();
  ShowChatLog();
}

void AddToChatLog(const std::string& text) {
  plat::ListBox& lines = plat::TheForm<Talk>().Text1;
  AddWrappedText(lines, text, kLogWrapBytes);
  if (lines.ListCount() > 0) lines.SetTopIndex(lines.ListCount() - 1);
}

void HideChatLog() {
  plat::TheForm<Talk>().Hide();
}

void ClearChatLog() {
  plat::TheForm<Talk>().Text1.Clear();
}

// ---------------------------------------------------------------- huifu

huifu::huifu()
    : plat::Form("huifu"),
      List1(Add<plat::ListBox>("List1")),
      List2(Add<plat::ListBox>("List2")),
      Label1(Add<plat::Label>("Label1")) {
  DesignWindow(*this, "快捷回复", "huifu", kPhrasesWidth, kPhrasesHeight);
  DesignList(List1, kPhrasesWidth, kPhrasesHeight);
  DesignList(List2, kPhrasesWidth, kPhrasesHeight);
  List2.SetToolTipText("双击后发送你想说的话");
  DesignCloseLabel(Label1, kPhrasesWidth);

  OnLoad = [this] { Form_Load(); };
  Label1.OnClick = [this] { Label1_Click(); };
  if (PhraseCreation()) PhraseCreation()(*this);
}

void huifu::Form_Load() {
  SetOpacity(kAlpha);
  for (const std::string& phrase : g_quickPhrases(0))
    List1.AddItem(phrase);
  for (const std::string& phrase : g_quickPhrases(1))
    List2.AddItem(phrase);
}

void huifu::Label1_Click() {
  Hide();
}

void SetQuickPhraseCreation(std::function<void(huifu&)> bind) {
  PhraseCreation() = std::move(bind);
}

void imgword1_Click() {
  OpenPhrases(0);
}

void imgword2_Click() {
  OpenPhrases(1);
}

void HideQuickPhrases() {
  plat::TheForm<huifu>().Hide();
}
