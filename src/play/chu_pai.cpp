// The notice window.
#include "play/chu_pai.h"

#include "platform/platform.h"
#include "services/dialog_placement.h"

namespace {

constexpr int kShownMs = 1500;
constexpr plat::Colour kYellow = 0xFFFF;

}  // namespace

ChuPai::ChuPai()
    : plat::Form("ChuPai"),
      message(Add<plat::Label>("message")),
      Timer1(AddTimer("Timer1", kShownMs)) {
  // The form's size is given in twips, 220 by 63 pixels, while the label inside it is placed in
  // pixels under the scale mode set here.
  SetCaption("出牌非法");
  SetBorderStyle(0);
  SetScaleMode(plat::ScaleMode::Pixels);
  Move(0, 0, 220 * plat::kTwipsPerPixel, 63 * plat::kTwipsPerPixel);
  SetPicture(plat::Plat().NamedPicture("notice"));
  message.Move(16, 24, 192, 24);
  message.SetFontName("宋体");
  message.SetForeColor(kYellow);
  message.SetBackStyle(0);
  OnLoad = [this] { Form_Load(); };
  Timer1.OnTimer = [this] { Timer1_Timer(); };
}

void ChuPai::Form_Load() {
  CentreOnMainForm(*this);
  Timer1.SetEnabled(true);
}

// A notice given while the window shows keeps the period of the load: both go together.
void ChuPai::Timer1_Timer() {
  // The timer is stopped before the unload so it does not fire again at a later load.
  Timer1.SetEnabled(false);
  plat::UnloadForm(*this);
}

void ShowChuPaiMsg(const std::string& text) {
  ChuPai& w = plat::TheForm<ChuPai>();
  // The label's colour, size and weight are set again on every call, and the label and window are
  // brought to the front after Show.
  w.message.SetForeColor(kYellow);
  w.message.SetFontSize(12);
  w.message.SetFontBold(true);
  w.message.SetCaption(text);
  w.Show();
  w.message.SetVisible(true);
  w.ZOrder(0);
  w.message.ZOrder(0);
}
