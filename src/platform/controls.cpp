// The retained model of controls.
#include "platform/controls.h"

#include <algorithm>

#include "platform/failure.h"
#include "platform/form.h"
#include "platform/platform.h"

namespace plat {

namespace {

// A control with no parent is measured in twips.
double ParentUnitsPerPixel(const Container* parent) {
  return parent ? UnitsPerPixel(parent->GetScaleMode()) : kTwipsPerPixel;
}

void CheckSize(double w, double h) {
  if (w < 0 || h < 0) throw RuntimeFailure("invalid property value: negative size");
}

}  // namespace

// ---------------------------------------------------------------- Control

Control::Control(ControlKind kind, Form& form, Container* parent, std::string name)
    : kind_(kind), form_(&form), parent_(parent), name_(std::move(name)) {}

Control::~Control() = default;

// Keeps the current size, so it still passes the size check and the unchanged test below.
void Control::Move(double left, double top) {
  Move(left, top, width_, height_);
}

void Control::Move(double left, double top, double width, double height) {
  CheckSize(width, height);
  // An unchanged rectangle repaints nothing and reports nothing to the view.
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  // Invalidated before and after the change, so both the old and the new area are repainted.
  Invalidate();
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Invalidate();
  NotifyNative();
}

// Invalidate does nothing while the control is hidden, so showing repaints through the second call
// and hiding through the first.
void Control::SetVisible(bool v) {
  if (v == visible_) return;
  Invalidate();
  visible_ = v;
  Invalidate();
  NotifyNative();
}

// The area does not move, so one invalidation is enough.
void Control::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  Invalidate();
  NotifyNative();
}

void Control::SetToolTipText(const std::string& t) {
  toolTip_ = t;
  NotifyNative();
}

void Control::SetMousePointer(int p) {
  pointer_ = p;
  NotifyNative();
}

// Position 0 brings the control to the front of its layer and any other value sends it to the
// back.
void Control::ZOrder(int position) {
  // Already in front (or at the back): nothing to repaint. The table brings its clock and
  // tiles to the front on every turn.
  if (!parent_ || !parent_->Restack(this, position)) return;
  Invalidate();
  NotifyNative();
}

RectPx Control::AbsoluteRectPx() const {
  // A control with no parent is the top of the tree: its rectangle starts at 0,0 and its size is
  // converted from twips to pixels.
  if (!parent_) return {0, 0, width_ / kTwipsPerPixel, height_ / kTwipsPerPixel};
  double upp = ParentUnitsPerPixel(parent_);
  // The parent's rectangle once, not once for each of its origin's coordinates: asked for
  // every control on every repaint, the two calls doubled at each level of nesting.
  const RectPx outer = parent_->AbsoluteRectPx();
  const double border = parent_->BorderPx();
  // Offsets are in the parent's units, converted to pixels and shifted past the parent's border.
  // With 15 units per pixel, a left of 150 inside a parent at x 10 with a 2-pixel border lands at
  // x 22.
  return {outer.x + border + left_ / upp, outer.y + border + top_ / upp, width_ / upp,
          height_ / upp};
}

// A control counts as shown only if it and each of its ancestors are visible, so a hidden
// container hides its whole subtree.
bool Control::ShownOnScreen() const {
  for (const Control* c = this; c; c = c->parent_) {
    if (!c->visible_) return false;
  }
  return true;
}

// When there is no view yet, or the control is not shown, there is nothing to repaint.
void Control::Invalidate() const {
  FormView* view = form_->View();
  if (!view || !ShownOnScreen()) return;
  view->Invalidate(AbsoluteRectPx());
}

// Lightweight controls and the form are skipped; only other controls are reported to the view
// through NativeChanged.
void Control::NotifyNative() {
  if (IsLightweight() || kind_ == ControlKind::Form) return;
  if (FormView* view = form_->View()) view->NativeChanged(*this);
}

// Clones always start hidden. They take the geometry, enabled state, tip, pointer and Tag here,
// and each CloneAs copies its own kind's fields.
void Control::CopyDesignTo(Control& c) const {
  c.left_ = left_;
  c.top_ = top_;
  c.width_ = width_;
  c.height_ = height_;
  c.visible_ = false;
  c.enabled_ = enabled_;
  c.toolTip_ = toolTip_;
  c.pointer_ = pointer_;
  c.Tag = Tag;
}

