// The retained model of controls: what a form holds, what the backends draw and feed
// input back into. Plain C++; the Qt backend paints it, the headless backend only keeps it.
//
// Programmatic changes and the events they raise (kept exactly so: the game code's
// procedures rely on which changes raise an event and which do not):
// - ListBox: setting ListIndex to a different value raises Click; AddItem, RemoveItem and
//   Clear raise nothing (Clear sets ListIndex to -1 without an event).
// - TextBox: setting Text to a different value raises Change.
// - Everything else (geometry, Visible, Enabled, Picture, Caption, ZOrder) raises nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/picture.h"

namespace plat {

class Form;
class Container;
class ControlArrayBase;

enum class ControlKind { Image, Label, PictureBox, ListBox, TextBox, WebBrowser, Form };

struct Font {
  std::string name = "宋体";
  double size = 9;  // points
  bool bold = false;
  bool operator==(const Font&) const = default;
};

using MouseHandler = std::function<void(int button, int shift, double x, double y)>;
using KeyHandler = std::function<void(int& keyCode, int shift)>;

class Control {
 public:
  Control(ControlKind kind, Form& form, Container* parent, std::string name);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  ControlKind Kind() const { return kind_; }
  const std::string& Name() const { return name_; }
  int Index() const { return index_; }  // -1 outside a control array
  Form& OwnerForm() const { return *form_; }
  Container* Parent() const { return parent_; }
  // Image and Label are drawn below the windowed controls of their container.
  bool IsLightweight() const { return kind_ == ControlKind::Image || kind_ == ControlKind::Label; }

  // Geometry in the parent container's scale units; fractions are kept.
  double Left() const { return left_; }
  double Top() const { return top_; }
  double Width() const { return width_; }
  double Height() const { return height_; }
  void SetLeft(double v) { Move(v, top_, width_, height_); }
  void SetTop(double v) { Move(left_, v, width_, height_); }
  void SetWidth(double v) { Move(left_, top_, v, height_); }
  void SetHeight(double v) { Move(left_, top_, width_, v); }
  void Move(double left, double top);
  virtual void Move(double left, double top, double width, double height);

  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  const std::string& ToolTipText() const { return toolTip_; }
  void SetToolTipText(const std::string& t);
  int MousePointer() const { return pointer_; }
  void SetMousePointer(int p);
  std::string Tag;

  // 0 brings the control in front of its container's other controls of its layer, 1
  // sends it behind them. The later call wins.
  void ZOrder(int position = 0);

  // The control's rectangle in its form's client pixels, and whether it is shown (it and
  // every container above it visible).
  RectPx AbsoluteRectPx() const;
  bool ShownOnScreen() const;

  // Events. A member of a control array raises its array's handler with its index when
  // the member has no handler of its own.
  std::function<void()> OnClick;
  std::function<void()> OnDblClick;
  MouseHandler OnMouseDown;
  MouseHandler OnMouseUp;
  MouseHandler OnMouseMove;

  // Raised by the backends (and tests) as the loop delivers input.
  void RaiseClick();
  void RaiseDblClick();
  void RaiseMouseDown(int button, int shift, double x, double y);
  void RaiseMouseUp(int button, int shift, double x, double y);
  void RaiseMouseMove(int button, int shift, double x, double y);

  // For control arrays: a hidden copy with the design properties of this member.
  virtual std::unique_ptr<Control> CloneAs(int index) const = 0;

 protected:
  // Marks the control's current area for repainting; called before and after a change.
  void Invalidate() const;
  void NotifyNative();
  void CopyDesignTo(Control& c) const;

 private:
  friend class Container;
  friend class ControlArrayBase;
  friend class Form;

  ControlKind kind_;
  Form* form_;
  Container* parent_;
  std::string name_;
  int index_ = -1;
  ControlArrayBase* array_ = nullptr;
  std::list<Control*>::iterator stackPos_;  // where the parent keeps it in its layer
  double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  std::string toolTip_;
  int pointer_ = kPointerDefault;
};

class Image : public Control {
 public:
  Image(Form& form, Container* parent, std::string name);
  const Picture& GetPicture() const { return picture_; }
  // Without Stretch the control takes the picture's size at each load.
  void SetPicture(Picture p);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool s);
  std::unique_ptr<Control> CloneAs(int index) const override;

 private:
  Picture picture_;
  bool stretch_ = false;
};

