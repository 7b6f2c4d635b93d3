// The pointer on a form: targets, capture, Click and DblClick.
#include "platform/pointer.h"

#include "platform/form.h"

namespace plat {

namespace {

// The control itself, or one of the controls it holds.
bool IsWithin(const Control* x, const Control& c) {
  for (; x; x = x->Parent()) {
    if (x == &c) return true;
  }
  return false;
}

}  // namespace

PointerInput::Target PointerInput::Locate(double xPx, double yPx, bool captured) const {
  Control* c = captured && captured_ ? captured_ : form_.HitTestForm(xPx, yPx);
  // Relative to the control, in its container's units (a container's own events use its
  // own units).
  const RectPx r = c->AbsoluteRectPx();
  double upp = 1;
  if (c->Kind() == ControlKind::PictureBox || c->Kind() == ControlKind::Form) {
    upp = UnitsPerPixel(static_cast<const Container*>(c)->GetScaleMode());
  } else if (c->Parent()) {
    upp = UnitsPerPixel(c->Parent()->GetScaleMode());
  }
  return {c, (xPx - r.x) * upp, (yPx - r.y) * upp};
}

Control* PointerInput::Under(double xPx, double yPx) const {
  return form_.HitTestForm(xPx, yPx);
}

Control* PointerInput::Press(double xPx, double yPx, int button, int buttons, int shift) {
  if (button == 0) return nullptr;
  form_.InputArrived();
  // A press with no other button held starts a new capture: the release that should have
  // ended the last one may have gone to the window system during a system move.
  if ((buttons & ~button) == 0) captured_ = nullptr;
  const Target t = Locate(xPx, yPx, true);
  if (!captured_) {
    captured_ = t.control;
    pressed_ = t.control;
  }
  TakeFocus(*t.control);
  t.control->RaiseMouseDown(button, shift, t.x, t.y);
  return t.control;
}

void PointerInput::TakeFocus(Control& c) {
  const bool box = c.Kind() == ControlKind::TextBox || c.Kind() == ControlKind::ListBox;
  if (box && (!c.Enabled() || !c.ShownOnScreen())) return;
  form_.SetFocusedControl(box ? &c : nullptr);
}

Control* PointerInput::DoublePress(double xPx, double yPx, int button, int, int shift) {
  if (button == 0) return nullptr;
  form_.InputArrived();
  const Target t = Locate(xPx, yPx, false);
  captured_ = t.control;
  if (button != kLeftButton) {
    // Only the left button double-clicks; another one has simply been pressed again.
    pressed_ = t.control;
    t.control->RaiseMouseDown(button, shift, t.x, t.y);
    return t.control;
  }
  pressed_ = nullptr;  // the release that ends a double click is no click
  t.control->RaiseDblClick();
  return t.control;
}

Control* PointerInput::Release(double xPx, double yPx, int button, int buttons, int shift) {
  if (button == 0) return nullptr;
  const bool last = buttons == 0;
  const Target t = Locate(xPx, yPx, true);
  // Where the release happened decides, before any handler moves things: a tile that its
  // MouseUp handler plays away was still clicked.
  const bool clicked = last && pressed_ && form_.HitTestForm(xPx, yPx) == pressed_;
  if (last) captured_ = nullptr;
  t.control->RaiseMouseUp(button, shift, t.x, t.y);
  // pressed_ is forgotten when the MouseUp handler unloads its control.
  Control* target = clicked ? pressed_ : nullptr;
  if (last) pressed_ = nullptr;
  if (target) target->RaiseClick();
  return t.control;
}

Control* PointerInput::Move(double xPx, double yPx, int buttons, int shift) {
  const Target t = Locate(xPx, yPx, true);
  t.control->RaiseMouseMove(buttons, shift, t.x, t.y);
  return t.control;
}

void PointerInput::Forget(const Control& c) {
  if (IsWithin(captured_, c)) captured_ = nullptr;
  if (IsWithin(pressed_, c)) pressed_ = nullptr;
}

}  // namespace plat
