// A form on the screen: its window, its native widgets and the input they deliver.
#include "platform/qt/qt_view.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QRegion>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolTip>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "platform/qt/qt_counters.h"
#include "platform/qt/qt_fonts.h"
#include "platform/qt/qt_guard.h"
#include "platform/qt/qt_picture.h"
#include "platform/qt/qt_render.h"
#include "platform/qt/qt_web_module.h"

namespace plat {

namespace {

constexpr std::size_t kRememberedMoves = 16;

// The pointer over controls that take clicks: our own pointing hand, its fingertip the hot
// spot; the system's hand when the picture is missing.
const QCursor& HandCursor() {
  static const QCursor cursor = [] {
    const QPixmap hand(QStringLiteral(":/res/window/hand.png"));
    return hand.isNull() ? QCursor(Qt::PointingHandCursor) : QCursor(hand, 11, 1);
  }();
  return cursor;
}

// The cursor of a control's MousePointer: the hand, the four-arrow move pointer, or the
// arrow (the default and every pointer the program does not use).
QCursor CursorFor(int pointer) {
  switch (pointer) {
    case kPointerCustom:
      return HandCursor();
    case kPointerSizeAll:
      return QCursor(Qt::SizeAllCursor);
    default:
      return QCursor(Qt::ArrowCursor);
  }
}

// Runs a handler of the program from a Qt event, then lets go of what it unloaded.
void RunInput(const std::function<void()>& fn) {
  Guarded(fn);
  FormRegistry::Instance().Purge();
}

void DeleteWidget(QWidget* w) {
  // A widget may be going away from inside one of its own events (a handler unloaded its
  // form): Qt deletes it once that event is over.
  if (QCoreApplication::instance() != nullptr) {
    w->deleteLater();
  } else {
    delete w;
  }
}

void SetColours(QWidget& w, Colour fore, Colour back) {
  const QColor text = ToQColor(fore);
  const QColor base = ToQColor(back);
  QPalette pal = w.palette();
  if (pal.color(QPalette::Text) == text && pal.color(QPalette::Base) == base) return;
  pal.setColor(QPalette::Text, text);
  pal.setColor(QPalette::WindowText, text);
  pal.setColor(QPalette::Base, base);
  pal.setColor(QPalette::Window, base);
  w.setPalette(pal);
}

void SetFont(QWidget& w, const Font& f) {
  const QFont font = DesignFont(f);
  if (w.font() != font) w.setFont(font);
}

// The character a key types, as the KeyPress handlers see it; 0 when it types none they
// would see (Chinese text comes through the input method, not as key presses).
int KeyAsciiFor(const QKeyEvent& e) {
  const QString text = e.text();
  if (text.size() != 1 || text[0].unicode() >= 0x80) return 0;
  return text[0].unicode();
}

// The handler codes of a Qt key (0 when the key has none), and of modifier keys.
int KeyCodeFor(int qtKey) {
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;  // the same as upper-case ASCII
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return qtKey;
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return kKeyF1 + (qtKey - Qt::Key_F1);
  switch (qtKey) {
    case Qt::Key_Escape:
      return kKeyEscape;
    case Qt::Key_Alt:
      return kKeyAlt;
    case Qt::Key_Control:
      return kKeyControl;
    case Qt::Key_Shift:
      return kKeyShift;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return kKeyReturn;
    case Qt::Key_Backspace:
      return kKeyBack;
    case Qt::Key_Tab:
      return kKeyTab;
    case Qt::Key_Space:
      return kKeySpace;
    case Qt::Key_PageUp:
      return 33;
    case Qt::Key_PageDown:
      return 34;
    case Qt::Key_End:
      return 35;
    case Qt::Key_Home:
      return 36;
    case Qt::Key_Left:
      return 37;
    case Qt::Key_Up:
      return 38;
    case Qt::Key_Right:
      return 39;
    case Qt::Key_Down:
      return 40;
    case Qt::Key_Insert:
      return 45;
    case Qt::Key_Delete:
      return 46;
    default:
      return 0;
  }
}

int ShiftBitsFor(Qt::KeyboardModifiers modifiers) {
  int bits = 0;
  if (modifiers & Qt::ShiftModifier) bits |= kShiftMask;
  if (modifiers & Qt::ControlModifier) bits |= kCtrlMask;
  if (modifiers & Qt::AltModifier) bits |= kAltMask;
  return bits;
}

// The button code of a Qt button (0 for other buttons), and of a set of buttons.
int ButtonFor(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return kLeftButton;
    case Qt::RightButton:
      return kRightButton;
    case Qt::MiddleButton:
      return 4;
    default:
      return 0;
  }
}

int ButtonsFor(Qt::MouseButtons buttons) {
  int bits = 0;
  for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    if (buttons & b) bits |= ButtonFor(b);
  }
  return bits;
}

