// A form's controls as a value: taken once from a freshly laid-out window, put back over
// the same window (or one laid out at another scale) in a small fraction of the layout's
// time, and written out as text so that two states can be compared line by line.
//
// Only the model's public interface is used, so the snapshot holds what game code can read
// or change through it: geometry, visibility, pictures, captions, fonts, list items, text,
// web addresses, paintings, the drawing order, the focus and every event handler. What the
// model keeps but game code can neither read nor reset (a form's activation count, the
// handlers of a control array as a whole) is left alone.
#pragma once

#include <cstddef>
#include <functional>
#include <iomanip>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/socket.h"
#include "platform/timer.h"

namespace fuzzing {

// A control's place in its form: the name and the array index (-1 outside an array).
using ControlKey = std::pair<std::string, int>;

// Every control of a form, containers before their children, children in drawing order.
inline void CollectControls(plat::Container& box, std::vector<plat::Control*>& out) {
  for (plat::Control* c : box.Children()) {
    out.push_back(c);
    if (c->Kind() == plat::ControlKind::PictureBox) {
      CollectControls(static_cast<plat::Container&>(*c), out);
    }
  }
}

inline std::vector<plat::Control*> AllControls(plat::Form& form) {
  std::vector<plat::Control*> out{&form};
  CollectControls(form, out);
  return out;
}

inline std::size_t CountControls(const plat::Container& box) {
  std::size_t n = 0;
  for (const plat::Control* c : box.Children()) {
    ++n;
    if (c->Kind() == plat::ControlKind::PictureBox) {
      n += CountControls(static_cast<const plat::Container&>(*c));
    }
  }
  return n;
}

// One control's state. Fields that do not apply to its kind keep their defaults.
struct ControlState {
  plat::ControlKind kind = plat::ControlKind::Image;
  ControlKey key;
  std::vector<std::size_t> children;  // containers: entries in drawing order

  double left = 0, top = 0, width = 0, height = 0;
  bool visible = false, enabled = false;
  std::string toolTip, tag;
  int pointer = 0;
  std::function<void()> onClick, onDblClick;
  plat::MouseHandler onMouseDown, onMouseUp, onMouseMove;

  plat::Picture picture;  // images and containers
  bool stretch = false;

  std::string caption;  // labels
  int backStyle = 0, alignment = 0;
  bool autoSize = false, wordWrap = false;
  plat::Colour foreColor = 0, backColor = 0;  // labels, lists, text boxes, containers
  plat::Font font;

  std::vector<std::string> items;  // lists
  int listIndex = -1, topIndex = 0;
  std::function<void()> onScroll;
  plat::KeyHandler onKeyDown;  // lists and text boxes

  std::string text;  // text boxes
  int selStart = 0, selLength = 0, maxLength = 0;
  bool locked = false;
  std::function<void(int&)> onKeyPress;
  std::function<void()> onChange, onGotFocus, onLostFocus;

  std::string url;  // web panels
  std::function<void(const std::string&)> onDocumentComplete;
  std::function<void(const std::string&, int)> onNavigateError;

  plat::ScaleMode scaleMode = plat::ScaleMode::Pixels;  // containers
  int borderStyle = 0;
  bool autoRedraw = false;
  std::vector<plat::PaintOp> paintOps;
};

// The form itself beyond its container part.
struct WindowState {
  std::string caption;
  int windowState = 0, opacity = 255;
  bool keyPreview = false, topMost = false, linkEnabled = false;
  plat::Picture icon;
  long focus = -1;  // entry of the focused control
  std::function<void()> onLoad, onResize, onActivate;
  std::function<void(int&)> onUnload;
  plat::KeyHandler onKeyDown, onSurfaceKeyDown, onKeyUp;
  std::function<std::uint32_t(std::uint32_t, std::uint32_t, std::uint32_t)> windowProc;
};

struct TimerState {
  int interval = 0;
  bool enabled = false;
  std::function<void()> onTimer;
};

struct SocketState {
  std::string host;
  int port = 0;
  std::function<void(long)> onDataArrival;
  std::function<void()> onClose, onConnect;
  std::function<void(int, const std::string&)> onError;
};

// Gives a handler back its snapshot value. Most are empty, and emptying an empty one is
// skipped: the restore runs before every input.
template <typename F>
void PutHandlerBack(F& live, const F& saved) {
  if (saved) {
    live = saved;
  } else if (live) {
    live = nullptr;
  }
}

inline bool SamePaintOps(const std::vector<plat::PaintOp>& a, const std::vector<plat::PaintOp>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const plat::PaintOp& x = a[i];
    const plat::PaintOp& y = b[i];
    if (x.picture != y.picture || x.dx != y.dx || x.dy != y.dy || x.dw != y.dw || x.dh != y.dh ||
        x.sx != y.sx || x.sy != y.sy || x.sw != y.sw || x.sh != y.sh) {
      return false;
    }
  }
  return true;
}

