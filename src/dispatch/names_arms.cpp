// The arm of the player names (instruction 3): counts the name frames and, on the fourth,
// seats the four players relative to the own one.
#include "dispatch/arms.h"
#include "props/props_component.h"
#include "services/codes.h"
#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"

namespace {

constexpr Integer kNameFrames = 4;

// The own name among the four (exact, case-sensitive) decides every seat; without it no
// seat changes.
void SeatTheTable() {
  for (Integer i = 3; i >= 0; --i) {
    if (g_userNames(i) != custom(0).name) continue;
    for (Integer k = 0; k <= 3; ++k) {
      custom(k).seat = static_cast<Byte>(BitOfIndex(static_cast<Integer>((i + 4 - k) % 4)));
      custom(k).name = g_userNames(BitIndex(custom(k).seat));
    }
    return;
  }
}

}  // namespace

void OnPlayerName(InstrRecord&) {
  MainFormT& form = MainForm();
  g_bShuffleAllowed = 0;
  // A watcher sends keep-alives all along; a player's stop while the table is seated.
  if (g_bWatch == 0) form.TimerKeepAlive.SetEnabled(false);
  g_startStep = ToInteger(g_startStep + 1);
  g_bWindDraw = TRUE16;

  if (g_startStep == kNameFrames) {
    // The player details that follow count from 0 towards the wind draw.
    g_startStep = 0;
    LoadGifResource(GifId(g_anNiuGif(kNextHandArmedGif)), "GIF", form.AnNiu(kNextHandButton));
    g_anNiuDown(kNextHandButton) = true;
    g_bStarting = 0;
    SeatTheTable();
  }

  if (PropsActive()) {
    for (Integer seat = 1; seat <= 3; ++seat)
      Prop_GameDll->ClearUser(seat);
  }
}
