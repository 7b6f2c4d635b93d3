// The players' labels, the multiplier badges and the bank button under the pointer.
#include "ui/hover_input.h"

#include <string>

#include "platform/controls.h"
#include "services/helpers.h"
#include "services/pictures.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "ui/table_input.h"

namespace {

// The multiplication sign after a blank, then the number the pair's label shows.
void SetPairTips(plat::Control& picture, plat::Label& number, const std::string& words) {
  // Both controls get the same text, so either one shows it: a caption of "2" with "骰子加倍" makes
  // "骰子加倍 ×2".
  const std::string tip = words + " ×" + number.Caption();
  picture.SetToolTipText(tip);
  number.SetToolTipText(tip);
}

void DiceTips() {
  if (g_diceMultiple == 0) return;
  MainFormT& f = MainForm();
  SetPairTips(f.imgBeishu, f.lblDifen, "骰子加倍");
}

void WealthTips() {
  if (isWealthMutiple == 0) return;
  MainFormT& f = MainForm();
  SetPairTips(f.Imgwealth, f.lbwealth, "财富加倍");
}

}  // namespace

// The three label handlers pass their own Index on to the avatar's handler. The card's seat range,
// empty-name and already-visible checks therefore apply to them unchanged.
void Nid_MouseMove(Integer Index, Integer Button, Integer Shift, Single X, Single Y) {
  Tou_MouseMove(Index, Button, Shift, X, Y);
}

void Cash_MouseMove(Integer Index, Integer Button, Integer Shift, Single X, Single Y) {
  Tou_MouseMove(Index, Button, Shift, X, Y);
}

void Level_MouseMove(Integer Index, Integer Button, Integer Shift, Single X, Single Y) {
  Tou_MouseMove(Index, Button, Shift, X, Y);
}

void imgBeishu_MouseMove(Integer, Integer, Single, Single) {
  DiceTips();
}

void lblDifen_MouseMove(Integer, Integer, Single, Single) {
  DiceTips();
}

void Imgwealth_MouseMove(Integer, Integer, Single, Single) {
  WealthTips();
}

void lbwealth_MouseMove(Integer, Integer, Single, Single) {
  WealthTips();
}

void Bank_MouseMove(Integer, Integer, Single, Single) {
  MainFormT& f = MainForm();
  // bankHover keeps the picture from being reloaded on every move. It is set even when the load
  // fails, so a failed load is not tried again until imgLocation clears the flag.
  if (f.bankHover != 0) return;
  SkipOnFailure([&] { LoadGifResource(kBankHoverGif, "GIF", f.Bank); });
  f.bankHover = TRUE16;
}

void imgLocation_MouseMove(Integer, Integer, Single, Single) {
  MainFormT& f = MainForm();
  // The flag is cleared before the load, so even if this load fails, the next visit to the bank
  // loads the hover picture again.
  if (f.bankHover == 0) return;
  f.bankHover = FALSE16;
  SkipOnFailure([&] { LoadGifResource(kBankNormalGif, "GIF", f.Bank); });
}