// Character positions of the model (code points) against QString positions (UTF-16 units).
int Utf16Index(const QString& s, int charIndex) {
  int i = 0;
  for (int chars = 0; i < s.size() && chars < charIndex; ++chars) {
    const bool pair = s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate();
    i += pair ? 2 : 1;
  }
  return i;
}

int CharIndex(const QString& s, int utf16Index) {
  int chars = 0;
  for (int i = 0; i < utf16Index && i < s.size(); ++chars) {
    const bool pair = s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate();
    i += pair ? 2 : 1;
  }
  return chars;
}

}  // namespace

// ---------------------------------------------------------------- widgets

// What a native widget knows of its control; cut when the control or the view goes.
struct NativeLink {
  virtual ~NativeLink() = default;
  QtFormView* view = nullptr;
  Control* control = nullptr;
  int syncedTop = -1;
  int syncedSelStart = -1;
  int syncedSelLength = -1;
  void Detach() {
    view = nullptr;
    control = nullptr;
  }
  void Run(const std::function<void()>& fn) {
    if (view) RunInput(fn);
  }
};

class FormWindow : public QWidget {
 public:
  explicit FormWindow(QtFormView* view) : view_(view) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
  }
  void Detach() { view_ = nullptr; }

 protected:
  void paintEvent(QPaintEvent* e) override {
    if (!view_) return;
    counters::Scope counted(counters::Where::Repaint);
    QPainter painter(this);
    // A rectangle at a time: under a clip of several rectangles the painter takes its general
    // path for every picture and hands the tall ones to Qt's pool threads; under one it copies
    // them.
    for (const QRect& r : e->region()) {
      painter.setClipRect(r);
      PaintForm(view_->form_, painter, r);
    }
  }
  void mousePressEvent(QMouseEvent* e) override {
    Run([&] { view_->MousePressed(*e); });
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    Run([&] { view_->MouseDoubleClicked(*e); });
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    Run([&] { view_->MouseReleased(*e); });
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    Run([&] { view_->MouseMoved(*e); });
  }
  void keyPressEvent(QKeyEvent* e) override {
    Run([&] { view_->KeyDown(*e); });
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    Run([&] { view_->KeyUp(*e); });
  }
  void changeEvent(QEvent* e) override {
    QWidget::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange) return;
    const bool minimised = isMinimized();
    Run([&] { view_->UserMinimised(minimised); });
  }
  void moveEvent(QMoveEvent*) override {
    if (!isVisible()) return;
    const QPoint frame = pos();
    const QPoint client = geometry().topLeft();
    Run([&] { view_->UserMoved(frame, client); });
  }
  void closeEvent(QCloseEvent* e) override {
    // The form decides: its Unload handler may cancel, and unloading hides the window.
    e->ignore();
    Run([&] { view_->UserClosed(); });
  }
  bool event(QEvent* e) override {
    // Qt's repaint of what is dirty: the areas gathered meanwhile become dirty first.
    if (e->type() == QEvent::UpdateRequest && view_) view_->FlushInvalidated();
    if (e->type() == QEvent::ToolTip) {
      auto* help = static_cast<QHelpEvent*>(e);
      if (!view_ || !view_->ToolTipAt(help->pos(), help->globalPos())) {
        QToolTip::hideText();
        e->ignore();
      }
      return true;
    }
    return QWidget::event(e);
  }

 private:
  void Run(const std::function<void()>& fn) {
    if (view_) RunInput(fn);
  }
  QtFormView* view_;
};

