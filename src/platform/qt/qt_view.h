// A form on the screen: one top-level Qt window that paints the form's lightweight layer and
// holds native widgets for its lists, text boxes and web panels, feeding input back into
// the model.
#pragma once

#include <QPoint>
#include <QRect>
#include <deque>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/form.h"

class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace plat {

class FormWindow;
class ListBoxWidget;
class TextBoxWidget;
class WebPage;
struct NativeLink;

class QtFormView : public FormView {
 public:
  explicit QtFormView(Form& form);
  ~QtFormView() override;
  QtFormView(const QtFormView&) = delete;
  QtFormView& operator=(const QtFormView&) = delete;

  void Invalidate(const RectPx& area) override;
  void NativeChanged(Control& c) override;
  void ControlRemoved(Control& c) override;
  void WindowChanged() override;
  void FocusChanged(Control* c) override;
  void StartSystemMove() override;
  void Activate() override;
  void SendToBack() override;
  std::uint64_t NativeId() const override;

  // The top-level window, and the widget of a list, text box or web panel (nullptr for
  // other controls).
  QWidget* Window() const;
  QWidget* NativeWidget(const Control& c) const;
  // The engine's page in a web panel, made by `create` inside the panel's widget the first
  // time (the widget made first if the window has not shown yet); nullptr when none can be.
  WebPage* WebPageOf(WebBrowser& panel, const std::function<WebPage*(QWidget& host)>& create);

  // The table window: the program's first window, loaded before any other; nullptr before
  // it. Every other window but a floating one is a side window that stands over it.
  static const QtFormView* TableView();

 private:
  friend class FormWindow;
  friend class ListBoxWidget;
  friend class TextBoxWidget;
  struct Native {
    QWidget* widget;
    NativeLink* link;
  };

  // Input from the window.
  void MousePressed(QMouseEvent& e);
  void MouseDoubleClicked(QMouseEvent& e);
  void MouseReleased(QMouseEvent& e);
  void MouseMoved(QMouseEvent& e);
  void ShowPointerAt(double x, double y);
  bool ToolTipAt(QPoint pos, QPoint globalPos);
  void KeyDown(QKeyEvent& e);
  void KeyUp(QKeyEvent& e);
  void UserMinimised(bool minimised);
  void UserMoved(QPoint pos, QPoint client);
  void UserClosed();
  // Input from native widgets. TextKeyPress returns the character as the handler left it.
  void NativeFocused(Control& c);
  int TextKeyPress(Control& c, int keyAscii);

  static bool IsNativeKind(const Control& c);
  Native* EnsureNative(Control& c);
  void SyncNative(Control& c, Native& n);
  void SyncDescendants(const Container& box);
  void EnsureAllNatives(const Container& box);
  void Restack();
  void StandOver(const QtFormView& table);
  void Release(Native& n);
  // Hands the areas gathered since the last repaint to the window, merged.
  void FlushInvalidated();

  Form& form_;
  FormWindow* window_;  // deleted later: it may be destroyed from inside its own event
  std::unordered_map<const Control*, Native> natives_;
  std::vector<QWidget*> stacking_;
  int appliedFlags_ = -1;
  int appliedOpacity_ = 255;
  std::optional<Region> appliedShape_;
  int appliedPointer_ = kPointerDefault;  // the window's cursor, as a control's MousePointer
  const PictureData* appliedIcon_ = nullptr;
  // The areas invalidated since the window's last update request, gathered (GatherArea)
  // until it comes: a turn of the loop changes many controls, often the same ones again.
  std::vector<QRect> invalidated_;
  bool shownOnce_ = false;         // native widgets exist from the window's first show on
  std::vector<Control*> pending_;  // until then, those to make, in the order asked for
  // Where we asked the window to go: the window system reports these moves back later, and
  // they must not be taken for moves by the user.
  std::deque<QPoint> requestedPositions_;
};

}  // namespace plat
