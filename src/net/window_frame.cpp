// The window frame, resizing, the unload, the keep-alive and the seat-change captions.
#include "net/window_frame.h"

#include <vector>

#include "chat/chat.h"
#include "net/send_frame.h"
#include "platform/form.h"
#include "platform/platform.h"
#include "props/props_component.h"
#include "services/sound.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"

namespace {

// The skin picture's layout, in twips: three columns of 120 (the right one at 570), a
// caption row of 300, a side row of 2880 and a bottom row of 120.
constexpr double kEdge = 120;
constexpr double kCaption = 300;
constexpr double kRightColumn = 570;
constexpr double kSideRow = 2880;
constexpr double kBottomRow = 3180;

// The frame's controls, in twips from the window's top left corner.
constexpr double kIconAt = 50;
constexpr double kIconSize = 240;
constexpr double kButtonTop = 25;
constexpr double kCloseGap = 70;  // from the right edge
constexpr double kMinGap = 30;    // between minimise and close
constexpr double kStripLeft = 290;
constexpr double kStripBelowButtons = 50;
constexpr double kCaptionLeft = 300;
constexpr plat::Colour kWhite = 0xFFFFFF;

constexpr const char* kSpeakBoxCaption = "speakbox";

std::vector<plat::Form*> SpeakBoxes() {
  std::vector<plat::Form*> out;
  for (plat::Form* f : plat::FormRegistry::Instance().Forms())
    if (f->Caption() == kSpeakBoxCaption) out.push_back(f);
  return out;
}

}  // namespace

void DrawSkin() {
  MainFormT& f = MainForm();
  const plat::Picture& skin = f.Skin.GetPicture();
  const double w = f.Width();
  const double h = f.Height();
  const double side = h - kCaption - kEdge;
  struct Piece {
    double dx, dy, dw, dh, sx, sy, sw, sh;
  };
  // The edges are stretched from their 120-twip source.
  const Piece pieces[] = {
      {0, 0, kEdge, kCaption, 0, 0, kEdge, kCaption},
      {kEdge, 0, w - 2 * kEdge, kCaption, kEdge, 0, kEdge, kCaption},
      {w - kEdge, 0, kEdge, kCaption, kRightColumn, 0, kEdge, kCaption},
      {0, kCaption, kEdge, side, 0, kCaption, kEdge, kSideRow},
      {w - kEdge, kCaption, kEdge, side, kRightColumn, kCaption, kEdge, kSideRow},
      {0, h - kEdge, kEdge, kEdge, 0, kBottomRow, kEdge, kEdge},
      {kEdge, h - kEdge, w - 2 * kEdge, kEdge, kEdge, kBottomRow, kEdge, kEdge},
      {w - kEdge, h - kEdge, kEdge, kEdge, kRightColumn, kBottomRow, kEdge, kEdge},
  };
  for (const Piece& p : pieces)
    f.PaintPicture(skin, p.dx, p.dy, p.dw, p.dh, p.sx, p.sy, p.sw, p.sh);

  if (f.Icon()) {
    f.ImgIcon.SetPicture(f.Icon());
    f.ImgIcon.SetStretch(true);
    f.ImgIcon.Move(kIconAt, kIconAt, kIconSize, kIconSize);
  }
  plat::Image& close = f.ImgClose(0);
  close.Move(f.ScaleWidth() - close.Width() - kCloseGap, kButtonTop);
  close.SetPicture(f.ImgClose(1).GetPicture());
  close.ZOrder(0);
  plat::Image& min = f.ImgMin(0);
  min.Move(close.Left() - min.Width() - kMinGap, kButtonTop);
  min.SetPicture(f.ImgMin(1).GetPicture());
  min.ZOrder(0);
  f.LbMove.Move(kStripLeft, 0, min.Left() - kStripLeft, close.Height() + kStripBelowButtons);
  f.lcaption.Move(kCaptionLeft, kButtonTop);
  f.lcaption.SetForeColor(kWhite);
}

void Form_Resize() {
  MainFormT& f = MainForm();
  if (f.WindowState() == 1) {
    for (plat::Form* box : SpeakBoxes())
      box->Hide();
    return;
  }
  // Topmost and back again: the way to bring a window in front of the others.
  f.SetTopMost(true);
  f.SetTopMost(false);
  if (g_bHidden != 0) {
    g_countDownLen = 8;
    g_bHidden = 0;
  }
  g_idleCount = 0;
  if (PropsActive()) Prop_GameDll->FixBuffPos();
  if (g_juNum > 0) {
    for (plat::Form* box : SpeakBoxes()) {
      StopSpeakBoxFade(*box);
      box->SetOpacity(0);
      box->Hide();
      box->SetTopMost(true);
    }
  }
}

void Form_Unload(int& /*Cancel*/) {
  MainForm().WindowProc = g_prevWndProc;
  if (g_bMusic != 0) StopMusic();
  if (g_bSound != 0) StopWave();
  if (Prop_GameDllState > 0) ExitGameDll(1);
  Prop_GameDll.reset();
  plat::Plat().EndProgram("Form_Unload");
}

void TimerKeepAlive_Timer() {
  InstrRecord rec;
  rec.cmd = CMD_KEEPALIVE;
  rec.seat = custom(0).seat;
  SendInstruction(rec);
}

void TimerShuffle_Timer() {
  MainForm().LblShuffle.SetCaption(g_shuffleCaption(g_shuffleIndex));
  g_shuffleIndex = g_shuffleIndex == 3 ? 0 : g_shuffleIndex + 1;
}
