// The two-line ticker.
#include "services/ticker.h"

#include "state/main_form.h"

void AddTickerLine(const std::string& text) {
  plat::ListBox& upper = MainForm().Sysmsg(0);
  plat::ListBox& lower = MainForm().Sysmsg(1);
  // A full lower line moves up and the new text takes its place. Otherwise the new text fills the
  // first empty line, upper before lower.
  if (lower.ListCount() > 0) {
    const std::string previous = lower.List(0);
    upper.Clear();
    upper.AddItem(previous);
    lower.Clear();
    lower.AddItem(text);
  } else if (upper.ListCount() > 0) {
    lower.Clear();
    lower.AddItem(text);
  } else {
    upper.Clear();
    upper.AddItem(text);
  }
}
