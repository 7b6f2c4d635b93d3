// The web panels' events. The engine refuses the page's context menu, dialogs, windows and
// downloads itself: no handler here binds the page's documents.
#include "ui/web_panels.h"

#include "state/link_state.h"
#include "state/main_form.h"

namespace {

// Inside the bird picture's frame.
constexpr double kPanelInset = 2;

}  // namespace

void WebBrowser1_DocumentComplete(const std::string&) {
  if (g_bWebError != 0) return;
  MainFormT& f = MainForm();
  f.WebBrowser1.SetTop(f.Bird.Top() + kPanelInset);
  f.WebBrowser1.SetLeft(f.Bird.Left() + kPanelInset);
  f.WebBrowser1.ZOrder(0);
  f.WebBrowser1.SetVisible(true);
}

void WebBrowser1_NavigateError(const std::string&, int) {
  MainForm().WebBrowser1.SetVisible(false);
  g_bWebError = TRUE16;
}

void WebBrowser2_NavigateError(const std::string&, int) {
  MainForm().WebBrowser2.SetVisible(false);
}
