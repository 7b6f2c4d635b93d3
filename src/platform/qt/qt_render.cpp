// Painting the retained model.
#include "platform/qt/qt_render.h"

#include <QTextLayout>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/qt/qt_fonts.h"
#include "platform/qt/qt_picture.h"

namespace plat {

namespace {

// A picture drawn at its natural size with its top-left corner at a point, cut to `limit`.
void DrawNatural(QPainter& p, const QtPictureData& pic, QPoint at, QSize limit) {
  const QImage& img = pic.Image();
  const QRect source(0, 0, std::min(img.width(), limit.width()),
                     std::min(img.height(), limit.height()));
  p.drawImage(at, img, source);
}

// A child's rectangle in the form's pixels from its container's client origin, as
// Control::AbsoluteRectPx gives it, without walking up to the form for every child.
RectPx ChildRect(const Control& c, double originX, double originY, double upp) {
  return {originX + c.Left() / upp, originY + c.Top() / upp, c.Width() / upp, c.Height() / upp};
}

void PaintImage(const Image& image, const RectPx& rect, QPainter& p, const QRect& dirty) {
  const QtPictureData* pic = QtPicture(image.GetPicture());
  if (!pic) return;
  const QRect r = SnapRect(rect);
  if (r.isEmpty() || !r.intersects(dirty)) return;
  if (!image.Stretch() || r.size() == QSize(pic->Width(), pic->Height())) {
    DrawNatural(p, *pic, r.topLeft(), r.size());
  } else {
    // A copy scaled once to the whole-pixel size is a plain copy on every later repaint,
    // and area averaging keeps the tiles' edges crisp.
    p.drawImage(r.topLeft(), pic->Scaled(r.size()));
  }
}

int AlignmentFlags(int alignment) {
  switch (alignment) {
    case 1:
      return Qt::AlignRight;
    case 2:
      return Qt::AlignHCenter;
    default:
      return Qt::AlignLeft;
  }
}

// A line of a label's text shaped and laid out once, drawn where QPainter::drawText would
// draw it in the label's rectangle: drawText lays the text out again on every repaint, a
// sixth of the program's time while a hand is played.
struct LaidOutLine {
  QTextLayout layout;
  QPointF offset;  // from the rectangle's top left
};

// Laid-out lines by text, font, width and alignment. Emptied when full: captions change
// (scores, names, countdowns), and a hand shows a few hundred.
class LaidOutLines {
 public:
  const LaidOutLine& Get(const QString& text, const QFont& font, const Font& design, int width,
                         int alignment) {
    Key key{text, design, width, alignment};
    auto it = lines_.find(key);
    if (it != lines_.end()) return *it->second;
    if (lines_.size() >= kMaxLines) lines_.clear();
    auto line = std::make_unique<LaidOutLine>();
    LayOut(*line, text, font, width, alignment);
    return *lines_.emplace(std::move(key), std::move(line)).first->second;
  }

 private:
  static constexpr std::size_t kMaxLines = 512;

  struct Key {
    QString text;
    Font font;
    int width;
    int alignment;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return qHashMulti(0, k.text, k.font.size, k.font.bold, k.width, k.alignment) ^
             std::hash<std::string>()(k.font.name);
    }
  };

  // As drawText lays out one line that is not wrapped: aligned left inside a line too wide
  // to wrap, trailing spaces included, then placed by its advance.
  static void LayOut(LaidOutLine& out, const QString& text, const QFont& font, int width,
                     int alignment) {
    QTextOption option;
    option.setAlignment(Qt::AlignLeft);
    option.setFlags(option.flags() | QTextOption::IncludeTrailingSpaces);
    out.layout.setText(text);
    out.layout.setFont(font);
    out.layout.setTextOption(option);
    out.layout.setCacheEnabled(true);
    out.layout.beginLayout();
    QTextLine line = out.layout.createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    out.layout.endLayout();
    const qreal advance = line.horizontalAdvance();
    qreal x = 0;
    if (alignment & Qt::AlignRight) {
      x = width - advance;
    } else if (alignment & Qt::AlignHCenter) {
      x = (width - advance) / 2;
    }
    out.offset = QPointF(x, 0);
  }