// Qt's painter hands a fill of more than about 96 lines to its pool threads, waking them
// and waiting for them, and the style draws a list's scroll bar in a few such fills whenever
// the list moves; drawn in bands of fewer lines, the same pixels come from this thread alone.
class BandedStyle : public QProxyStyle {
 public:
  static BandedStyle* Instance() {
    static BandedStyle* style = [] {
      auto* s = new BandedStyle;
      s->setParent(qApp);
      return s;
    }();
    return style;
  }
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override {
    const QRect r = option->rect;
    for (int top = r.top(); top <= r.bottom(); top += kBand) {
      painter->save();
      painter->setClipRect(QRect(r.left(), top, r.width(), std::min(kBand, r.bottom() + 1 - top)),
                           Qt::IntersectClip);
      QProxyStyle::drawComplexControl(control, option, painter, widget);
      painter->restore();
    }
  }

 private:
  static constexpr int kBand = 64;
};

class ListBoxWidget : public QListWidget, public NativeLink {
 public:
  explicit ListBoxWidget(QWidget* parent) : QListWidget(parent) {
    verticalScrollBar()->setStyle(BandedStyle::Instance());
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Flat on the window's own picture: the layouts give a line of text no more height than
    // the text itself, and a frame would cut the characters off.
    setFrameShape(QFrame::NoFrame);
    // One scroll step per item: the scroll bar's value is then the top item's index.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    // The selection, not the current row: Qt makes the first row current when an empty
    // choice gets the focus, and that is no choice of the user's.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
      const int row = SelectedRow();
      if (row >= 0) Run([&] { List().UserSelect(row); });
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int top) {
      Run([&] {
        syncedTop = top;
        List().UserScroll(top);
      });
    });
    // A top line set before the list could scroll that far (hidden, or not laid out yet)
    // is reached once it can: a log scrolled to its newest line shows it when it opens.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int max) {
      QScrollBar* bar = verticalScrollBar();
      if (syncedTop < 0 || bar->value() == std::min(syncedTop, max)) return;
      const QSignalBlocker quiet(bar);
      bar->setValue(std::min(syncedTop, max));
    });
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this] { Run([&] { control->RaiseDblClick(); }); });
  }

  int SelectedRow() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.front());
  }

 protected:
  // Mended: a list lower than a line (the ticker's) showed a stub of a scroll bar beside
  // its one line, and the text lost that width; a list too low for its scroll bar shows none.
  void resizeEvent(QResizeEvent* e) override {
    const bool barFits = e->size().height() >= verticalScrollBar()->sizeHint().height();
    setVerticalScrollBarPolicy(barFits ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    QListWidget::resizeEvent(e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    Run([&] { view->KeyDown(*e); });
    QListWidget::keyPressEvent(e);
    e->accept();  // never again to the form: the model has routed the key already
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    Run([&] { view->KeyUp(*e); });
    e->accept();
  }
  void focusInEvent(QFocusEvent* e) override {
    QListWidget::focusInEvent(e);
    Run([&] { view->NativeFocused(*control); });
  }

 private:
  ListBox& List() { return static_cast<ListBox&>(*control); }
};

class TextBoxWidget : public QLineEdit, public NativeLink {
 public:
  explicit TextBoxWidget(QWidget* parent) : QLineEdit(parent) {
    setFrame(true);
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { Edited(text); });
    // The caret moved by the arrow keys or the pointer: handlers read where it stands.
    connect(this, &QLineEdit::cursorPositionChanged, this, [this](int, int now) {
      Run([&] {
        auto& box = static_cast<TextBox&>(*control);
        if (QString::fromStdString(box.Text()) != text()) return;  // an edit: Edited follows
        box.UserEdited(box.Text(), CharIndex(text(), now));
        syncedSelStart = box.SelStart();
        syncedSelLength = box.SelLength();
      });
    });
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    Run([&] { view->KeyDown(*e); });
    const int ascii = KeyAsciiFor(*e);
    int result = ascii;
    if (ascii != 0) Run([&] { result = view->TextKeyPress(*control, ascii); });
    if (result == ascii) {
      QLineEdit::keyPressEvent(e);
    } else if (result >= 0x20 && result < 0x7F && !isReadOnly()) {
      // The handler typed another character instead.
      insert(QString(QChar(result)));
      Edited(text());
    }
    e->accept();  // never again to the form: the model has routed the key already
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    Run([&] { view->KeyUp(*e); });
    QLineEdit::keyReleaseEvent(e);
    e->accept();
  }
  void focusInEvent(QFocusEvent* e) override {
    QLineEdit::focusInEvent(e);
    Run([&] { view->NativeFocused(*control); });
  }

 private:
  void Edited(const QString& text) {
    Run([&] {
      auto& box = static_cast<TextBox&>(*control);
      box.UserEdited(text.toStdString(), CharIndex(text, cursorPosition()));
      syncedSelStart = box.SelStart();
      syncedSelLength = box.SelLength();
    });
  }
};