class FormSnapshot {
 public:
  // The form's controls, with the timers and sockets the caller names (the model does not
  // list a form's timers and sockets).
  static FormSnapshot Take(plat::Form& form, const std::vector<plat::Timer*>& timers,
                           const std::vector<plat::TcpClient*>& sockets) {
    FormSnapshot s;
    const std::vector<plat::Control*> all = AllControls(form);
    std::map<const plat::Control*, std::size_t> entryOf;
    for (std::size_t i = 0; i < all.size(); ++i)
      entryOf[all[i]] = i;
    for (plat::Control* c : all)
      s.controls_.push_back(Read(*c, entryOf));
    WindowState& w = s.window_;
    w.caption = form.Caption();
    w.windowState = form.WindowState();
    w.opacity = form.Opacity();
    w.keyPreview = form.KeyPreview();
    w.topMost = form.TopMost();
    w.linkEnabled = form.WindowLinkEnabled();
    w.icon = form.Icon();
    if (plat::Control* f = form.FocusedControl()) w.focus = static_cast<long>(entryOf.at(f));
    w.onLoad = form.OnLoad;
    w.onResize = form.OnResize;
    w.onActivate = form.OnActivate;
    w.onUnload = form.OnUnload;
    w.onKeyDown = form.OnKeyDown;
    w.onSurfaceKeyDown = form.OnSurfaceKeyDown;
    w.onKeyUp = form.OnKeyUp;
    w.windowProc = form.WindowProc;
    for (plat::Timer* t : timers)
      s.timers_.push_back({t->Interval(), t->Enabled(), t->OnTimer});
    for (plat::TcpClient* k : sockets) {
      s.sockets_.push_back({k->RemoteHost(), k->RemotePort(), k->OnDataArrival, k->OnClose,
                            k->OnConnect, k->OnError});
    }
    return s;
  }

  std::size_t Size() const { return controls_.size(); }

  // Why the snapshot cannot be put back without raising events, "" when it can: a list's
  // selection is only set back through its Click event (clearing the list is silent).
  std::string NotRestorable() const {
    for (const ControlState& s : controls_) {
      if (s.kind == plat::ControlKind::ListBox && s.listIndex != -1) {
        return "list " + s.key.first + " has a selection";
      }
    }
    return window_.linkEnabled ? "the window link is enabled" : "";
  }

  // The controls of `form` that the entries describe, by name and index; empty when the
  // form does not hold exactly these controls.
  std::vector<plat::Control*> Bind(plat::Form& form) const {
    const std::vector<plat::Control*> all = AllControls(form);
    if (all.size() != controls_.size()) return {};
    std::map<ControlKey, plat::Control*> byKey;
    for (plat::Control* c : all)
      byKey[{c->Name(), c->Index()}] = c;
    std::vector<plat::Control*> targets;
    for (const ControlState& s : controls_) {
      auto it = byKey.find(s.key);
      if (it == byKey.end() || it->second->Kind() != s.kind) return {};
      targets.push_back(it->second);
    }
    return targets;
  }