  std::unordered_map<Key, std::unique_ptr<LaidOutLine>, KeyHash> lines_;
};

// What drawText would lay out in more than one line, or with a tab, and a right-aligned
// text's leading spaces (drawText places such a line by their width too).
bool NeedsDrawText(const Label& label, const QString& text, int alignment) {
  if (label.WordWrap()) return true;
  for (const QChar c : text) {
    if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator ||
        c == QChar::ParagraphSeparator)
      return true;
  }
  return (alignment & Qt::AlignRight) && text.front().isSpace();
}

void PaintLabel(const Label& label, const RectPx& rect, QPainter& p, const QRect& dirty) {
  const QRect r = SnapRect(rect);
  if (r.isEmpty() || !r.intersects(dirty)) return;
  if (label.BackStyle() == 1) p.fillRect(r, ToQColor(label.BackColor()));
  if (label.Caption().empty()) return;
  p.setFont(DesignFont(label.GetFont()));
  // A disabled label shows its text greyed, in the system colour of disabled text.
  p.setPen(label.Enabled() ? ToQColor(label.ForeColor()) : QColor(0xAC, 0xA8, 0x99));
  const int alignment = AlignmentFlags(label.Alignment());
  const QString text = QString::fromStdString(label.Caption());
  if (NeedsDrawText(label, text, alignment)) {
    int flags = alignment | Qt::AlignTop;
    if (label.WordWrap()) flags |= Qt::TextWordWrap;
    p.drawText(r, flags, text);
    return;
  }
  // Never destroyed: its layouts hold Qt's fonts, which are not to be released after the
  // application has gone.
  static LaidOutLines* const laidOut = new LaidOutLines;
  // The painter's font, as drawText takes it: resolved for the device painted on.
  const LaidOutLine& line = laidOut->Get(text, p.font(), label.GetFont(), r.width(), alignment);
  // drawText cuts its text to the rectangle.
  p.save();
  p.setClipRect(r, Qt::IntersectClip);
  line.layout.lineAt(0).draw(&p, QPointF(r.x(), r.y()) + line.offset);
  p.restore();
}

void PaintOps(const Container& box, QPainter& p, double originX, double originY) {
  const double upp = UnitsPerPixel(box.GetScaleMode());
  for (const PaintOp& op : box.PaintOps()) {
    const QtPictureData* pic = QtPicture(op.picture);
    if (!pic) continue;
    const QRect target =
        SnapRect({originX + op.dx / upp, originY + op.dy / upp, op.dw / upp, op.dh / upp});
    const QRect source = SnapRect({op.sx / upp, op.sy / upp, op.sw / upp, op.sh / upp}) &
                         QRect(0, 0, pic->Width(), pic->Height());
    if (target.isEmpty() || source.isEmpty()) continue;
    if (source.size() == target.size()) {
      p.drawImage(target.topLeft(), pic->Image(), source);
    } else {
      // Stretched on every repaint, a piece cost a smooth scaling each time, which Qt spreads
      // over its pool threads; a copy scaled once is a plain copy afterwards.
      p.drawImage(target.topLeft(), pic->ScaledPiece(source, target.size()));
    }
  }
}

// The topmost visible picture box among the children that covers all of `shown`: it fills
// its background, so that nothing drawn before it there would show. Children().size() when
// there is none.
std::size_t CoveringChild(const std::vector<Control*>& children, const QRect& shown, double ox,
                          double oy, double upp) {
  for (std::size_t i = children.size(); i-- > 0;) {
    const Control& c = *children[i];
    if (c.Visible() && c.Kind() == ControlKind::PictureBox &&
        SnapRect(ChildRect(c, ox, oy, upp)).contains(shown))
      return i;
  }
  return children.size();
}

