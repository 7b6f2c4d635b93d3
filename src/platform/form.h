// Top-level windows: the form model, its lifecycle and the registry that creates each
// window on first use.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/controls.h"
#include "platform/pointer.h"
#include "platform/timer.h"

namespace plat {

class FormView;
class TcpClient;

// A top-level window. Geometry (Left, Top, Width, Height) is in twips on the screen, the
// unit the game code places windows in; children are placed in the form's ScaleMode.
//
// Lifecycle: a form is created by the registry on first use (TheForm<F>()), which runs
// its Load handler once. Unload runs the Unload handler, hides the window, stops its
// timers and removes it from the registry, so the next use creates a fresh one. When one
// of the form's own handlers is running the object itself is destroyed only after that
// handler has returned; the handler finishes on the (now hidden) object.
class Form : public Container {
 public:
  explicit Form(std::string name);
  ~Form() override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& c);
  int WindowState() const { return windowState_; }  // 0 normal, 1 minimised
  void SetWindowState(int s);
  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool k) { keyPreview_ = k; }
  void Move(double left, double top, double width, double height) override;
  void Show();
  void Hide();
  // Brings the window to the front and asks for the keyboard focus; the window system may
  // refuse to take it from another program. Counted, so that tests can see it was asked.
  void Activate();
  int Activations() const { return activations_; }
  // Sends the window behind the program's other windows, the table window excepted, which
  // a side window always stands over; a window kept on top loses that standing, as it
  // would otherwise stay in front. Counted, as Activate is.
  void SendToBack();
  int SendsToBack() const { return sendsToBack_; }

  // Window effects: constant opacity (0..255), topmost, a move of the window driven by the
  // pointer (the caption drag), the window icon.
  int Opacity() const { return opacity_; }
  void SetOpacity(int alpha);
  bool TopMost() const { return topMost_; }
  void SetTopMost(bool t);
  void StartSystemMove();
  int SystemMoves() const { return systemMoves_; }  // counted, as Activate is
  const Picture& Icon() const { return icon_; }
  void SetIcon(Picture p) { icon_ = std::move(p); }
  // The window's shape in client pixels: only what lies inside shows. Without a shape the
  // whole rectangle shows; an empty shape shows nothing.
  const std::optional<Region>& Shape() const { return shape_; }
  void SetShape(Region r);
  void ClearShape();
  // A floating window (a speech bubble) stands exactly where it is placed, off the screen
  // included, over the other windows; it never takes the focus and has no taskbar entry.
  bool Floating() const { return floating_; }
  void SetFloating(bool f);

  // Events. OnKeyDown is the window's own key handler: it runs, first, only while key
  // preview is on. OnSurfaceKeyDown stands for the window's drawing surface (the table
  // canvas): it has the keys that no focused text or list box takes.
  std::function<void()> OnLoad;
  std::function<void()> OnResize;
  std::function<void(int& cancel)> OnUnload;
  KeyHandler OnKeyDown;
  KeyHandler OnSurfaceKeyDown;
  KeyHandler OnKeyUp;
  std::function<void()> OnActivate;

  // The window procedure that receives messages from the hall's window link. The default
  // returns 0. Only a form that has enabled the link receives anything.
  std::function<std::uint32_t(std::uint32_t msg, std::uint32_t wParam, std::uint32_t lParam)>
      WindowProc;
  // Binds the form's caption on the window link (and re-binds when the caption changes).
  void EnableWindowLink();
  bool WindowLinkEnabled() const { return linkEnabled_; }
  std::uint32_t DeliverWindowMessage(std::uint32_t msg, std::uint32_t wParam, std::uint32_t lParam);

  // Keys reach the form first when KeyPreview is set, then the focused text or list box,
  // or the surface when neither has the focus. Input reaching a window that the model holds
  // minimised means the window system left it in view (a display without a window
  // manager): the window counts as restored first.
  void DeliverKeyDown(int keyCode, int shift);
  void DeliverKeyUp(int keyCode, int shift);
  void DeliverKeyPress(int keyAscii);
  // The focused text or list box; nullptr: the surface has the keys.
  Control* FocusedControl() const { return focus_; }
  void SetFocusedControl(Control* c);  // raises LostFocus / GotFocus
  // A press or key reached the window: restored when the model still holds it minimised.
  void InputArrived();

  // Design: controls and arrays that the form owns.
  template <typename T>
  T& Add(const std::string& name, Container* parent = nullptr);
  template <typename T>
  ControlArray<T>& AddArray(const std::string& name, Container* parent = nullptr);
  Timer& AddTimer(const std::string& name, int intervalMs, bool enabled = false);
  TcpClient& AddSocket(const std::string& name);
  // Finds a control by name (array members by name and index); nullptr when absent.
  Control* FindControl(const std::string& name, int index = -1) const;

  FormView* View() const { return view_.get(); }
  bool Loaded() const { return loaded_; }
  bool Unloaded() const { return unloaded_; }
  int BusyDepth() const { return busy_; }

  std::unique_ptr<Control> CloneAs(int index) const override;

  // Runs fn as one of this form's handlers: the form is not destroyed until it returns.
  template <typename Fn>
  void Dispatch(Fn&& fn) {
    Busy guard(*this);
    WakeSleepingTimers();
    fn();
  }

  // Hit-testing on the whole window, in client pixels.
  Control* HitTestForm(double xPx, double yPx) { return HitTest(xPx, yPx); }
  // Where the pointer's events go: the backends feed it what the window system reports.
  PointerInput& Pointer() { return pointer_; }

 private:
  friend class Control;
  friend class ControlArrayBase;
  friend class FormRegistry;
  struct Busy {
    explicit Busy(Form& f) : form(f) { ++form.busy_; }
    ~Busy() { --form.busy_; }
    Form& form;
  };
  // Timers sleeping through idle beats catch up first (EventLoop::WakeSleepers).
  static void WakeSleepingTimers();
  void Adopt(std::unique_ptr<Control> c, Container* parent);
  void Bury(Control* c);  // an unloaded array member, destroyed when the form is idle
  void PurgeGraveyard();
  void RunLoad();
  bool RunUnload();  // false when cancelled

  std::string caption_;
  int windowState_ = 0;
  bool keyPreview_ = false;
  int opacity_ = 255;
  bool topMost_ = false;
  bool floating_ = false;
  std::optional<Region> shape_;
  int activations_ = 0;
  int sendsToBack_ = 0;
  int systemMoves_ = 0;
  bool linkEnabled_ = false;
  bool loaded_ = false;
  bool unloaded_ = false;
  int busy_ = 0;
  Picture icon_;
  Control* focus_ = nullptr;
  PointerInput pointer_{*this};
  std::vector<std::unique_ptr<Control>> owned_;
  std::vector<std::unique_ptr<Control>> graveyard_;
  std::vector<std::unique_ptr<ControlArrayBase>> arrays_;
  std::vector<std::unique_ptr<Timer>> timers_;
  std::vector<std::unique_ptr<TcpClient>> sockets_;
  std::unique_ptr<FormView> view_;
};

