// The table's keys and the avatars.
#include "ui/table_input.h"

#include "chat/chat.h"
#include "platform/form.h"
#include "platform/text.h"
#include "results/result_forms.h"
#include "services/helpers.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"

void Pic1_KeyDown(Integer&, Integer) {
  // PENDING: 112 (F1): g_bHidden -1; Information, Talk, VosSet, frmExit, Hero and Score
  // hidden; g_countDownLen 0; the component's SetKeyDown(112) while active; the main window
  // and the hall (MinimizeHall) minimised. 27 (Esc): frmExit shown.
}

void Tou_Click(Integer Index) {
  if (g_bAtTable == 0 || Index < 1 || Index > 3 || Detail(Index).username.empty()) return;
  plat::TextBox& box = MainForm().Chat;
  // Another avatar while a whisper is typed: the addressee changes, the typed words stay.
  g_whisperBody = box.Text();
  g_whisperSeat = custom(Index).seat;
  if (!box.Text().empty() && box.Text().find(g_whisperPrefix) != std::string::npos)
    g_whisperBody = plat::CharSub(g_whisperBody, plat::CharCount(g_whisperPrefix));
  g_whisperPrefix = "你对" + Detail(Index).username + "说: ";
  box.SetText(g_whisperPrefix + g_whisperBody);
  box.SetSelStart(static_cast<int>(plat::CharCount(box.Text())));
  SkipOnFailure(FocusChatBox);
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