  // Puts the state back over the bound controls. Setters that raise events run with the
  // handler concerned emptied; the caller lets the web panels' posted events pass while
  // `navigated` is set, then calls RestoreHandlers.
  void RestoreProperties(plat::Form& form, const std::vector<plat::Control*>& targets,
                         const std::vector<plat::Timer*>& timers,
                         const std::vector<plat::TcpClient*>& sockets, bool& navigated) const {
    navigated = false;
    for (std::size_t i = 0; i < controls_.size(); ++i)
      RestoreControl(controls_[i], *targets[i], navigated);
    for (std::size_t i = 0; i < controls_.size(); ++i) {
      if (!controls_[i].children.empty()) RestoreOrder(controls_[i], *targets[i], targets);
    }
    const WindowState& w = window_;
    form.OnResize = nullptr;
    form.SetCaption(w.caption);
    form.SetWindowState(w.windowState);
    form.SetOpacity(w.opacity);
    form.SetKeyPreview(w.keyPreview);
    form.SetTopMost(w.topMost);
    if (form.Icon() != w.icon) form.SetIcon(w.icon);
    plat::Control* focus = w.focus < 0 ? nullptr : targets[static_cast<std::size_t>(w.focus)];
    if (form.FocusedControl() != focus) {
      for (plat::Control* c : {form.FocusedControl(), focus}) {
        if (c && c->Kind() == plat::ControlKind::TextBox) {
          auto* box = static_cast<plat::TextBox*>(c);
          box->OnGotFocus = nullptr;
          box->OnLostFocus = nullptr;
        }
      }
      form.SetFocusedControl(focus);
    }
    for (std::size_t i = 0; i < timers.size(); ++i) {
      // Enabling restarts the interval from now, as creating the window did.
      timers[i]->SetInterval(timers_[i].interval);
      timers[i]->SetEnabled(timers_[i].enabled);
    }
    for (std::size_t i = 0; i < sockets.size(); ++i) {
      sockets[i]->SetRemoteHost(sockets_[i].host);
      sockets[i]->SetRemotePort(sockets_[i].port);
    }
  }

  void RestoreHandlers(plat::Form& form, const std::vector<plat::Control*>& targets,
                       const std::vector<plat::Timer*>& timers,
                       const std::vector<plat::TcpClient*>& sockets) const {
    for (std::size_t i = 0; i < controls_.size(); ++i)
      RestoreEvents(controls_[i], *targets[i]);
    const WindowState& w = window_;
    PutHandlerBack(form.OnLoad, w.onLoad);
    PutHandlerBack(form.OnResize, w.onResize);
    PutHandlerBack(form.OnActivate, w.onActivate);
    PutHandlerBack(form.OnUnload, w.onUnload);
    PutHandlerBack(form.OnKeyDown, w.onKeyDown);
    PutHandlerBack(form.OnSurfaceKeyDown, w.onSurfaceKeyDown);
    PutHandlerBack(form.OnKeyUp, w.onKeyUp);
    PutHandlerBack(form.WindowProc, w.windowProc);
    for (std::size_t i = 0; i < timers.size(); ++i)
      PutHandlerBack(timers[i]->OnTimer, timers_[i].onTimer);
    for (std::size_t i = 0; i < sockets.size(); ++i) {
      const SocketState& k = sockets_[i];
      PutHandlerBack(sockets[i]->OnDataArrival, k.onDataArrival);
      PutHandlerBack(sockets[i]->OnClose, k.onClose);
      PutHandlerBack(sockets[i]->OnConnect, k.onConnect);
      PutHandlerBack(sockets[i]->OnError, k.onError);
    }
  }

