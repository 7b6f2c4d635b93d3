// Placing the small dialogs over the main window.
#include "services/dialog_placement.h"

#include "state/main_form.h"

namespace {

constexpr int kAlpha = 200;

}  // namespace

void CentreOnMainForm(plat::Form& dialog) {
  const MainFormT& main = MainForm();
  // Integer halves of the size differences: a main window at left 100 and width 800 with a dialog
  // of width 300 gives 100 + 500 / 2 = 350.
  dialog.Move(main.Left() + (main.Width() - dialog.Width()) / 2,
              main.Top() + (main.Height() - dialog.Height()) / 2, dialog.Width(), dialog.Height());
}

void PlaceDialog(plat::Form& dialog, bool topMost) {
  dialog.SetOpacity(kAlpha);
  CentreOnMainForm(dialog);
  if (topMost) dialog.SetTopMost(true);
}
