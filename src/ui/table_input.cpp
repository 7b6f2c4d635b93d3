// The table's keys and the avatars.
#include "ui/table_input.h"

#include "platform/form.h"
#include "results/result_forms.h"

void Pic1_KeyDown(Integer&, Integer) {
  // PENDING: 112 (F1): g_bHidden -1; Information, Talk, VosSet, frmExit, Hero and Score
  // hidden; g_countDownLen 0; the component's SetKeyDown(112) while active; the main window
  // and the hall (MinimizeHall) minimised. 27 (Esc): frmExit shown.
}

void Tou_Click(Integer) {
  // PENDING: for a seat 1..3 with a player: the chat box's whisper prefix and target.
}

void Tou_MouseMove(Integer, Integer, Integer, Single, Single) {
  // PENDING: the player card of the seat from Detail(Index).
}

void HidePlayerCard() {
  // Only a card that exists is hidden: the pointer crossing the table must not make one.
  if (!plat::FormRegistry::Instance().IsLoaded<Information>()) return;
  Information& card = plat::TheForm<Information>();
  if (card.Visible()) card.Hide();
}