 private:
  static ControlState Read(plat::Control& c,
                           const std::map<const plat::Control*, std::size_t>& entryOf) {
    ControlState s;
    s.kind = c.Kind();
    s.key = {c.Name(), c.Index()};
    s.left = c.Left();
    s.top = c.Top();
    s.width = c.Width();
    s.height = c.Height();
    s.visible = c.Visible();
    s.enabled = c.Enabled();
    s.toolTip = c.ToolTipText();
    s.tag = c.Tag;
    s.pointer = c.MousePointer();
    s.onClick = c.OnClick;
    s.onDblClick = c.OnDblClick;
    s.onMouseDown = c.OnMouseDown;
    s.onMouseUp = c.OnMouseUp;
    s.onMouseMove = c.OnMouseMove;
    switch (c.Kind()) {
      case plat::ControlKind::Image: {
        auto& image = static_cast<plat::Image&>(c);
        s.picture = image.GetPicture();
        s.stretch = image.Stretch();
        break;
      }
      case plat::ControlKind::Label: {
        auto& label = static_cast<plat::Label&>(c);
        s.caption = label.Caption();
        s.foreColor = label.ForeColor();
        s.backColor = label.BackColor();
        s.backStyle = label.BackStyle();
        s.font = label.GetFont();
        s.alignment = label.Alignment();
        s.autoSize = label.AutoSize();
        s.wordWrap = label.WordWrap();
        break;
      }
      case plat::ControlKind::ListBox: {
        auto& list = static_cast<plat::ListBox&>(c);
        ReadTextStyle(list, s);
        s.items = list.Items();
        s.listIndex = list.ListIndex();
        s.topIndex = list.TopIndex();
        s.onScroll = list.OnScroll;
        s.onKeyDown = list.OnKeyDown;
        break;
      }
      case plat::ControlKind::TextBox: {
        auto& box = static_cast<plat::TextBox&>(c);
        ReadTextStyle(box, s);
        s.text = box.Text();
        s.selStart = box.SelStart();
        s.selLength = box.SelLength();
        s.maxLength = box.MaxLength();
        s.locked = box.Locked();
        s.onKeyDown = box.OnKeyDown;
        s.onKeyPress = box.OnKeyPress;
        s.onChange = box.OnChange;
        s.onGotFocus = box.OnGotFocus;
        s.onLostFocus = box.OnLostFocus;
        break;
      }
      case plat::ControlKind::WebBrowser: {
        auto& web = static_cast<plat::WebBrowser&>(c);
        s.url = web.LocationURL();
        s.onDocumentComplete = web.OnDocumentComplete;
        s.onNavigateError = web.OnNavigateError;
        break;
      }
      case plat::ControlKind::PictureBox:
      case plat::ControlKind::Form: {
        auto& box = static_cast<plat::Container&>(c);
        s.scaleMode = box.GetScaleMode();
        s.picture = box.GetPicture();
        s.backColor = box.BackColor();
        s.borderStyle = box.BorderStyle();
        s.autoRedraw = box.AutoRedraw();
        s.paintOps = box.PaintOps();
        for (const plat::Control* child : box.Children())
          s.children.push_back(entryOf.at(child));
        break;
      }
    }
    return s;
  }

  static void ReadTextStyle(const plat::TextControl& c, ControlState& s) {
    s.foreColor = c.ForeColor();
    s.backColor = c.BackColor();
    s.font = c.GetFont();
  }

  static void RestoreTextStyle(const ControlState& s, plat::TextControl& c) {
    if (c.ForeColor() != s.foreColor) c.SetForeColor(s.foreColor);
    if (c.BackColor() != s.backColor) c.SetBackColor(s.backColor);
    if (!(c.GetFont() == s.font)) c.SetFont(s.font);
  }

