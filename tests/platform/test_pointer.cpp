// The pointer rules through the headless backend: the shared gesture table, and the test
// helpers built on it.
#include <gtest/gtest.h>

#include "support/headless_fixture.h"
#include "support/pointer_cases.h"

namespace {

using pointer_cases::Act;
using pointer_cases::Board;

class PointerTest : public HeadlessTest {
 protected:
  // A move passes the buttons currently held instead of the step's own button.
  void Send(Board& f, const pointer_cases::Step& s, int held) {
    switch (s.act) {
      case Act::Press:
        P().MouseDown(f, s.x, s.y, s.button, s.shift);
        break;
      case Act::Release:
        P().MouseUp(f, s.x, s.y, s.button, s.shift);
        break;
      case Act::DoublePress:
        P().MouseDoubleDown(f, s.x, s.y, s.button, s.shift);
        break;
      case Act::Move:
        P().MouseMove(f, s.x, s.y, held, s.shift);
        break;
    }
  }
};

TEST_F(PointerTest, GesturesRaiseTheEventsOfTheWindow) {
  for (const pointer_cases::Case& c : pointer_cases::Cases()) {
    // Each case gets a fresh form, because the one before was unloaded, so its event list starts
    // empty.
    Board& f = plat::TheForm<Board>();
    f.Show();
    // A case may leave arrange empty.
    if (c.arrange) c.arrange(f);
    pointer_cases::Play(c.gesture,
                        [&](const pointer_cases::Step& s, int held) { Send(f, s, held); });
    EXPECT_EQ(f.events, c.want) << c.name;
    plat::UnloadForm(f);
  }
}

TEST_F(PointerTest, ClickHelpersAreGesturesOfTheSameRules) {
  using namespace pointer_cases;  // NOLINT: the table's event builders
  Board& f = plat::TheForm<Board>();
  f.Show();
  P().ClickControl(*f.c);
  P().DoubleClick(f, 20, 20);
  // The click on C comes first; then the double click on the form appears as down, up, click,
  // double click and a second up, with no second down.
  const std::vector<Event> want = {
      Down("C", 20, 20),           Up("C", 20, 20), ClickOf("C"),    Down("A", 10 * kTw, 10 * kTw),
      Up("A", 10 * kTw, 10 * kTw), ClickOf("A"),    DblClickOf("A"), Up("A", 10 * kTw, 10 * kTw),
  };
  EXPECT_EQ(f.events, want);
}

}  // namespace