// The control's own handler wins; without one, the array's handler gets the member's index. The
// choice is made inside the form's Dispatch call.
void Control::RaiseClick() {
  form_->Dispatch([&] {
    if (OnClick) {
      OnClick();
    } else if (array_ && array_->OnClick) {
      array_->OnClick(index_);
    }
  });
}

void Control::RaiseDblClick() {
  form_->Dispatch([&] {
    if (OnDblClick) {
      OnDblClick();
    } else if (array_ && array_->OnDblClick) {
      array_->OnDblClick(index_);
    }
  });
}

void Control::RaiseMouseDown(int button, int shift, double x, double y) {
  form_->Dispatch([&] {
    if (OnMouseDown) {
      OnMouseDown(button, shift, x, y);
    } else if (array_ && array_->OnMouseDown) {
      array_->OnMouseDown(index_, button, shift, x, y);
    }
  });
}

void Control::RaiseMouseUp(int button, int shift, double x, double y) {
  form_->Dispatch([&] {
    if (OnMouseUp) {
      OnMouseUp(button, shift, x, y);
    } else if (array_ && array_->OnMouseUp) {
      array_->OnMouseUp(index_, button, shift, x, y);
    }
  });
}

void Control::RaiseMouseMove(int button, int shift, double x, double y) {
  form_->Dispatch([&] {
    if (OnMouseMove) {
      OnMouseMove(button, shift, x, y);
    } else if (array_ && array_->OnMouseMove) {
      array_->OnMouseMove(index_, button, shift, x, y);
    }
  });
}

// ---------------------------------------------------------------- Image

Image::Image(Form& form, Container* parent, std::string name)
    : Control(ControlKind::Image, form, parent, std::move(name)) {}

void Image::SetPicture(Picture p) {
  // The same picture again (the table sets every tile of a row when one of them changes)
  // repaints nothing; a move to its size repaints what it changes.
  const bool same = p == picture_;
  if (!same) Invalidate();
  picture_ = std::move(p);
  // Without stretch, the image takes the picture's pixel size in its parent's units. With stretch,
  // it keeps its own size.
  if (!stretch_ && picture_) {
    double upp = ParentUnitsPerPixel(Parent());
    Control::Move(Left(), Top(), picture_->Width() * upp, picture_->Height() * upp);
  }
  if (!same) Invalidate();
}

// Turning stretch off snaps the image back to its picture's size through SetPicture.
void Image::SetStretch(bool s) {
  stretch_ = s;
  if (!stretch_ && picture_) SetPicture(picture_);
  Invalidate();
}

std::unique_ptr<Control> Image::CloneAs(int) const {
  auto c = std::make_unique<Image>(OwnerForm(), Parent(), Name());
  CopyDesignTo(*c);
  c->picture_ = picture_;
  c->stretch_ = stretch_;
  return c;
}

// ---------------------------------------------------------------- Label

Label::Label(Form& form, Container* parent, std::string name)
    : Control(ControlKind::Label, form, parent, std::move(name)) {}

// Fit runs between the two invalidations, so an auto-sized label repaints both its old and its new
// extent.
void Label::SetCaption(const std::string& c) {
  if (c == caption_) return;
  Invalidate();
  caption_ = c;
  Fit();
  Invalidate();
}

void Label::SetForeColor(Colour c) {
  if (c == foreColor_) return;
  foreColor_ = c;
  Invalidate();
}

void Label::SetBackColor(Colour c) {
  if (c == backColor_) return;
  backColor_ = c;
  Invalidate();
}

void Label::SetBackStyle(int s) {
  if (s == backStyle_) return;
  backStyle_ = s;
  Invalidate();
}

void Label::SetFont(const plat::Font& f) {
  if (f == font_) return;
  Invalidate();
  font_ = f;
  Fit();
  Invalidate();
}

// The font-attribute setters change a copy and go through SetFont, so an unchanged value repaints
// nothing.
void Label::SetFontSize(double pt) {
  plat::Font f = font_;
  f.size = pt;
  SetFont(f);
}

void Label::SetFontBold(bool b) {
  plat::Font f = font_;
  f.bold = b;
  SetFont(f);
}

void Label::SetFontName(const std::string& n) {
  plat::Font f = font_;
  f.name = n;
  SetFont(f);
}

void Label::SetAlignment(int a) {
  if (a == alignment_) return;
  alignment_ = a;
  Invalidate();
}