  // Pictures, captions and fonts first: without Stretch or with AutoSize they resize the
  // control, and the geometry put back afterwards wins.
  static void RestoreControl(const ControlState& s, plat::Control& c, bool& navigated) {
    switch (s.kind) {
      case plat::ControlKind::Image: {
        auto& image = static_cast<plat::Image&>(c);
        if (image.Stretch() != s.stretch) image.SetStretch(s.stretch);
        if (image.GetPicture() != s.picture) image.SetPicture(s.picture);
        break;
      }
      case plat::ControlKind::Label: {
        auto& label = static_cast<plat::Label&>(c);
        if (!(label.GetFont() == s.font)) label.SetFont(s.font);
        if (label.AutoSize() != s.autoSize) label.SetAutoSize(s.autoSize);
        label.SetCaption(s.caption);
        if (label.ForeColor() != s.foreColor) label.SetForeColor(s.foreColor);
        if (label.BackColor() != s.backColor) label.SetBackColor(s.backColor);
        if (label.BackStyle() != s.backStyle) label.SetBackStyle(s.backStyle);
        if (label.Alignment() != s.alignment) label.SetAlignment(s.alignment);
        if (label.WordWrap() != s.wordWrap) label.SetWordWrap(s.wordWrap);
        break;
      }
      case plat::ControlKind::ListBox: {
        auto& list = static_cast<plat::ListBox&>(c);
        RestoreTextStyle(s, list);
        if (list.Items() != s.items || list.ListIndex() != s.listIndex ||
            list.TopIndex() != s.topIndex) {
          // Clearing leaves no selection without raising Click (NotRestorable: the snapshot
          // has none either).
          list.Clear();
          for (const std::string& item : s.items)
            list.AddItem(item);
          if (s.topIndex != 0) list.SetTopIndex(s.topIndex);
        }
        break;
      }
      case plat::ControlKind::TextBox: {
        auto& box = static_cast<plat::TextBox&>(c);
        RestoreTextStyle(s, box);
        if (box.Text() != s.text) {
          box.OnChange = nullptr;
          box.SetText(s.text);
        }
        if (box.MaxLength() != s.maxLength) box.SetMaxLength(s.maxLength);
        if (box.Locked() != s.locked) box.SetLocked(s.locked);
        if (box.SelStart() != s.selStart || box.SelLength() != s.selLength) {
          box.SetSelStart(s.selStart);
          box.SetSelLength(s.selLength);
        }
        break;
      }
      case plat::ControlKind::WebBrowser: {
        auto& web = static_cast<plat::WebBrowser&>(c);
        if (web.LocationURL() != s.url) {
          // The backend answers through the loop: the panel must not hear of it.
          web.OnDocumentComplete = nullptr;
          web.OnNavigateError = nullptr;
          web.Navigate(s.url);
          navigated = true;
        }
        break;
      }
      case plat::ControlKind::PictureBox:
      case plat::ControlKind::Form: {
        auto& box = static_cast<plat::Container&>(c);
        if (box.GetScaleMode() != s.scaleMode) box.SetScaleMode(s.scaleMode);
        if (box.BackColor() != s.backColor) box.SetBackColor(s.backColor);
        if (box.BorderStyle() != s.borderStyle) box.SetBorderStyle(s.borderStyle);
        box.SetAutoRedraw(s.autoRedraw);
        if (box.GetPicture() != s.picture || !SamePaintOps(box.PaintOps(), s.paintOps)) {
          box.SetPicture(s.picture);
          for (const plat::PaintOp& op : s.paintOps)
            box.PaintPicture(op.picture, op.dx, op.dy, op.dw, op.dh, op.sx, op.sy, op.sw, op.sh);
        }
        break;
      }
    }
    if (s.kind == plat::ControlKind::Form) {
      auto& form = static_cast<plat::Form&>(c);
      form.OnResize = nullptr;
      form.Move(s.left, s.top, s.width, s.height);
      if (form.Visible() != s.visible) s.visible ? form.Show() : form.Hide();
    } else {
      c.Move(s.left, s.top, s.width, s.height);
      c.SetVisible(s.visible);
    }
    c.SetEnabled(s.enabled);
    if (c.ToolTipText() != s.toolTip) c.SetToolTipText(s.toolTip);
    if (c.MousePointer() != s.pointer) c.SetMousePointer(s.pointer);
    if (c.Tag != s.tag) c.Tag = s.tag;
  }

  // Bringing each control from the first misplaced one on to the front of its layer, in the
  // snapshot's order, rebuilds that order (lightweight controls stay below windowed ones).
  static void RestoreOrder(const ControlState& s, plat::Control& c,
                           const std::vector<plat::Control*>& targets) {
    const auto& live = static_cast<plat::Container&>(c).Children();
    std::size_t first = 0;
    while (first < s.children.size() && first < live.size() &&
           live[first] == targets[s.children[first]]) {
      ++first;
    }
    for (std::size_t i = first; i < s.children.size(); ++i)
      targets[s.children[i]]->ZOrder(0);
  }

  static void RestoreEvents(const ControlState& s, plat::Control& c) {
    PutHandlerBack(c.OnClick, s.onClick);
    PutHandlerBack(c.OnDblClick, s.onDblClick);
    PutHandlerBack(c.OnMouseDown, s.onMouseDown);
    PutHandlerBack(c.OnMouseUp, s.onMouseUp);
    PutHandlerBack(c.OnMouseMove, s.onMouseMove);
    switch (s.kind) {
      case plat::ControlKind::ListBox: {
        auto& list = static_cast<plat::ListBox&>(c);
        PutHandlerBack(list.OnScroll, s.onScroll);
        PutHandlerBack(list.OnKeyDown, s.onKeyDown);
        break;
      }
      case plat::ControlKind::TextBox: {
        auto& box = static_cast<plat::TextBox&>(c);
        PutHandlerBack(box.OnKeyDown, s.onKeyDown);
        PutHandlerBack(box.OnKeyPress, s.onKeyPress);
        PutHandlerBack(box.OnChange, s.onChange);
        PutHandlerBack(box.OnGotFocus, s.onGotFocus);
        PutHandlerBack(box.OnLostFocus, s.onLostFocus);
        break;
      }
      case plat::ControlKind::WebBrowser: {
        auto& web = static_cast<plat::WebBrowser&>(c);
        PutHandlerBack(web.OnDocumentComplete, s.onDocumentComplete);
        PutHandlerBack(web.OnNavigateError, s.onNavigateError);
        break;
      }
      default:
        break;
    }
  }

