// Painting the retained model.
#include "platform/qt/qt_render.h"

#include <cmath>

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

void PaintImage(const Image& image, QPainter& p, const QRect& dirty) {
  const QtPictureData* pic = QtPicture(image.GetPicture());
  if (!pic) return;
  const QRect r = SnapRect(image.AbsoluteRectPx());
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

void PaintLabel(const Label& label, QPainter& p, const QRect& dirty) {
  const QRect r = SnapRect(label.AbsoluteRectPx());
  if (r.isEmpty() || !r.intersects(dirty)) return;
  if (label.BackStyle() == 1) p.fillRect(r, ToQColor(label.BackColor()));
  if (label.Caption().empty()) return;
  p.setFont(DesignFont(label.GetFont()));
  // A disabled label shows its text greyed, as the original toolkit drew it.
  p.setPen(label.Enabled() ? ToQColor(label.ForeColor()) : QColor(0xAC, 0xA8, 0x99));
  int flags = AlignmentFlags(label.Alignment()) | Qt::AlignTop;
  if (label.WordWrap()) flags |= Qt::TextWordWrap;
  p.drawText(r, flags, QString::fromStdString(label.Caption()));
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

void PaintContainer(const Container& box, QPainter& p, const QRect& dirty) {
  const QRect outer = SnapRect(box.AbsoluteRectPx());
  if (outer.isEmpty() || !outer.intersects(dirty)) return;
  p.save();
  p.setClipRect(outer, Qt::IntersectClip);
  p.fillRect(outer, ToQColor(box.BackColor()));
  if (box.Kind() == ControlKind::PictureBox && box.BorderStyle() != 0) {
    p.setPen(QColor(0x71, 0x6F, 0x64));
    p.drawRect(outer.adjusted(0, 0, -1, -1));
  }
  const double ox = box.ClientOriginXPx();
  const double oy = box.ClientOriginYPx();
  if (const QtPictureData* pic = QtPicture(box.GetPicture())) {
    // The original toolkit drew a container's picture at its natural size from the top
    // left, never stretched.
    const QPoint at(static_cast<int>(std::lround(ox)), static_cast<int>(std::lround(oy)));
    DrawNatural(p, *pic, at, pic->Image().size());
  }
  PaintOps(box, p, ox, oy);
  for (const Control* c : box.Children()) {
    if (!c->Visible()) continue;
    switch (c->Kind()) {
      case ControlKind::Image:
        PaintImage(static_cast<const Image&>(*c), p, dirty);
        break;
      case ControlKind::Label:
        PaintLabel(static_cast<const Label&>(*c), p, dirty);
        break;
      case ControlKind::PictureBox:
        PaintContainer(static_cast<const Container&>(*c), p, dirty);
        break;
      default:
        break;  // native widgets paint themselves
    }
  }
  p.restore();
}

}  // namespace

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
  PaintContainer(form, painter, dirty);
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