// Switching on sizes the label at once. Switching off keeps the last fitted size.
void Label::SetAutoSize(bool a) {
  autoSize_ = a;
  Fit();
}

void Label::SetWordWrap(bool w) {
  if (w == wordWrap_) return;
  wordWrap_ = w;
  Invalidate();
}

// The width comes from the caption's text width and the height from one line of the font, both
// converted to the parent's units. Left and top stay.
void Label::Fit() {
  if (!autoSize_) return;
  double upp = ParentUnitsPerPixel(Parent());
  double w = Plat().TextWidthPx(font_.name, font_.size, font_.bold, caption_);
  double h = Plat().TextHeightPx(font_.name, font_.size, font_.bold);
  Control::Move(Left(), Top(), w * upp, h * upp);
}

std::unique_ptr<Control> Label::CloneAs(int) const {
  auto c = std::make_unique<Label>(OwnerForm(), Parent(), Name());
  CopyDesignTo(*c);
  c->caption_ = caption_;
  c->foreColor_ = foreColor_;
  c->backColor_ = backColor_;
  c->backStyle_ = backStyle_;
  c->font_ = font_;
  c->alignment_ = alignment_;
  c->autoSize_ = autoSize_;
  c->wordWrap_ = wordWrap_;
  return c;
}

// ---------------------------------------------------------------- TextControl

void TextControl::SetForeColor(Colour c) {
  // These setters have no unchanged test: every call reports to the view.
  foreColor_ = c;
  NotifyNative();
}

void TextControl::SetBackColor(Colour c) {
  backColor_ = c;
  NotifyNative();
}

void TextControl::SetFont(const plat::Font& f) {
  font_ = f;
  NotifyNative();
}

void TextControl::CopyTextStyleTo(TextControl& c) const {
  c.foreColor_ = foreColor_;
  c.backColor_ = backColor_;
  c.font_ = font_;
}

// ---------------------------------------------------------------- ListBox

ListBox::ListBox(Form& form, Container* parent, std::string name)
    : TextControl(ControlKind::ListBox, form, parent, std::move(name)) {}

// A negative index appends. An index equal to ListCount also lands at the end. A selection at or
// after the insert point moves up one, so it still marks the same item.
void ListBox::AddItem(const std::string& text, int index) {
  if (index < 0) {
    items_.push_back(text);
  } else {
    if (index > ListCount()) throw RuntimeFailure("invalid argument: list index");
    items_.insert(items_.begin() + index, text);
    if (listIndex_ >= index) ++listIndex_;
  }
  NotifyNative();
}

// Removing the selected item clears the selection to -1, and removing an earlier item shifts it
// down one. TopIndex is clamped to the last item, or to 0 when the list becomes empty.
void ListBox::RemoveItem(int index) {
  if (index < 0 || index >= ListCount()) throw RuntimeFailure("invalid argument: list index");
  items_.erase(items_.begin() + index);
  if (listIndex_ == index) {
    listIndex_ = -1;
  } else if (listIndex_ > index) {
    --listIndex_;
  }
  topIndex_ = std::min(topIndex_, std::max(0, ListCount() - 1));
  NotifyNative();
}

void ListBox::Clear() {
  items_.clear();
  listIndex_ = -1;
  topIndex_ = 0;
  NotifyNative();
}

const std::string& ListBox::List(int index) const {
  if (index < 0 || index >= ListCount()) {
    static const std::string empty;
    return empty;  // an index outside the list reads as an empty text, not a failure
  }
  return items_[static_cast<std::size_t>(index)];
}

void ListBox::SetList(int index, const std::string& text) {
  if (index < 0 || index >= ListCount()) throw RuntimeFailure("invalid argument: list index");
  items_[static_cast<std::size_t>(index)] = text;
  NotifyNative();
}

// -1 clears the selection. A real change raises Click, while setting the same index raises
// nothing.
void ListBox::SetListIndex(int i) {
  if (i < -1 || i >= ListCount()) throw RuntimeFailure("invalid property value: ListIndex");
  if (i == listIndex_) return;
  listIndex_ = i;
  NotifyNative();
  RaiseClick();
}

// A filled list accepts 0..ListCount-1; an empty one accepts any non-negative value.
void ListBox::SetTopIndex(int i) {
  if (i < 0 || (i >= ListCount() && ListCount() > 0)) {
    throw RuntimeFailure("invalid property value: TopIndex");
  }
  topIndex_ = i;
  NotifyNative();
}

