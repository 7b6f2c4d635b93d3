// The arm of a player's ready report (instruction 23): the ready mark, and the table reset
// for the next hand once the three other players are ready after a hand.
#include <string>

#include "dispatch/arms.h"
#include "net/frame_reads.h"
#include "services/codes.h"
#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "table/table_canvas.h"
#include "table/table_reset.h"

namespace {

constexpr int kNameFirst = 16;  // 16..31, one character per byte
constexpr int kNameLast = 31;
constexpr Integer kReady = 1;  // value(3); any other value marks nobody

}  // namespace

void OnPlayerReady(InstrRecord& info) {
  MainFormT& form = MainForm();
  const std::string name = ByteFieldText(Msg, kNameFirst, kNameLast);
  if (info.value(3) == kReady) {  // 0..255
    for (Integer k = 0; k <= 3; ++k) {
      if (form.Nid(k).Caption().empty() || custom(k).name != name) continue;
      form.OK(k).SetVisible(true);
      form.OK(k).ZOrder(0);
    }
  }
  // Every report that finds the three others ready resets the table again.
  if (form.OK(1).Visible() && form.OK(2).Visible() && form.OK(3).Visible() && g_dispatchState > 0) {
    LoadGifResource(GifId(g_anNiuGif(kNextHandArmedGif)), "GIF", form.AnNiu(kNextHandButton));
    ResetForGame();
  }
}