// A web panel: white until the engine's view of its first page fills it.
class WebPanelWidget : public QWidget, public NativeLink {
 public:
  explicit WebPanelWidget(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
  }
  WebPage* page = nullptr;  // a child widget: it goes with the panel
};

// ---------------------------------------------------------------- QtFormView

QtFormView::QtFormView(Form& form) : form_(form), window_(new FormWindow(this)) {
  WindowChanged();
}

QtFormView::~QtFormView() {
  for (auto& [control, n] : natives_)
    n.link->Detach();
  window_->Detach();
  window_->hide();
  DeleteWidget(window_);  // and its native widgets with it
}

QWidget* QtFormView::Window() const {
  return window_;
}

QWidget* QtFormView::NativeWidget(const Control& c) const {
  auto it = natives_.find(&c);
  return it == natives_.end() ? nullptr : it->second.widget;
}

WebPage* QtFormView::WebPageOf(WebBrowser& panel,
                               const std::function<WebPage*(QWidget& host)>& create) {
  Native* n = EnsureNative(panel);
  if (n == nullptr) return nullptr;
  auto& host = static_cast<WebPanelWidget&>(*n->widget);
  if (host.page == nullptr) {
    host.page = create(host);
    SyncNative(panel, *n);
  }
  return host.page;
}

void QtFormView::Invalidate(const RectPx& area) {
  const bool frameless = (appliedFlags_ & Qt::FramelessWindowHint) != 0;
  if (!form_.Floating() && frameless != (form_.BorderStyle() == 0)) {
    WindowChanged();  // the border style changed: it has no notification of its own
  }
  if (!window_->isVisible() || area.Empty()) return;
  const int left = static_cast<int>(std::floor(area.x));
  const int top = static_cast<int>(std::floor(area.y));
  const int right = static_cast<int>(std::ceil(area.x + area.w));
  const int bottom = static_cast<int>(std::ceil(area.y + area.h));
  const QRect dirty(left, top, right - left, bottom - top);
  // The first area asks Qt for the update request that will gather the rest; it is kept
  // with them too, to be merged with its neighbours.
  if (invalidated_.empty()) window_->update(dirty);
  GatherArea(invalidated_, dirty);
}

void QtFormView::FlushInvalidated() {
  // Taken first: update() can come back here through a request sent at once.
  const std::vector<QRect> areas = std::move(invalidated_);
  invalidated_.clear();
  for (const QRect& r : areas)
    window_->update(r);
}

bool QtFormView::IsNativeKind(const Control& c) {
  return c.Kind() == ControlKind::ListBox || c.Kind() == ControlKind::TextBox ||
         c.Kind() == ControlKind::WebBrowser;
}

QtFormView::Native* QtFormView::EnsureNative(Control& c) {
  if (auto it = natives_.find(&c); it != natives_.end()) return &it->second;
  Native n{};
  switch (c.Kind()) {
    case ControlKind::ListBox: {
      auto* w = new ListBoxWidget(window_);
      n = {w, w};
      break;
    }
    case ControlKind::TextBox: {
      auto* w = new TextBoxWidget(window_);
      n = {w, w};
      break;
    }
    case ControlKind::WebBrowser: {
      auto* w = new WebPanelWidget(window_);
      n = {w, w};
      break;
    }
    default:
      return nullptr;
  }
  n.link->view = this;
  n.link->control = &c;
  return &natives_.emplace(&c, n).first->second;
}