void ListBox::RaiseScroll() {
  OwnerForm().Dispatch([&] {
    if (OnScroll) OnScroll();
  });
}

// keyCode is passed by reference, so a handler can change it for the caller.
void ListBox::RaiseKeyDown(int& keyCode, int shift) {
  OwnerForm().Dispatch([&] {
    if (OnKeyDown) OnKeyDown(keyCode, shift);
  });
}

// Input from the view: an out-of-range or unchanged index is ignored instead of failing, and
// unlike SetListIndex it does not call NotifyNative.
void ListBox::UserSelect(int index) {
  if (index < -1 || index >= ListCount() || index == listIndex_) return;
  listIndex_ = index;
  RaiseClick();
}

// A negative or unchanged top is ignored; a new one raises Scroll without calling NotifyNative.
void ListBox::UserScroll(int topIndex) {
  if (topIndex == topIndex_ || topIndex < 0) return;
  topIndex_ = topIndex;
  RaiseScroll();
}

std::unique_ptr<Control> ListBox::CloneAs(int) const {
  auto c = std::make_unique<ListBox>(OwnerForm(), Parent(), Name());
  CopyDesignTo(*c);
  CopyTextStyleTo(*c);
  return c;
}

// ---------------------------------------------------------------- TextBox

TextBox::TextBox(Form& form, Container* parent, std::string name)
    : TextControl(ControlKind::TextBox, form, parent, std::move(name)) {}

void TextBox::SetText(const std::string& t) {
  if (t == text_) return;
  text_ = t;
  // The caret is clamped to the new length in characters, not bytes, and any selection is dropped.
  selStart_ = std::min<int>(selStart_, static_cast<int>(CharLength()));
  selLength_ = 0;
  NotifyNative();
  OwnerForm().Dispatch([&] {
    if (OnChange) OnChange();
  });
}

void TextBox::SetSelStart(int s) {
  if (s < 0) throw RuntimeFailure("invalid property value: SelStart");
  selStart_ = std::min<int>(s, static_cast<int>(CharLength()));
  selLength_ = 0;
  NotifyNative();
}

void TextBox::SetSelLength(int n) {
  if (n < 0) throw RuntimeFailure("invalid property value: SelLength");
  // The selection is clamped to end at the text's end: with 5 characters and SelStart 3, SelLength
  // 10 becomes 2.
  selLength_ = std::min<int>(n, static_cast<int>(CharLength()) - selStart_);
  NotifyNative();
}

void TextBox::SetMaxLength(int n) {
  maxLength_ = std::max(0, n);
  NotifyNative();
}

void TextBox::SetLocked(bool l) {
  locked_ = l;
  NotifyNative();
}

// The box itself must be visible and enabled, or the call fails.
void TextBox::SetFocus() {
  if (!Visible() || !Enabled()) throw RuntimeFailure("invalid procedure call: SetFocus");
  OwnerForm().SetFocusedControl(this);
}

bool TextBox::HasFocus() const {
  return OwnerForm().FocusedControl() == this;
}

void TextBox::RaiseKeyDown(int& keyCode, int shift) {
  OwnerForm().Dispatch([&] {
    if (OnKeyDown) OnKeyDown(keyCode, shift);
  });
}

void TextBox::RaiseKeyPress(int& keyAscii) {
  OwnerForm().Dispatch([&] {
    if (OnKeyPress) OnKeyPress(keyAscii);
  });
}

void TextBox::RaiseGotFocus() {
  OwnerForm().Dispatch([&] {
    if (OnGotFocus) OnGotFocus();
  });
}

void TextBox::RaiseLostFocus() {
  OwnerForm().Dispatch([&] {
    if (OnLostFocus) OnLostFocus();
  });
}

// Edits from the view: the caret is taken as given and the selection cleared. Change is raised
// only if the text differs, and nothing is reported back.
void TextBox::UserEdited(const std::string& text, int selStart) {
  selStart_ = selStart;
  selLength_ = 0;
  if (text == text_) return;
  text_ = text;
  OwnerForm().Dispatch([&] {
    if (OnChange) OnChange();
  });
}

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "中a" is 4 bytes and 2
// characters.
std::size_t TextBox::CharLength() const {
  std::size_t n = 0;
  for (unsigned char ch : text_) {
    if ((ch & 0xC0) != 0x80) ++n;
  }
  return n;
}

