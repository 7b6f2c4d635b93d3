// Top-level windows and the registry of forms.
#include "platform/form.h"

#include <algorithm>

#include "platform/failure.h"
#include "platform/platform.h"
#include "platform/socket.h"

namespace plat {

// ---------------------------------------------------------------- Form

Form::Form(std::string name) : Container(ControlKind::Form, *this, nullptr, std::move(name)) {
  SetScaleMode(ScaleMode::Twips);
  SetBackColor(RgbColour(0xEC, 0xE9, 0xD8));
  // The view is created last, so these starting settings raise no WindowChanged; while view_ is
  // still null every notification in the setters is skipped.
  Control::SetVisible(false);
  view_ = Plat().CreateView(*this);
}

void Form::WakeSleepingTimers() {
  // Without an installed platform there is no loop and no clock, so nothing is woken. Otherwise
  // sleeping timers catch up to the platform's current time.
  if (Platform* p = InstalledPlatform()) p->Loop().WakeSleepers(p->Now());
}

Form::~Form() {
  // The link is unbound and each socket detached while the form is still whole, before its members
  // are destroyed.
  if (linkEnabled_) Plat().UnbindWindow(*this);
  for (auto& s : sockets_)
    s->Detach();
  // The view goes first: it must not paint controls that are being destroyed.
  view_.reset();
}

void Form::SetCaption(const std::string& c) {
  // Setting the same caption does nothing: no view notice and no rebind on the link.
  if (c == caption_) return;
  caption_ = c;
  if (view_) view_->WindowChanged();
  // Rebinds under the new caption only while the link is on and the form is not unloaded.
  if (linkEnabled_ && !unloaded_) Plat().BindWindow(*this, caption_);
}

void Form::SetWindowState(int s) {
  if (s == windowState_) return;
  windowState_ = s;
  if (view_) view_->WindowChanged();
  // OnResize runs through Dispatch, so the form's busy count keeps it alive even if the handler
  // unloads it.
  Dispatch([&] {
    if (OnResize) OnResize();
  });
}

void Form::Move(double left, double top, double width, double height) {
  if (width < 0 || height < 0) throw RuntimeFailure("invalid property value: negative size");
  // Worked out before Control::Move changes Width and Height. A move that keeps the size raises no
  // Resize.
  bool resized = width != Width() || height != Height();
  Control::Move(left, top, width, height);
  if (view_) view_->WindowChanged();
  // Before RunLoad has run, a size change raises no Resize.
  if (resized && loaded_) {
    Dispatch([&] {
      if (OnResize) OnResize();
    });
  }
}

void Form::Show() {
  // An unloaded form cannot be shown again; the registry makes a fresh one on the next use.
  if (unloaded_) return;
  Control::SetVisible(true);
  if (view_) view_->WindowChanged();
}

void Form::Hide() {
  Control::SetVisible(false);
  if (view_) view_->WindowChanged();
}

void Form::SetOpacity(int alpha) {
  // Out-of-range values are clamped: 300 becomes 255 and -5 becomes 0.
  opacity_ = std::clamp(alpha, 0, 255);
  if (view_) view_->WindowChanged();
}

void Form::SetTopMost(bool t) {
  topMost_ = t;
  if (view_) view_->WindowChanged();
}

void Form::SetShape(Region r) {
  // Region equality compares the rectangle lists in order, so the same rectangles in another order
  // count as a change.
  if (shape_ == r) return;
  shape_ = std::move(r);
  if (view_) view_->WindowChanged();
}

void Form::ClearShape() {
  if (!shape_) return;
  shape_.reset();
  if (view_) view_->WindowChanged();
}

void Form::SetFloating(bool f) {
  floating_ = f;
  if (view_) view_->WindowChanged();
}

void Form::Activate() {
  if (unloaded_) return;
  ++activations_;
  if (view_) view_->Activate();
}

void Form::SendToBack() {
  if (unloaded_) return;
  ++sendsToBack_;
  // Dropping topmost first notifies the view on its own, before it is asked to send the window
  // back.
  SetTopMost(false);
  if (view_) view_->SendToBack();
}

void Form::StartSystemMove() {
  ++systemMoves_;
  // Releases the pointer capture before the window system's move begins.
  pointer_.ReleaseCapture();
  if (view_) view_->StartSystemMove();
}

void Form::EnableWindowLink() {
  linkEnabled_ = true;
  Plat().BindWindow(*this, caption_);
}

std::uint32_t Form::DeliverWindowMessage(std::uint32_t msg, std::uint32_t wParam,
                                         std::uint32_t lParam) {
  // Stays 0 when no WindowProc is set.
  std::uint32_t result = 0;
  Dispatch([&] {
    if (WindowProc) result = WindowProc(msg, wParam, lParam);
  });
  return result;
}

void Form::DeliverKeyDown(int keyCode, int shift) {
  // Runs before the handlers, so a minimised form is restored (and its Resize raised) before any
  // key handler sees the key.
  InputArrived();
  Dispatch([&] {
    if (keyPreview_ && OnKeyDown) {
      OnKeyDown(keyCode, shift);
      // A key code of 0 after the preview handler stops the key here: neither the focused box nor
      // the surface sees it.
      if (keyCode == 0) return;
    }
    if (focus_ && focus_->Kind() == ControlKind::TextBox) {
      static_cast<TextBox*>(focus_)->RaiseKeyDown(keyCode, shift);
    } else if (focus_ && focus_->Kind() == ControlKind::ListBox) {
      static_cast<ListBox*>(focus_)->RaiseKeyDown(keyCode, shift);
    } else if (OnSurfaceKeyDown) {
      OnSurfaceKeyDown(keyCode, shift);
    }
  });
}

void Form::InputArrived() {
  // Only a visible form held minimised (state 1) is restored, to 0, which raises Resize.
  if (windowState_ == 1 && Visible()) SetWindowState(0);
}

void Form::DeliverKeyUp(int keyCode, int shift) {
  Dispatch([&] {
    if (OnKeyUp) OnKeyUp(keyCode, shift);
  });
}

void Form::DeliverKeyPress(int keyAscii) {
  // With no focused text box, the character is dropped.
  if (focus_ && focus_->Kind() == ControlKind::TextBox) {
    static_cast<TextBox*>(focus_)->RaiseKeyPress(keyAscii);
  }
}

void Form::SetFocusedControl(Control* c) {
  if (c == focus_) return;
  Control* old = focus_;
  // focus_ and the view change before the focus events run, so LostFocus and GotFocus handlers
  // already see the new focus. The old box loses it before the new one gains it.
  focus_ = c;
  if (view_) view_->FocusChanged(c);
  if (old && old->Kind() == ControlKind::TextBox) static_cast<TextBox*>(old)->RaiseLostFocus();
  if (c && c->Kind() == ControlKind::TextBox) static_cast<TextBox*>(c)->RaiseGotFocus();
}

Timer& Form::AddTimer(const std::string& name, int intervalMs, bool enabled) {
  auto t = std::make_unique<Timer>(this, name);
  Timer& ref = *t;
  // The form owns the timer before it is configured. The interval is set before Enabled, so the
  // timer is enabled with its final interval.
  timers_.push_back(std::move(t));
  ref.SetInterval(intervalMs);
  ref.SetEnabled(enabled);
  return ref;
}

TcpClient& Form::AddSocket(const std::string& name) {
  auto s = std::make_unique<TcpClient>(*this, name, Plat().CreateSocket());
  TcpClient& ref = *s;
  sockets_.push_back(std::move(s));
  return ref;
}

Control* Form::FindControl(const std::string& name, int index) const {
  // A linear search over owned controls where both name and index must match. Buried controls have
  // left owned_ and are not found.
  for (const auto& c : owned_) {
    if (c->Name() == name && c->Index() == index) return c.get();
  }
  return nullptr;
}

std::unique_ptr<Control> Form::CloneAs(int) const {
  // A form is not an array member and cannot be cloned.
  throw RuntimeFailure("a form is not a control array member");
}

void Form::Adopt(std::unique_ptr<Control> c, Container* parent) {
  parent->AddChild(c.get());
  Control* raw = c.get();
  owned_.push_back(std::move(c));
  // Only windowed (non-lightweight) children are announced to the view. A visible control that is
  // shown on screen also has its area repainted.
  if (!raw->IsLightweight() && view_) view_->NativeChanged(*raw);
  if (raw->Visible()) {
    if (view_ && raw->ShownOnScreen()) view_->Invalidate(raw->AbsoluteRectPx());
  }
}

void Form::Bury(Control* c) {
  // Repaints the area the control covered before it leaves its parent, while its rectangle can
  // still be computed.
  if (c->Visible() && view_ && c->ShownOnScreen()) view_->Invalidate(c->AbsoluteRectPx());
  if (focus_ == c) focus_ = nullptr;
  pointer_.Forget(*c);
  c->Parent()->RemoveChild(c);
  if (view_) view_->ControlRemoved(*c);
  auto it = std::find_if(owned_.begin(), owned_.end(), [c](auto& p) { return p.get() == c; });
  // A control not owned by the form stays detached but is not moved.
  if (it == owned_.end()) return;
  // Kept in the graveyard rather than destroyed, since one of its handlers may still be running.
  graveyard_.push_back(std::move(*it));
  owned_.erase(it);
}

void Form::PurgeGraveyard() {
  // Emptied only when none of the form's handlers is running.
  if (busy_ == 0) graveyard_.clear();
}

void Form::RunLoad() {
  // Set before OnLoad, so a Move made in OnLoad already raises Resize.
  loaded_ = true;
  Dispatch([&] {
    if (OnLoad) OnLoad();
  });
}

bool Form::RunUnload() {
  int cancel = 0;
  Dispatch([&] {
    if (OnUnload) OnUnload(cancel);
  });
  // A nonzero cancel leaves the form loaded and untouched.
  if (cancel != 0) return false;
  unloaded_ = true;
  Hide();
  for (auto& t : timers_)
    t->StopForever();
  for (auto& s : sockets_)
    s->Detach();
  if (linkEnabled_) {
    Plat().UnbindWindow(*this);
    linkEnabled_ = false;
  }
  return true;
}

// ---------------------------------------------------------------- FormRegistry

FormRegistry& FormRegistry::Instance() {
  // A function-local static: one registry for the whole program, made on first call.
  static FormRegistry registry;
  return registry;
}

Form* FormRegistry::Find(std::type_index t) const {
  for (const Entry& e : live_) {
    // Instance entries are skipped, so Get<F> and IsLoaded see only the class's own window.
    if (e.type == t && !e.instance) return e.form.get();
  }
  return nullptr;
}

void FormRegistry::Insert(std::type_index t, std::unique_ptr<Form> f) {
  live_.push_back(Entry{t, std::move(f)});
}

void FormRegistry::InsertInstance(std::unique_ptr<Form> f) {
  const Form& form = *f;
  // typeid on a reference to the polymorphic Form gives the most-derived class, not Form.
  const std::type_index t = typeid(form);
  live_.push_back(Entry{t, std::move(f), true});
}

bool FormRegistry::Unload(Form& f) {
  // A form already unloaded counts as success and its Unload handler does not run again.
  if (f.unloaded_) return true;
  if (!f.RunUnload()) return false;
  auto it = std::find_if(live_.begin(), live_.end(), [&](Entry& e) { return e.form.get() == &f; });
  if (it != live_.end()) {
    std::unique_ptr<Form> owned = std::move(it->form);
    live_.erase(it);
    // A form with a handler still running waits among the zombies; otherwise `owned` destroys it
    // at the end of this block.
    if (owned->busy_ > 0) {
      zombies_.push_back(std::move(owned));
    }
    // Otherwise the form is destroyed here: none of its handlers is running.
  }
  return true;
}

void FormRegistry::Purge() {
  // Zombies whose handlers have all returned are destroyed; then each live form empties its
  // graveyard if idle.
  std::erase_if(zombies_, [](const std::unique_ptr<Form>& f) { return f->busy_ == 0; });
  for (Entry& e : live_)
    e.form->PurgeGraveyard();
}

std::vector<Form*> FormRegistry::Forms() const {
  std::vector<Form*> out;
  for (const Entry& e : live_)
    out.push_back(e.form.get());
  return out;
}

void FormRegistry::Clear() {
  // Forms are destroyed without their Unload handlers.
  live_.clear();
  zombies_.clear();
}

}  // namespace plat