  std::vector<ControlState> controls_;
  WindowState window_;
  std::vector<TimerState> timers_;
  std::vector<SocketState> sockets_;
};

// ---------------------------------------------------------------- the state as text

inline std::string PictureName(const plat::Picture& p) {
  return p ? p->Key() : "-";
}

inline std::string ControlName(const plat::Control* c) {
  if (!c) return "-";
  return c->Index() < 0 ? c->Name() : c->Name() + "(" + std::to_string(c->Index()) + ")";
}

// One line per control in drawing order, with every property the snapshot restores, so
// that a difference names the control and the property.
inline void WriteForm(plat::Form& form, std::ostream& out) {
  out << std::setprecision(17);
  out << "form " << form.Name() << " caption=" << form.Caption() << " state=" << form.WindowState()
      << " opacity=" << form.Opacity() << " keyPreview=" << form.KeyPreview()
      << " topMost=" << form.TopMost() << " link=" << form.WindowLinkEnabled()
      << " icon=" << PictureName(form.Icon()) << " focus=" << ControlName(form.FocusedControl())
      << " unloaded=" << form.Unloaded() << "\n";
  for (plat::Control* c : AllControls(form)) {
    out << "  " << ControlName(c) << " in " << ControlName(c->Parent()) << " at " << c->Left()
        << "," << c->Top() << " " << c->Width() << "x" << c->Height() << " visible=" << c->Visible()
        << " enabled=" << c->Enabled() << " tip=" << c->ToolTipText()
        << " pointer=" << c->MousePointer() << " tag=" << c->Tag;
    switch (c->Kind()) {
      case plat::ControlKind::Image: {
        auto& image = static_cast<plat::Image&>(*c);
        out << " picture=" << PictureName(image.GetPicture()) << " stretch=" << image.Stretch();
        break;
      }
      case plat::ControlKind::Label: {
        auto& label = static_cast<plat::Label&>(*c);
        const plat::Font& f = label.GetFont();
        out << " caption=" << label.Caption() << " fore=" << label.ForeColor()
            << " back=" << label.BackColor() << " backStyle=" << label.BackStyle()
            << " font=" << f.name << "/" << f.size << "/" << f.bold
            << " align=" << label.Alignment() << " autoSize=" << label.AutoSize()
            << " wrap=" << label.WordWrap();
        break;
      }
      case plat::ControlKind::ListBox: {
        auto& list = static_cast<plat::ListBox&>(*c);
        out << " fore=" << list.ForeColor() << " back=" << list.BackColor()
            << " font=" << list.GetFont().name << "/" << list.GetFont().size
            << " index=" << list.ListIndex() << " top=" << list.TopIndex() << " items=[";
        for (const std::string& item : list.Items())
          out << item << "|";
        out << "]";
        break;
      }
      case plat::ControlKind::TextBox: {
        auto& box = static_cast<plat::TextBox&>(*c);
        out << " fore=" << box.ForeColor() << " back=" << box.BackColor()
            << " font=" << box.GetFont().name << "/" << box.GetFont().size << " text=" << box.Text()
            << " sel=" << box.SelStart() << "+" << box.SelLength() << " max=" << box.MaxLength()
            << " locked=" << box.Locked();
        break;
      }
      case plat::ControlKind::WebBrowser:
        out << " url=" << static_cast<plat::WebBrowser&>(*c).LocationURL();
        break;
      case plat::ControlKind::PictureBox:
      case plat::ControlKind::Form: {
        auto& box = static_cast<plat::Container&>(*c);
        out << " scale=" << static_cast<int>(box.GetScaleMode())
            << " picture=" << PictureName(box.GetPicture()) << " back=" << box.BackColor()
            << " border=" << box.BorderStyle() << " autoRedraw=" << box.AutoRedraw() << " paint=[";
        for (const plat::PaintOp& op : box.PaintOps()) {
          out << PictureName(op.picture) << "@" << op.dx << "," << op.dy << "," << op.dw << ","
              << op.dh << "<" << op.sx << "," << op.sy << "," << op.sw << "," << op.sh << "|";
        }
        out << "]";
        break;
      }
    }
    out << "\n";
  }
}

}  // namespace fuzzing