void QtFormView::SyncNative(Control& c, Native& n) {
  QWidget& w = *n.widget;
  NativeLink& link = *n.link;
  const QRect g = SnapRect(c.AbsoluteRectPx());
  if (w.geometry() != g) w.setGeometry(g);
  const bool shown = c.ShownOnScreen();
  if (w.isHidden() == shown) w.setVisible(shown);
  w.setEnabled(c.Enabled());
  const QString tip = QString::fromStdString(c.ToolTipText());
  if (w.toolTip() != tip) w.setToolTip(tip);
  if (c.MousePointer() == kPointerDefault) {
    w.unsetCursor();
  } else {
    w.setCursor(CursorFor(c.MousePointer()));
  }

  switch (c.Kind()) {
    case ControlKind::ListBox: {
      auto& list = static_cast<ListBox&>(c);
      auto& lw = static_cast<ListBoxWidget&>(w);
      // The model has raised whatever events these changes call for.
      const QSignalBlocker quiet(&lw);
      const QSignalBlocker quietBar(lw.verticalScrollBar());
      const auto& items = list.Items();
      const int count = static_cast<int>(items.size());
      while (lw.count() > count)
        delete lw.takeItem(lw.count() - 1);
      for (int i = 0; i < count; ++i) {
        const QString text = QString::fromStdString(items[static_cast<std::size_t>(i)]);
        if (i < lw.count()) {
          if (lw.item(i)->text() != text) lw.item(i)->setText(text);
        } else {
          lw.addItem(text);
        }
      }
      if (lw.SelectedRow() != list.ListIndex()) {
        if (list.ListIndex() < 0) {
          lw.clearSelection();
          lw.setCurrentRow(-1);
        } else {
          lw.setCurrentRow(list.ListIndex());
        }
      }
      // Only a new TopIndex from the program scrolls; otherwise the list scrolls by itself,
      // just enough to show the selected item.
      if (list.TopIndex() != link.syncedTop) {
        lw.verticalScrollBar()->setValue(list.TopIndex());
        link.syncedTop = list.TopIndex();
      }
      SetColours(lw, list.ForeColor(), list.BackColor());
      SetFont(lw, list.GetFont());
      break;
    }
    case ControlKind::TextBox: {
      auto& box = static_cast<TextBox&>(c);
      auto& le = static_cast<TextBoxWidget&>(w);
      const QSignalBlocker quiet(&le);
      const QString text = QString::fromStdString(box.Text());
      if (le.text() != text) le.setText(text);
      const int maxLength = box.MaxLength() > 0 ? box.MaxLength() : 32767;
      if (le.maxLength() != maxLength) le.setMaxLength(maxLength);
      le.setReadOnly(box.Locked());
      // Only a selection set by the program moves the cursor; the user's own moves stay.
      if (box.SelStart() != link.syncedSelStart || box.SelLength() != link.syncedSelLength) {
        const int start = Utf16Index(text, box.SelStart());
        const int end = Utf16Index(text, box.SelStart() + box.SelLength());
        if (end > start) {
          le.setSelection(start, end - start);
        } else {
          le.setCursorPosition(start);
        }
        link.syncedSelStart = box.SelStart();
        link.syncedSelLength = box.SelLength();
      }
      SetColours(le, box.ForeColor(), box.BackColor());
      SetFont(le, box.GetFont());
      break;
    }
    default:
      break;
  }
}

void QtFormView::SyncDescendants(const Container& box) {
  for (Control* c : box.Children()) {
    if (c->Kind() == ControlKind::PictureBox) {
      SyncDescendants(static_cast<const Container&>(*c));
    } else if (auto it = natives_.find(c); it != natives_.end()) {
      SyncNative(*c, it->second);
    }
  }
}

