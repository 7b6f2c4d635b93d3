// The exit dialog and the server's notice dialog.
#include "net/exit_dialogs.h"

#include "net/hall_link.h"
#include "net/leave_table.h"
#include "platform/platform.h"
#include "props/props_component.h"
#include "services/dialog_placement.h"
#include "services/helpers.h"
#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "table/table_canvas.h"
#include "table/table_reset.h"

namespace {

constexpr double kDialogWidthPx = 300;
constexpr double kDialogHeightPx = 180;

// Dark text on the dialog's cream panel; the warning in red.
constexpr plat::Colour kText = plat::RgbColour(0x3A, 0x24, 0x10);
constexpr plat::Colour kWarning = plat::RgbColour(0xC0, 0x10, 0x10);
constexpr plat::Colour kPanel = plat::RgbColour(0xF3, 0xE6, 0xC8);

void DesignDialog(plat::Form& f, const char* caption) {
  f.SetCaption(caption);
  f.SetBorderStyle(0);
  f.SetScaleMode(plat::ScaleMode::Pixels);
  f.SetBackColor(kPanel);
  f.Move(0, 0, kDialogWidthPx * plat::kTwipsPerPixel, kDialogHeightPx * plat::kTwipsPerPixel);
  f.SetPicture(plat::Plat().NamedPicture("exit"));
}

void DesignText(plat::Label& label, plat::Colour fore, double top, double height) {
  label.SetForeColor(fore);
  label.SetFontSize(12);
  label.SetAlignment(2);
  label.SetWordWrap(true);
  label.Move(20, top, kDialogWidthPx - 40, height);
}

void DesignButton(plat::Image& button, double left) {
  button.SetStretch(true);
  button.SetMousePointer(plat::kPointerCustom);
  button.Move(left, 130);
}

// The table emptied, the dialog gone and the hall in front again.
void CloseForHall(plat::Form& dialog) {
  EmptyTable();
  plat::UnloadForm(dialog);
  ReturnToHall();
}

}  // namespace

frmExit::frmExit()
    : plat::Form("frmExit"),
      Label1(Add<plat::Label>("Label1")),
      Label2(Add<plat::Label>("Label2")),
      pbCloseMe(Add<plat::Image>("pbCloseMe")),
      pbCancel(Add<plat::Image>("pbCancel")) {
  DesignDialog(*this, "退出");
  DesignText(Label1, kText, 58, 24);
  Label1.SetCaption("您真的要退出吗？");
  DesignText(Label2, kWarning, 90, 24);
  Label2.SetCaption("游戏正在进行，逃跑会扣分！");
  DesignButton(pbCloseMe, 70);
  DesignButton(pbCancel, 165);

  OnLoad = [this] { Form_Load(); };
  pbCloseMe.OnClick = [this] { pbCloseMe_Click(); };
  pbCancel.OnClick = [this] { pbCancel_Click(); };
}

void frmExit::Form_Load() {
  PlaceDialog(*this, false);
  for (auto [button, entry] : {std::pair{&pbCloseMe, kSwitchConfirm}, {&pbCancel, kSwitchCancel}}) {
    button->SetWidth(65);
    button->SetHeight(30);
    LoadGifResource(GifId(g_switchGif(entry)), "GIF", *button);
  }
  Label2.SetVisible(g_bPlaying != 0 && g_bWatch == 0);
  if (g_bShuffleDone != 0) SetPicture({});
}

void frmExit::pbCancel_Click() {
  plat::UnloadForm(*this);
}

// Mended: the props wait lets frames run, and a hand start among them unloads this dialog;
// the handler then went on with a destroyed window. The window now outlives its own handler,
// which finishes on it.
void frmExit::pbCloseMe_Click() {
  if (Prop_GameDllState > 0) {
    if (Prop_GameDll) Prop_GameDll->UpdataMyProp(false);
    DoEventsWait(0.25f);
  }
  if (MainForm().Winsock1.State() == plat::kSockConnected) {
    g_bWatchLink = false;
    g_watchLinkTicks = 0;
    LeaveTable();
  }
  g_bSpeakBox = 0;
  CloseForHall(*this);
}

frmOtherExit::frmOtherExit()
    : plat::Form("frmOtherExit"),
      Label1(Add<plat::Label>("Label1")),
      imgOK(Add<plat::Image>("imgOK")),
      imgCancel(Add<plat::Image>("imgCancel")) {
  DesignDialog(*this, "退出");
  DesignText(Label1, kText, 50, 66);
  DesignButton(imgOK, 70);
  DesignButton(imgCancel, 160);
  imgOK.SetPicture(plat::Plat().ResourcePicture(GifId(g_switchGif(kSwitchConfirm)), "GIF"));
  imgCancel.SetPicture(plat::Plat().ResourcePicture(GifId(g_switchGif(kSwitchCancel)), "GIF"));

  OnLoad = [this] { Form_Load(); };
  imgOK.OnClick = [this] { imgOK_Click(); };
  imgCancel.OnClick = [this] { imgCancel_Click(); };
}

void frmOtherExit::Form_Load() {
  PlaceDialog(*this, true);
  for (plat::Image* button : {&imgOK, &imgCancel}) {
    button->SetWidth(70);
    button->SetHeight(30);
  }
  // Showing a notice already ends the stay, before any button is pressed.
  g_bSessionOver = -1;
}

void frmOtherExit::imgCancel_Click() {
  g_bSessionOver = -1;
  g_bPlaying = 0;
  g_bWatchLink = false;
  plat::UnloadForm(*this);
}

void frmOtherExit::imgOK_Click() {
  CloseForHall(*this);
}

void ShowNotice(const std::string& text) {
  frmOtherExit& notice = plat::TheForm<frmOtherExit>();
  notice.Label1.SetCaption(text);
  notice.SetTopMost(true);
  // Again at every notice: the main window may have moved since the dialog was loaded.
  CentreOnMainForm(notice);
  notice.Show();
}
