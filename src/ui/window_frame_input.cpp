// The caption strip and the frame buttons.
#include "ui/window_frame_input.h"

#include "chat/chat.h"
#include "platform/form.h"
#include "platform/geometry.h"
#include "results/result_windows.h"
#include "services/helpers.h"
#include "state/main_form.h"
#include "ui/vos_set.h"

namespace {

// Both frame buttons get their normal pictures back, once after a button's hover.
void ResetFrameButtons() {
  MainFormT& f = MainForm();
  // Once the flag is set, further moves return at once; the pictures are copied again only after
  // the flag is cleared.
  if (f.m_bSkinNormal) return;
  f.m_bSkinNormal = true;
  // Element 1 of each array keeps the normal picture that the shown element 0 gets back.
  SkipOnFailure([&] { f.ImgClose(0).SetPicture(f.ImgClose(1).GetPicture()); });
  SkipOnFailure([&] { f.ImgMin(0).SetPicture(f.ImgMin(1).GetPicture()); });
}

}  // namespace

void LbMove_MouseDown(Integer Button, Integer, Single, Single) {
  if (Button != plat::kLeftButton) return;
  // The open side windows are closed before the drag, so none is left behind at the old place.
  HideChatLog();
  HideQuickPhrases();
  HideScoreWindow();
  HideHeroWindow();
  plat::TheForm<VosSet>().Hide();
  MainFormT& f = MainForm();
  // The size-all pointer shows while the window is dragged; the next move over the strip sets the
  // arrow back.
  f.LbMove.SetMousePointer(plat::kPointerSizeAll);
  f.StartSystemMove();
}

void LbMove_MouseMove(Integer, Integer, Single, Single) {
  MainForm().LbMove.SetMousePointer(plat::kPointerArrow);
  ResetFrameButtons();
}

void Form_MouseMove(Integer, Integer, Single, Single) {
  ResetFrameButtons();
}