void QtFormView::EnsureAllNatives(const Container& box) {
  for (Control* c : box.Children()) {
    if (c->Kind() == ControlKind::PictureBox) {
      EnsureAllNatives(static_cast<const Container&>(*c));
    } else {
      EnsureNative(*c);
    }
  }
}

void QtFormView::Restack() {
  std::vector<QWidget*> order;
  std::function<void(const Container&)> walk = [&](const Container& box) {
    for (Control* c : box.Children()) {
      if (c->Kind() == ControlKind::PictureBox) {
        walk(static_cast<const Container&>(*c));
      } else if (auto it = natives_.find(c); it != natives_.end()) {
        order.push_back(it->second.widget);
      }
    }
  };
  walk(form_);
  if (order == stacking_) return;
  for (QWidget* w : order)
    w->raise();
  stacking_ = std::move(order);
}

void QtFormView::NativeChanged(Control& c) {
  // Made when the window first shows, in the order they would have been made now (that
  // order is Qt's focus chain): the first native widget loads the font database and the
  // style, which start-up need not wait for.
  if (!shownOnce_) {
    if (IsNativeKind(c) && std::find(pending_.begin(), pending_.end(), &c) == pending_.end())
      pending_.push_back(&c);
    return;
  }
  if (c.Kind() == ControlKind::PictureBox) {
    // Its native descendants move, show and hide with it.
    SyncDescendants(static_cast<const Container&>(c));
  } else if (Native* n = EnsureNative(c)) {
    SyncNative(c, *n);
  }
  Restack();
}

void QtFormView::ControlRemoved(Control& c) {
  std::erase(pending_, &c);
  auto it = natives_.find(&c);
  if (it == natives_.end()) return;
  Native n = it->second;
  natives_.erase(it);
  std::erase(stacking_, n.widget);
  n.link->Detach();
  n.widget->hide();
  DeleteWidget(n.widget);
}

