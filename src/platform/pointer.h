// The pointer on a form: which control each press, release, move and double click reaches,
// the capture while a button is held, and when a press and a release make a Click. Both
// backends feed it the window system's raw pointer events, so the game code sees the same
// gestures from the real window and from tests.
#pragma once

namespace plat {

class Control;
class Form;

// Raw events come in form client pixels. `button` is the button that went down or up, as
// the handlers receive it (kLeftButton, kRightButton, 4 for the middle one); 0 stands for a
// button the handlers have no code for, and such events are ignored. `buttons` is the set
// of buttons held once the event has happened, as the window system reports it. Each call
// returns the control whose handler it raised (nullptr when ignored).
class PointerInput {
 public:
  explicit PointerInput(Form& form) : form_(form) {}
  PointerInput(const PointerInput&) = delete;
  PointerInput& operator=(const PointerInput&) = delete;

  // A press with no other button held goes to the control under the pointer, which then
  // captures the pointer until every button is up; a press while another button is held
  // goes to the control that has it. The press gives the keyboard to what it reached: a
  // text or list box, or else the surface (no focused control), as a click on the table
  // canvas takes the keys from the chat box.
  Control* Press(double xPx, double yPx, int button, int buttons, int shift);
  // The second press of a double click, which the window system reports instead of a
  // press: DblClick (left button) or a fresh MouseDown (another button).
  Control* DoublePress(double xPx, double yPx, int button, int buttons, int shift);
  // MouseUp goes to the captured control; when the last button comes up over the control
  // the press began on, Click follows.
  Control* Release(double xPx, double yPx, int button, int buttons, int shift);
  // MouseMove goes to the captured control, or to the one under the pointer.
  Control* Move(double xPx, double yPx, int buttons, int shift);

  // The control under a point whatever has the pointer: the one whose pointer shape and
  // tip are shown there.
  Control* Under(double xPx, double yPx) const;
  Control* Captured() const { return captured_; }
  // The window system has taken the pointer (a system move): the release that would end the
  // capture never comes here, and the moves after it belong to what lies under the pointer.
  void ReleaseCapture() {
    captured_ = nullptr;
    pressed_ = nullptr;
  }

  // The control is going away: nothing of the pointer may reach it (or what it holds) again.
  void Forget(const Control& c);

 private:
  struct Target {
    Control* control;
    double x, y;  // relative to the control, in the units its handlers use
  };
  Target Locate(double xPx, double yPx, bool captured) const;
  void TakeFocus(Control& c);

  Form& form_;
  Control* captured_ = nullptr;  // receives the pointer until every button is released
  Control* pressed_ = nullptr;   // a release over it is a click
};

}  // namespace plat