class Label : public Control {
 public:
  Label(Form& form, Container* parent, std::string name);
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& c);
  Colour ForeColor() const { return foreColor_; }
  void SetForeColor(Colour c);
  Colour BackColor() const { return backColor_; }
  void SetBackColor(Colour c);
  int BackStyle() const { return backStyle_; }  // 0 transparent, 1 opaque
  void SetBackStyle(int s);
  const plat::Font& GetFont() const { return font_; }
  void SetFont(const plat::Font& f);
  void SetFontSize(double pt);
  void SetFontBold(bool b);
  void SetFontName(const std::string& n);
  int Alignment() const { return alignment_; }  // 0 left, 1 right, 2 centre
  void SetAlignment(int a);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool a);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool w);
  std::unique_ptr<Control> CloneAs(int index) const override;

 private:
  void Fit();
  std::string caption_;
  Colour foreColor_ = 0;
  Colour backColor_ = RgbColour(255, 255, 255);
  int backStyle_ = 0;
  plat::Font font_;
  int alignment_ = 0;
  bool autoSize_ = false;
  bool wordWrap_ = false;
};

// A windowed control that shows text: the colours and font shared by list and text boxes.
class TextControl : public Control {
 public:
  using Control::Control;
  Colour ForeColor() const { return foreColor_; }
  void SetForeColor(Colour c);
  Colour BackColor() const { return backColor_; }
  void SetBackColor(Colour c);
  const plat::Font& GetFont() const { return font_; }
  void SetFont(const plat::Font& f);

 protected:
  void CopyTextStyleTo(TextControl& c) const;

 private:
  Colour foreColor_ = 0;
  Colour backColor_ = RgbColour(255, 255, 255);
  plat::Font font_;
};

class ListBox : public TextControl {
 public:
  ListBox(Form& form, Container* parent, std::string name);
  void AddItem(const std::string& text, int index = -1);
  void RemoveItem(int index);
  void Clear();
  int ListCount() const { return static_cast<int>(items_.size()); }
  const std::string& List(int index) const;
  void SetList(int index, const std::string& text);
  int ListIndex() const { return listIndex_; }
  void SetListIndex(int i);  // raises Click when it changes
  int TopIndex() const { return topIndex_; }
  void SetTopIndex(int i);
  const std::vector<std::string>& Items() const { return items_; }

  std::function<void()> OnScroll;
  KeyHandler OnKeyDown;
  void RaiseScroll();
  void RaiseKeyDown(int& keyCode, int shift);
  // From the backend: the user selected or scrolled.
  void UserSelect(int index);
  void UserScroll(int topIndex);
  std::unique_ptr<Control> CloneAs(int index) const override;

 private:
  std::vector<std::string> items_;
  int listIndex_ = -1;
  int topIndex_ = 0;
};

class TextBox : public TextControl {
 public:
  TextBox(Form& form, Container* parent, std::string name);
  const std::string& Text() const { return text_; }
  void SetText(const std::string& t);         // raises Change when it changes
  int SelStart() const { return selStart_; }  // in characters
  void SetSelStart(int s);
  int SelLength() const { return selLength_; }
  void SetSelLength(int n);
  int MaxLength() const { return maxLength_; }  // 0 = no limit
  void SetMaxLength(int n);
  bool Locked() const { return locked_; }
  void SetLocked(bool l);
  void SetFocus();
  bool HasFocus() const;

  KeyHandler OnKeyDown;
  std::function<void(int& keyAscii)> OnKeyPress;
  std::function<void()> OnChange;
  std::function<void()> OnGotFocus;
  std::function<void()> OnLostFocus;
  void RaiseKeyDown(int& keyCode, int shift);
  void RaiseKeyPress(int& keyAscii);
  void RaiseGotFocus();
  void RaiseLostFocus();
  // From the backend: the user edited the text or moved the caret; Change is raised when
  // the text changed.
  void UserEdited(const std::string& text, int selStart);
  std::unique_ptr<Control> CloneAs(int index) const override;

 private:
  std::size_t CharLength() const;
  std::string text_;
  int selStart_ = 0;
  int selLength_ = 0;
  int maxLength_ = 0;
  bool locked_ = false;
};

class WebBrowser : public Control {
 public:
  WebBrowser(Form& form, Container* parent, std::string name);
  // Asks the backend to show the page; it raises DocumentComplete or NavigateError later,
  // through the loop. The error's status is the server's HTTP status, a negative network
  // error when no server answered, or 0 when nothing was asked of the network (an address
  // other than http or https, no engine).
  void Navigate(const std::string& url);
  const std::string& LocationURL() const { return url_; }
  std::function<void(const std::string& url)> OnDocumentComplete;
  std::function<void(const std::string& url, int status)> OnNavigateError;
  void RaiseDocumentComplete(const std::string& url);
  void RaiseNavigateError(const std::string& url, int status);
  std::unique_ptr<Control> CloneAs(int index) const override;