void QtFormView::WindowChanged() {
  // Idempotent: it only changes what differs, so the window's own reports of changes the
  // model already holds come back here as no-ops.
  const QtFormView* table = TableView();
  const bool side = !form_.Floating() && table != nullptr && table != this;
  // A window manager raises the table window on every click in it; a side window must
  // stand over it all the same, and only a window of the dialog type can be transient.
  int flags = side ? Qt::Dialog : Qt::Window;
  if (form_.Floating()) {
    // Outside the window manager's hands: it would move a window that stands partly off
    // the screen, give it a taskbar entry and the focus.
    flags = Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
            Qt::WindowDoesNotAcceptFocus;
  } else if (form_.BorderStyle() == 0) {
    flags |= Qt::FramelessWindowHint;
  } else {
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
  }
  if (form_.TopMost()) flags |= Qt::WindowStaysOnTopHint;
  QWindow* handle = window_->windowHandle();
  if (flags != appliedFlags_ && handle != nullptr && !form_.Floating() &&
      (flags ^ appliedFlags_) == Qt::WindowStaysOnTopHint) {
    // Only the window system is told. Set on the widget, the flags would take the window
    // off the screen and, under a window manager, give it a new native window: the side
    // windows would stay transient for the table's old one, which is gone.
    window_->overrideWindowFlags(Qt::WindowFlags(flags));
    handle->setFlags(Qt::WindowFlags(flags));
    appliedFlags_ = flags;
    // A window that stops staying on top stands in front of the others that do not.
    if ((flags & Qt::WindowStaysOnTopHint) == 0 && window_->isVisible()) window_->raise();
  } else if (flags != appliedFlags_) {
    // A side window that shows takes no keyboard from the table: Activate gives it.
    window_->setAttribute(Qt::WA_ShowWithoutActivating, form_.Floating() || side);
    window_->setAttribute(Qt::WA_X11DoNotAcceptFocus, form_.Floating());
    window_->setWindowFlags(Qt::WindowFlags(flags));  // hides the window; shown again below
    appliedFlags_ = flags;
  }
  // Qt has no empty mask (an empty region clears it): a window without a pixel to show
  // stays hidden instead.
  const std::optional<Region>& shape = form_.Shape();
  const bool nothingToShow = shape && shape->Empty();
  if (shape != appliedShape_) {
    if (shape && !shape->Empty()) {
      QRegion mask;
      for (const PixelRect& r : shape->Rects())
        mask += QRect(r.x, r.y, r.w, r.h);
      window_->setMask(mask);
    } else {
      window_->clearMask();
    }
    appliedShape_ = shape;
  }

  const QString title = QString::fromStdString(form_.Caption());
  if (window_->windowTitle() != title) window_->setWindowTitle(title);

  const QSize size(static_cast<int>(std::lround(form_.Width() / kTwipsPerPixel)),
                   static_cast<int>(std::lround(form_.Height() / kTwipsPerPixel)));
  if (window_->size() != size || window_->minimumSize() != size || window_->maximumSize() != size) {
    window_->setFixedSize(size);
  }
  const QPoint pos(static_cast<int>(std::lround(form_.Left() / kTwipsPerPixel)),
                   static_cast<int>(std::lround(form_.Top() / kTwipsPerPixel)));
  if (window_->pos() != pos && window_->geometry().topLeft() != pos) {
    window_->move(pos);
    requestedPositions_.push_back(pos);
    if (requestedPositions_.size() > kRememberedMoves) requestedPositions_.pop_front();
  }

  if (form_.Opacity() != appliedOpacity_) {
    window_->setWindowOpacity(form_.Opacity() / 255.0);
    appliedOpacity_ = form_.Opacity();
  }
  if (form_.Icon().get() != appliedIcon_) {
    appliedIcon_ = form_.Icon().get();
    const QtPictureData* icon = QtPicture(form_.Icon());
    window_->setWindowIcon(icon ? QIcon(QPixmap::fromImage(icon->Image())) : QIcon());
  }

  if (form_.Visible() && !shownOnce_) {
    shownOnce_ = true;
    for (Control* c : pending_)
      EnsureNative(*c);
    pending_.clear();
    EnsureAllNatives(form_);
    Restack();
    SyncDescendants(form_);
    // A focus given before the widgets existed; with none, the window's surface has the
    // keys rather than whichever widget Qt would choose.
    FocusChanged(form_.FocusedControl());
  }
  if (!form_.Visible() || nothingToShow) {
    if (window_->isVisible()) window_->hide();
  } else if (form_.WindowState() == 1) {
    if (!window_->isMinimized() || !window_->isVisible()) window_->showMinimized();
  } else if (window_->isMinimized()) {
    window_->showNormal();
  } else if (!window_->isVisible()) {
    if (side) StandOver(*table);
    window_->show();
  }
  SyncDescendants(form_);
  // A window made anew or hidden may have lost the request that was to gather them.
  FlushInvalidated();
}

const QtFormView* QtFormView::TableView() {
  const std::vector<Form*> forms = FormRegistry::Instance().Forms();
  return forms.empty() ? nullptr : dynamic_cast<const QtFormView*>(forms.front()->View());
}

void QtFormView::StandOver(const QtFormView& table) {
  // Qt names the transient parent to the window system when the window maps, and only
  // when both have their native windows by then.
  QWindow* over = table.window_->windowHandle();
  if (over == nullptr) return;
  window_->winId();
  if (window_->windowHandle()->transientParent() != over)
    window_->windowHandle()->setTransientParent(over);
}

void QtFormView::FocusChanged(Control* c) {
  // No control: the window itself takes the keys, for the surface's handler.
  QWidget* w = c ? NativeWidget(*c) : window_;
  if (w && !w->hasFocus()) w->setFocus(Qt::OtherFocusReason);
}

void QtFormView::StartSystemMove() {
  if (QWindow* handle = window_->windowHandle()) handle->startSystemMove();
}

void QtFormView::Activate() {
  window_->raise();
  window_->activateWindow();
}

void QtFormView::SendToBack() {
  window_->lower();
}

std::uint64_t QtFormView::NativeId() const {
  // Never creates a native window: one not made yet has no id to give.
  return static_cast<std::uint64_t>(window_->effectiveWinId());
}

// ---------------------------------------------------------------- input

// The window system's pointer events, translated for the form's pointer rules.