// What a backend shows of a form. The model calls it on every change that concerns the
// screen; the headless backend ignores most of it.
class FormView {
 public:
  virtual ~FormView() = default;
  // The area (form client pixels) needs repainting.
  virtual void Invalidate(const RectPx& area) = 0;
  // A windowed child (list, text box, web panel) changed: items, text, geometry, visibility.
  virtual void NativeChanged(Control& c) = 0;
  virtual void ControlRemoved(Control& c) = 0;
  // Window geometry, caption, visibility, state, opacity or topmost changed.
  virtual void WindowChanged() = 0;
  virtual void FocusChanged(Control* c) = 0;
  virtual void StartSystemMove() = 0;
  virtual void Activate() = 0;
  virtual void SendToBack() = 0;
  // The window system's id of the window (handed to plug-ins); 0 when it has none.
  virtual std::uint64_t NativeId() const { return 0; }
};

// Every form of the program: one instance per form class, created on first use, and the
// windows made as new instances of a class, of which several may live at once.
class FormRegistry {
 public:
  static FormRegistry& Instance();

  template <typename F>
  F& Get() {
    if (Form* f = Find(typeid(F))) return static_cast<F&>(*f);
    auto owned = std::make_unique<F>();
    F& ref = *owned;
    Insert(typeid(F), std::move(owned));
    ref.RunLoad();
    return ref;
  }
  // Loads a window made as a new instance (std::make_unique<F>()): it joins Forms() and is
  // unloaded like the others, but Get<F> never returns it. Until then it is no window of
  // the program, and dropping it is all it takes to be rid of it.
  template <typename F>
  F& Load(std::unique_ptr<F> owned) {
    F& ref = *owned;
    InsertInstance(std::move(owned));
    ref.RunLoad();
    return ref;
  }
  template <typename F>
  bool IsLoaded() const {
    return Find(typeid(F)) != nullptr;
  }

  // Unloads the form: Unload handler (which may cancel), hidden, out of the registry.
  // Returns false when the handler cancelled.
  bool Unload(Form& f);
  // Destroys unloaded forms and unloaded controls whose handlers have all returned. The
  // loop calls it between events.
  void Purge();
  // Every live form (for the backends and tests).
  std::vector<Form*> Forms() const;
  // Drops everything without running handlers (tests, and the end of the program).
  void Clear();

 private:
  Form* Find(std::type_index t) const;
  void Insert(std::type_index t, std::unique_ptr<Form> f);
  void InsertInstance(std::unique_ptr<Form> f);
  struct Entry {
    std::type_index type;
    std::unique_ptr<Form> form;
    bool instance = false;  // made by Load, not the class's own window
  };
  std::vector<Entry> live_;
  std::vector<std::unique_ptr<Form>> zombies_;
};

// The form of class F, created (and loaded) on first use.
template <typename F>
F& TheForm() {
  return FormRegistry::Instance().Get<F>();
}
inline bool UnloadForm(Form& f) {
  return FormRegistry::Instance().Unload(f);
}

template <typename T>
T& Form::Add(const std::string& name, Container* parent) {
  auto c = std::make_unique<T>(*this, parent ? parent : this, name);
  T& ref = *c;
  Adopt(std::move(c), parent ? parent : this);
  return ref;
}

template <typename T>
ControlArray<T>& Form::AddArray(const std::string& name, Container* parent) {
  auto arr = std::make_unique<ControlArray<T>>(*this, name);
  ControlArray<T>& ref = *arr;
  arrays_.push_back(std::move(arr));
  T& first = Add<T>(name, parent);
  ref.Adopt(&first, 0);
  return ref;
}

}  // namespace plat