std::unique_ptr<Control> TextBox::CloneAs(int) const {
  auto c = std::make_unique<TextBox>(OwnerForm(), Parent(), Name());
  CopyDesignTo(*c);
  c->maxLength_ = maxLength_;
  c->locked_ = locked_;
  CopyTextStyleTo(*c);
  return c;
}

// ---------------------------------------------------------------- WebBrowser

WebBrowser::WebBrowser(Form& form, Container* parent, std::string name)
    : Control(ControlKind::WebBrowser, form, parent, std::move(name)) {}

// The URL is stored and reported before the platform navigates.
void WebBrowser::Navigate(const std::string& url) {
  url_ = url;
  NotifyNative();
  Plat().Navigate(*this, url);
}

void WebBrowser::RaiseDocumentComplete(const std::string& url) {
  OwnerForm().Dispatch([&] {
    if (OnDocumentComplete) OnDocumentComplete(url);
  });
}

void WebBrowser::RaiseNavigateError(const std::string& url, int status) {
  OwnerForm().Dispatch([&] {
    if (OnNavigateError) OnNavigateError(url, status);
  });
}

std::unique_ptr<Control> WebBrowser::CloneAs(int) const {
  auto c = std::make_unique<WebBrowser>(OwnerForm(), Parent(), Name());
  CopyDesignTo(*c);
  return c;
}

// ---------------------------------------------------------------- Container

Container::Container(ControlKind kind, Form& form, Container* parent, std::string name)
    : Control(kind, form, parent, std::move(name)) {}

void Container::SetScaleMode(ScaleMode m) {
  scaleMode_ = m;
  Invalidate();
}

// The client width is the pixel width less the border on both sides, never below 0, in this
// container's own scale units.
double Container::ScaleWidth() const {
  double px = AbsoluteRectPx().w - 2 * BorderPx();
  return std::max(0.0, px) * UnitsPerPixel(scaleMode_);
}

double Container::ScaleHeight() const {
  double px = AbsoluteRectPx().h - 2 * BorderPx();
  return std::max(0.0, px) * UnitsPerPixel(scaleMode_);
}

// A new picture also drops every PaintPicture recorded so far.
void Container::SetPicture(Picture p) {
  picture_ = std::move(p);
  paintOps_.clear();
  Invalidate();
}

void Container::SetBackColor(Colour c) {
  if (c == backColor_) return;
  backColor_ = c;
  Invalidate();
}

void Container::SetBorderStyle(int b) {
  borderStyle_ = b;
  Invalidate();
}

// Drawing is retained: each call appends one operation to the list that Cls and SetPicture clear.
// A null picture fails.
void Container::PaintPicture(const Picture& p, double dx, double dy, double dw, double dh,
                             double sx, double sy, double sw, double sh) {
  if (!p) throw RuntimeFailure("invalid picture");
  paintOps_.push_back({p, dx, dy, dw, dh, sx, sy, sw, sh});
  Invalidate();
}

void Container::Cls() {
  paintOps_.clear();
  Invalidate();
}

double Container::ClientOriginXPx() const {
  return AbsoluteRectPx().x + BorderPx();
}
double Container::ClientOriginYPx() const {
  return AbsoluteRectPx().y + BorderPx();
}

// Coordinates are pixels in this container's client area. Children are tried from the last in
// Children() back, so windowed ones come before lightweight ones. Hidden or disabled children are
// passed over. A picture box is searched with coordinates made relative to its client area, and a
// point on no child hits the container.
Control* Container::HitTest(double xPx, double yPx) {
  double upp = UnitsPerPixel(scaleMode_);
  const std::vector<Control*>& children = Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    Control* c = *it;
    if (!c->Visible() || !c->Enabled()) continue;
    RectPx r{c->Left() / upp, c->Top() / upp, c->Width() / upp, c->Height() / upp};
    if (!r.Contains(xPx, yPx)) continue;
    if (c->Kind() == ControlKind::PictureBox) {
      auto* box = static_cast<Container*>(c);
      double b = box->BorderPx();
      return box->HitTest(xPx - r.x - b, yPx - r.y - b);
    }
    return c;
  }
  return this;
}

// Rebuilt only after a change: lightweight controls first, then windowed ones, each layer back to
// front, so windowed controls stack above lightweight ones.
const std::vector<Control*>& Container::Children() const {
  if (childrenStale_) {
    children_.assign(lightweight_.begin(), lightweight_.end());
    children_.insert(children_.end(), windowed_.begin(), windowed_.end());
    childrenStale_ = false;
  }
  return children_;
}

