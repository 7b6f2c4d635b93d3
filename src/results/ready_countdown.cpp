// The ready countdown started by the dispatcher's arms and the score sheet.
#include "results/ready_countdown.h"

#include <string>

#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"

namespace {

constexpr plat::Colour kGreen = 0xFF00;

}  // namespace

void StartReadyCountdown(Integer seconds) {
  MainFormT& form = MainForm();
  g_bReadyCount = true;
  g_readyTicks = 0;
  g_countDown = seconds;
  form.Number.SetCaption(std::to_string(seconds));
  // Mended: after a departure the digits kept the colour the last count ended in, often
  // the red of its final seconds; every fresh count starts green.
  form.Number.SetForeColor(kGreen);
  form.Number.SetVisible(true);
  form.Time_Img.SetVisible(true);
  form.Time_Img.ZOrder(0);
  form.Number.ZOrder(0);
}
