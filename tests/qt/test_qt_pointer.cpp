// The pointer rules through the Qt window: the shared gesture table played as the window
// system's mouse events, raising what the headless backend raises for the same gestures.
#include "qt_fixture.h"
#include "support/pointer_cases.h"

namespace {

using pointer_cases::Act;
using pointer_cases::Board;

// Maps exactly one platform button; any other value, including none or both bits together, gives
// Qt::NoButton.
Qt::MouseButton QtButton(int button) {
  switch (button) {
    case plat::kLeftButton:
      return Qt::LeftButton;
    case plat::kRightButton:
      return Qt::RightButton;
    default:
      return Qt::NoButton;
  }
}

// Builds the held mask from the left and right bits only, so any other bit in `buttons` is
// dropped.
Qt::MouseButtons QtButtons(int buttons) {
  Qt::MouseButtons held;
  for (int b : {plat::kLeftButton, plat::kRightButton}) {
    if (buttons & b) held |= QtButton(b);
  }
  return held;
}

// Each of the three mask bits maps on its own, e.g. shift plus ctrl gives ShiftModifier |
// ControlModifier.
Qt::KeyboardModifiers QtModifiers(int shift) {
  Qt::KeyboardModifiers mods;
  if (shift & plat::kShiftMask) mods |= Qt::ShiftModifier;
  if (shift & plat::kCtrlMask) mods |= Qt::ControlModifier;
  if (shift & plat::kAltMask) mods |= Qt::AltModifier;
  return mods;
}

QEvent::Type QtType(Act act) {
  switch (act) {
    case Act::Press:
      return QEvent::MouseButtonPress;
    case Act::Release:
      return QEvent::MouseButtonRelease;
    case Act::DoublePress:
      return QEvent::MouseButtonDblClick;
    case Act::Move:
      return QEvent::MouseMove;
  }
  // Reached only for a value outside the enum; it also keeps the function from ending without a
  // return.
  return QEvent::None;
}

TEST_F(QtTest, PointerGesturesRaiseTheSameEventsAsHeadless) {
  for (const pointer_cases::Case& c : pointer_cases::Cases()) {
    // The form is unloaded at the end of each case, before the next case asks for it again.
    Board& f = plat::TheForm<Board>();
    f.Show();
    if (c.arrange) c.arrange(f);
    QWidget* w = WindowOf(f);
    pointer_cases::Play(c.gesture, [&](const pointer_cases::Step& s, int held) {
      // For a move the changing button is NoButton; which buttons are down travels only in the
      // held mask, as it does in Qt's own move events.
      const Qt::MouseButton button = s.act == Act::Move ? Qt::NoButton : QtButton(s.button);
      SendMouse(w, QtType(s.act), {s.x, s.y}, button, QtButtons(held), QtModifiers(s.shift));
    });
    EXPECT_EQ(f.events, c.want) << c.name;
    plat::UnloadForm(f);
  }
}

}  // namespace