 private:
  std::string url_;
};

// One drawing made on a container's surface with PaintPicture, in the container's units.
struct PaintOp {
  Picture picture;
  double dx, dy, dw, dh;  // target
  double sx, sy, sw, sh;  // source, in the container's units over the picture
};

// A control that holds others: a picture box, or a form.
class Container : public Control {
 public:
  Container(ControlKind kind, Form& form, Container* parent, std::string name);
  ScaleMode GetScaleMode() const { return scaleMode_; }
  void SetScaleMode(ScaleMode m);
  // Inner size in the container's own units.
  double ScaleWidth() const;
  double ScaleHeight() const;
  const Picture& GetPicture() const { return picture_; }
  void SetPicture(Picture p);  // also clears what PaintPicture drew
  Colour BackColor() const { return backColor_; }
  void SetBackColor(Colour c);
  int BorderStyle() const { return borderStyle_; }  // 0 none, 1 single line
  void SetBorderStyle(int b);
  bool AutoRedraw() const { return autoRedraw_; }
  void SetAutoRedraw(bool a) { autoRedraw_ = a; }
  // Draws part of a picture onto the container's surface; stays until Cls or a new Picture.
  void PaintPicture(const Picture& p, double dx, double dy, double dw, double dh, double sx,
                    double sy, double sw, double sh);
  void Cls();
  const std::vector<PaintOp>& PaintOps() const { return paintOps_; }

  // Children in drawing order (back to front; lightweight controls first).
  const std::vector<Control*>& Children() const;
  // The topmost visible, enabled control under a point given in this container's client
  // pixels; this container itself when no child is hit.
  Control* HitTest(double xPx, double yPx);
  // Origin of the client area in the form's pixels.
  double ClientOriginXPx() const;
  double ClientOriginYPx() const;
  double BorderPx() const { return borderStyle_ == 0 ? 0 : 1; }

 private:
  friend class Control;
  friend class Form;
  void AddChild(Control* c);
  void RemoveChild(Control* c);
  // False when c stood there already.
  bool Restack(Control* c, int position);

  std::list<Control*>& LayerOf(const Control* c) {
    return c->IsLightweight() ? lightweight_ : windowed_;
  }

  // Each layer back to front, in lists so that adding or re-stacking a control costs the
  // same however many the container holds (the table re-stacks its 146 tiles every hand).
  // The drawing order is made from them again when it is next read after a change.
  std::list<Control*> lightweight_;
  std::list<Control*> windowed_;
  mutable std::vector<Control*> children_;
  mutable bool childrenStale_ = false;
  ScaleMode scaleMode_ = ScaleMode::Pixels;
  Picture picture_;
  Colour backColor_ = RgbColour(0x80, 0x80, 0x80);
  int borderStyle_ = 0;
  bool autoRedraw_ = true;
  std::vector<PaintOp> paintOps_;
};

class PictureBox : public Container {
 public:
  PictureBox(Form& form, Container* parent, std::string name);
  std::unique_ptr<Control> CloneAs(int index) const override;
};

// The members of a control array, by index: member 0, made with the form, and those loaded
// since; LBound and UBound are the lowest and highest that exist.
class ControlArrayBase {
 public:
  ControlArrayBase(Form& form, std::string name) : form_(form), name_(std::move(name)) {}
  virtual ~ControlArrayBase() = default;
  const std::string& Name() const { return name_; }
  bool Exists(int index) const;
  int LBound() const;
  int UBound() const;
  int Count() const;
  // Loads member `index` as a hidden copy of member 0's design (failure when it exists).
  void Load(int index);
  void Unload(int index);

  std::function<void(int index)> OnClick;
  std::function<void(int index)> OnDblClick;
  std::function<void(int index, int button, int shift, double x, double y)> OnMouseDown;
  std::function<void(int index, int button, int shift, double x, double y)> OnMouseUp;
  std::function<void(int index, int button, int shift, double x, double y)> OnMouseMove;

 protected:
  Control& Member(int index) const;
  void Adopt(Control* c, int index);

 private:
  friend class Control;
  friend class Form;
  Form& form_;
  std::string name_;
  std::vector<Control*> members_;  // index -> member (nullptr: not loaded)
};

template <typename T>
class ControlArray : public ControlArrayBase {
 public:
  using ControlArrayBase::ControlArrayBase;
  T& operator()(int index) const { return static_cast<T&>(Member(index)); }
};

}  // namespace plat