void Container::AddChild(Control* c) {
  // New controls go in front of their layer.
  std::list<Control*>& layer = LayerOf(c);
  // stackPos_ keeps the control's list iterator, so removal and restacking need no search.
  c->stackPos_ = layer.insert(layer.end(), c);
  childrenStale_ = true;
}

void Container::RemoveChild(Control* c) {
  LayerOf(c).erase(c->stackPos_);
  childrenStale_ = true;
}

bool Container::Restack(Control* c, int position) {
  std::list<Control*>& layer = LayerOf(c);
  // The front is the last place in the layer and the back is the first.
  const bool inPlace =
      position == 0 ? std::next(c->stackPos_) == layer.end() : c->stackPos_ == layer.begin();
  if (inPlace) return false;
  // splice keeps c's place in the list valid.
  layer.splice(position == 0 ? layer.end() : layer.begin(), layer, c->stackPos_);
  childrenStale_ = true;
  return true;
}

// ---------------------------------------------------------------- PictureBox

PictureBox::PictureBox(Form& form, Container* parent, std::string name)
    : Container(ControlKind::PictureBox, form, parent, std::move(name)) {}

std::unique_ptr<Control> PictureBox::CloneAs(int) const {
  auto c = std::make_unique<PictureBox>(OwnerForm(), Parent(), Name());
  CopyDesignTo(*c);
  c->SetScaleMode(GetScaleMode());
  c->SetPicture(GetPicture());
  c->SetBackColor(BackColor());
  c->SetBorderStyle(BorderStyle());
  return c;
}

// ---------------------------------------------------------------- ControlArrayBase

bool ControlArrayBase::Exists(int index) const {
  // Slots can be empty after Unload, so a lookup checks for a null member as well as the range.
  return index >= 0 && index < static_cast<int>(members_.size()) &&
         members_[static_cast<std::size_t>(index)] != nullptr;
}

// The lowest loaded index, or 0 when no member is loaded (UBound then gives -1).
int ControlArrayBase::LBound() const {
  for (int i = 0; i < static_cast<int>(members_.size()); ++i) {
    if (Exists(i)) return i;
  }
  return 0;
}

int ControlArrayBase::UBound() const {
  for (int i = static_cast<int>(members_.size()) - 1; i >= 0; --i) {
    if (Exists(i)) return i;
  }
  return -1;
}

int ControlArrayBase::Count() const {
  return static_cast<int>(
      std::count_if(members_.begin(), members_.end(), [](Control* c) { return c != nullptr; }));
}

Control& ControlArrayBase::Member(int index) const {
  if (!Exists(index)) {
    throw RuntimeFailure("control array element " + name_ + "(" + std::to_string(index) +
                         ") doesn't exist");
  }
  return *members_[static_cast<std::size_t>(index)];
}

void ControlArrayBase::Adopt(Control* c, int index) {
  if (index >= static_cast<int>(members_.size())) {
    // Empty slots fill the gap: Load(5) on a one-member array leaves slots 1..4 null.
    members_.resize(static_cast<std::size_t>(index) + 1, nullptr);
  }
  members_[static_cast<std::size_t>(index)] = c;
  c->index_ = index;
  c->array_ = this;
}

void ControlArrayBase::Load(int index) {
  // Each new member is cloned from member 0, the design-time control, into that control's parent,
  // and starts hidden.
  if (index < 0 || index > 32767) throw RuntimeFailure("invalid control array index");
  if (Exists(index)) {
    throw RuntimeFailure("object already loaded: " + name_ + "(" + std::to_string(index) + ")");
  }
  Control& design = Member(0);
  std::unique_ptr<Control> copy = design.CloneAs(index);
  Control* raw = copy.get();
  // The form takes ownership of the copy; the array keeps only the raw pointer.
  form_.Adopt(std::move(copy), design.Parent());
  Adopt(raw, index);
}

void ControlArrayBase::Unload(int index) {
  // Member fails first for a missing index. Member 0 cannot be unloaded. The slot and the array
  // link are cleared before the control goes to the form's Bury.
  Control& c = Member(index);
  if (index == 0) throw RuntimeFailure("can't unload controls created at design time");
  members_[static_cast<std::size_t>(index)] = nullptr;
  c.array_ = nullptr;
  form_.Bury(&c);
}

}  // namespace plat