void QtFormView::MousePressed(QMouseEvent& e) {
  // The second press of a double click: the double-click event that follows stands for it.
  if (e.flags() & Qt::MouseEventCreatedDoubleClick) return;
  form_.Pointer().Press(e.position().x(), e.position().y(), ButtonFor(e.button()),
                        ButtonsFor(e.buttons()), ShiftBitsFor(e.modifiers()));
  // The handler may have given the control another pointer for what the press starts.
  ShowPointerAt(e.position().x(), e.position().y());
}

void QtFormView::MouseDoubleClicked(QMouseEvent& e) {
  form_.Pointer().DoublePress(e.position().x(), e.position().y(), ButtonFor(e.button()),
                              ButtonsFor(e.buttons()), ShiftBitsFor(e.modifiers()));
}

void QtFormView::MouseReleased(QMouseEvent& e) {
  form_.Pointer().Release(e.position().x(), e.position().y(), ButtonFor(e.button()),
                          ButtonsFor(e.buttons()), ShiftBitsFor(e.modifiers()));
}

void QtFormView::MouseMoved(QMouseEvent& e) {
  const double x = e.position().x();
  const double y = e.position().y();
  form_.Pointer().Move(x, y, ButtonsFor(e.buttons()), ShiftBitsFor(e.modifiers()));
  ShowPointerAt(x, y);
}

void QtFormView::ShowPointerAt(double x, double y) {
  int pointer = form_.Pointer().Under(x, y)->MousePointer();
  if (pointer != kPointerCustom && pointer != kPointerSizeAll) pointer = kPointerDefault;
  if (pointer == appliedPointer_) return;
  appliedPointer_ = pointer;
  window_->setCursor(CursorFor(pointer));
}

bool QtFormView::ToolTipAt(QPoint pos, QPoint globalPos) {
  const Control* c = form_.Pointer().Under(pos.x(), pos.y());
  if (c->ToolTipText().empty()) return false;
  QToolTip::showText(globalPos, QString::fromStdString(c->ToolTipText()), window_,
                     SnapRect(c->AbsoluteRectPx()));
  return true;
}

void QtFormView::KeyDown(QKeyEvent& e) {
  if (const int code = KeyCodeFor(e.key())) form_.DeliverKeyDown(code, ShiftBitsFor(e.modifiers()));
}

void QtFormView::KeyUp(QKeyEvent& e) {
  if (const int code = KeyCodeFor(e.key())) form_.DeliverKeyUp(code, ShiftBitsFor(e.modifiers()));
}

int QtFormView::TextKeyPress(Control& c, int keyAscii) {
  if (form_.FocusedControl() != &c) {
    form_.DeliverKeyPress(keyAscii);
    return keyAscii;
  }
  // Raised here rather than through Form::DeliverKeyPress, which cannot tell us what the
  // handler made of the character (0 swallows it).
  int key = keyAscii;
  static_cast<TextBox&>(c).RaiseKeyPress(key);
  return key;
}

void QtFormView::UserMinimised(bool minimised) {
  const int state = minimised ? 1 : 0;
  if (form_.WindowState() != state) form_.SetWindowState(state);
}

void QtFormView::UserMoved(QPoint pos, QPoint client) {
  // Window systems differ in whether a move places the frame or the client area there.
  for (auto it = requestedPositions_.begin(); it != requestedPositions_.end(); ++it) {
    if (*it == pos || *it == client) {
      requestedPositions_.erase(requestedPositions_.begin(), it + 1);
      return;
    }
  }
  const QPoint model(static_cast<int>(std::lround(form_.Left() / kTwipsPerPixel)),
                     static_cast<int>(std::lround(form_.Top() / kTwipsPerPixel)));
  if (pos == model) return;
  form_.Move(pos.x() * kTwipsPerPixel, pos.y() * kTwipsPerPixel, form_.Width(), form_.Height());
}

void QtFormView::UserClosed() {
  UnloadForm(form_);  // may destroy this view
}

void QtFormView::NativeFocused(Control& c) {
  form_.SetFocusedControl(&c);
}

}  // namespace plat