void PaintContainer(const Container& box, const RectPx& rect, QPainter& p, const QRect& dirty) {
  const QRect outer = SnapRect(rect);
  if (outer.isEmpty() || !outer.intersects(dirty)) return;
  const double ox = rect.x + box.BorderPx();
  const double oy = rect.y + box.BorderPx();
  const double upp = UnitsPerPixel(box.GetScaleMode());
  const std::vector<Control*>& children = box.Children();
  // What a child box or the box's own opaque picture covers is not painted first: the
  // window's background under the table's canvas, the canvas's colour under its felt.
  const QRect shown = outer & dirty;
  std::size_t first = CoveringChild(children, shown, ox, oy, upp);
  p.save();
  p.setClipRect(outer, Qt::IntersectClip);
  if (first == children.size()) {
    first = 0;
    const QtPictureData* pic = QtPicture(box.GetPicture());
    // A container's picture is drawn at its natural size from the top left, never
    // stretched to the container.
    const QPoint at(static_cast<int>(std::lround(ox)), static_cast<int>(std::lround(oy)));
    const bool opaqueCover = pic && pic->Image().format() == QImage::Format_RGB32 &&
                             QRect(at, pic->Image().size()).contains(shown);
    if (!opaqueCover) {
      p.fillRect(outer, ToQColor(box.BackColor()));
      if (box.Kind() == ControlKind::PictureBox && box.BorderStyle() != 0) {
        p.setPen(QColor(0x71, 0x6F, 0x64));
        p.drawRect(outer.adjusted(0, 0, -1, -1));
      }
    }
    if (pic) DrawNatural(p, *pic, at, pic->Image().size());
    PaintOps(box, p, ox, oy);
  }
  for (std::size_t i = first; i < children.size(); ++i) {
    const Control* c = children[i];
    if (!c->Visible()) continue;
    switch (c->Kind()) {
      case ControlKind::Image:
        PaintImage(static_cast<const Image&>(*c), ChildRect(*c, ox, oy, upp), p, dirty);
        break;
      case ControlKind::Label:
        PaintLabel(static_cast<const Label&>(*c), ChildRect(*c, ox, oy, upp), p, dirty);
        break;
      case ControlKind::PictureBox:
        PaintContainer(static_cast<const Container&>(*c), ChildRect(*c, ox, oy, upp), p, dirty);
        break;
      default:
        break;  // native widgets paint themselves
    }
  }
  p.restore();
}

}  // namespace

void GatherArea(std::vector<QRect>& areas, QRect area) {
  if (area.isEmpty()) return;
  auto size = [](const QRect& r) { return static_cast<long long>(r.width()) * r.height(); };
  // A merged area may reach others it did not reach before: look again from the start.
  for (std::size_t i = 0; i < areas.size();) {
    const QRect both = areas[i].united(area);
    if (2 * size(both) <= 3 * (size(areas[i]) + size(area))) {
      area = both;
      areas[i] = areas.back();
      areas.pop_back();
      i = 0;
    } else {
      ++i;
    }
  }
  areas.push_back(area);
}

QRect SnapRect(const RectPx& r) {
  const int left = static_cast<int>(std::lround(r.x));
  const int top = static_cast<int>(std::lround(r.y));
  const int right = static_cast<int>(std::lround(r.x + r.w));
  const int bottom = static_cast<int>(std::lround(r.y + r.h));
  return QRect(left, top, right - left, bottom - top);
}

void PaintForm(const Form& form, QPainter& painter, const QRect& dirty) {
  // No smooth pixmap transform: nothing is drawn scaled (stretched pictures and pieces come
  // from copies scaled once), and with it the painter blends even unscaled pictures the
  // slow way, in Qt's pool threads when they are tall.
  painter.setRenderHint(QPainter::TextAntialiasing);
  PaintContainer(form, form.AbsoluteRectPx(), painter, dirty);
}

void RenderForm(const Form& form, QImage& target) {
  const QRect area = SnapRect(form.AbsoluteRectPx());
  if (target.size() != area.size() || target.format() != QImage::Format_ARGB32_Premultiplied) {
    target = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
  }
  QPainter painter(&target);
  PaintForm(form, painter, area);
}

}  // namespace plat
