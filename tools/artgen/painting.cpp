// Drawing helpers shared by every picture family.
#include "painting.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPathStroker>
#include <algorithm>

namespace artgen {
namespace {

// Outlines are built at this pixel size and then scaled to each target box, so changing it changes
// the precision of the curves but not the size of any picture.
constexpr int kPathPixelSize = 200;

// Hinting is off so that the outlines scale evenly, and font merging is off so that characters the
// family lacks are not filled in from another font.
QFont PathFont() {
  QFont f(kFontFamily);
  f.setPixelSize(kPathPixelSize);
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setStyleStrategy(QFont::NoFontMerging);
  return f;
}

// The ink of a character that fills its square, repeated for a word of n characters.
QRectF FullSquareBox(int chars) {
  // These statics are computed once, on the first call. The ink of 国 stands for a full-square
  // character. For 3 characters the width is 2 advances plus one square width; 0 characters count
  // as 1.
  static const QRectF square = TextPath(QStringLiteral("国")).boundingRect();
  static const double advance = QFontMetricsF(PathFont()).horizontalAdvance(QStringLiteral("国"));
  return QRectF(square.left(), square.top(), advance * (std::max(chars, 1) - 1) + square.width(),
                square.height());
}

// Scales about the centres, so `from`'s centre lands on `to`'s centre. With keepAspect the smaller
// factor wins: a 100x50 box mapped into 20x20 gets 0.2 both ways and becomes a centred 20x10 box.
QTransform MapBox(const QRectF& from, const QRectF& to, bool keepAspect) {
  double sx = to.width() / from.width();
  double sy = to.height() / from.height();
  if (keepAspect) sx = sy = std::min(sx, sy);
  QTransform t;
  t.translate(to.center().x(), to.center().y());
  t.scale(sx, sy);
  t.translate(-from.center().x(), -from.center().y());
  return t;
}

// The outline pen is 2*outlineWidth + bold wide and is drawn first, and the fill is drawn over it.
// With outlineWidth 2 and bold 1, the outline reaches 2.5 px past the glyph edge and the fill
// stroke reaches 0.5 px, so 2 px of outline stay visible.
void Paint(QPainter& p, const QPainterPath& path, const TextLook& look) {
  p.save();
  if (look.outlineWidth > 0 && look.outline.alpha() > 0) {
    p.setPen(QPen(look.outline, 2 * look.outlineWidth + look.bold, Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.setBrush(look.outline);
    p.drawPath(path);
  }
  // Bold thickens the glyphs by stroking them in the fill colour, half of `bold` on each side of
  // the edge.
  if (look.bold > 0) {
    p.setPen(QPen(look.fill, look.bold, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  } else {
    p.setPen(Qt::NoPen);
  }
  p.setBrush(look.fill);
  p.drawPath(path);
  p.restore();
}

}  // namespace

bool FontAvailable() {
  // The family name must match an installed family exactly.
  return QFontDatabase::families().contains(QString::fromUtf8(kFontFamily));
}

QImage NewImage(int w, int h) {
  // Pictures are painted premultiplied; SavePng in main.cpp converts them to straight alpha before
  // writing.
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  return img;
}

void Prepare(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
}

QPainterPath TextPath(const QString& text) {
  QPainterPath path;
  path.addText(QPointF(0, 0), PathFont(), text);
  return path;
}

void DrawWord(QPainter& p, const QString& text, const QRectF& box, const TextLook& look) {
  QPainterPath path = TextPath(text);
  // The reference width grows with the character count alone, so every character of the word is
  // scaled the same whatever its own ink covers.
  QRectF ref = FullSquareBox(static_cast<int>(text.size()));
  double sx = box.width() / ref.width();
  double sy = box.height() / ref.height();
  if (look.keepAspect) sx = sy = std::min(sx, sy);
  // The word's own ink is centred across, the square's extent down, so that flat
  // characters such as 一 stay on the middle line.
  double dx = box.center().x() - sx * path.boundingRect().center().x();
  double dy = box.center().y() - sy * ref.center().y();
  Paint(p, QTransform(sx, 0, 0, sy, dx, dy).map(path), look);
}

void DrawInk(QPainter& p, const QString& text, const QRectF& box, const TextLook& look) {
  QPainterPath path = TextPath(text);
  Paint(p, MapBox(path.boundingRect(), box, look.keepAspect).map(path), look);
}

// The constructor turns a zero seed into 1, and these shifts never turn a nonzero state into zero.
std::uint32_t Random::Next() {
  // xorshift32: tiny, fast and the same everywhere.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

QColor Mix(const QColor& a, const QColor& b, double t) {
  // Adding 0.5 before truncating rounds to nearest: halfway between 0 and 255 gives 128. t=0 gives
  // a and t=1 gives b.
  auto lerp = [t](int x, int y) { return static_cast<int>(x + (y - x) * t + 0.5); };
  return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                lerp(a.alpha(), b.alpha()));
}

void DrawPlate(QPainter& p, const QRectF& r, double radius, const QColor& top, const QColor& bottom,
               const QColor& outline) {
  p.save();
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  p.setPen(QPen(outline, 1));
  p.setBrush(g);
  p.drawRoundedRect(r, radius, radius);
  // A thin light rim just inside the top edge gives the plate some relief.
  QRectF rim = r.adjusted(1.5, 1.5, -1.5, -r.height() * 0.5);
  QLinearGradient shine(rim.topLeft(), rim.bottomLeft());
  shine.setColorAt(0, QColor(255, 255, 255, 110));
  shine.setColorAt(1, QColor(255, 255, 255, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(shine);
  p.drawRoundedRect(rim, std::max(0.0, radius - 1.5), std::max(0.0, radius - 1.5));
  p.restore();
}

ButtonStyle NormalButton() {
  return {QColor(58, 128, 120), QColor(18, 70, 66), QColor(12, 40, 38), QColor(255, 248, 225),
          QColor(10, 40, 36)};
}

ButtonStyle HighlightButton() {
  return {QColor(255, 200, 90), QColor(214, 112, 20), QColor(110, 50, 8), QColor(255, 255, 255),
          QColor(120, 46, 0)};
}

ButtonStyle PlainButton() {
  return {QColor(238, 226, 196), QColor(200, 180, 140), QColor(110, 86, 50), QColor(90, 50, 20),
          QColor(255, 250, 235)};
}

QImage TextButton(int w, int h, const QString& text, const ButtonStyle& style) {
  QImage img = NewImage(w, h);
  QPainter p(&img);
  Prepare(p);
  // The half-pixel offset puts the 1 px outline on pixel centres so that it stays crisp.
  QRectF r(0.5, 0.5, w - 1.0, h - 1.0);
  DrawPlate(p, r, h * 0.3, style.top, style.bottom, style.outline);
  double padY = h * 0.2;
  double padX = w * 0.12;
  QRectF box = r.adjusted(padX, padY, -padX, -padY);
  // The fields follow TextLook's order: fill, outline, outlineWidth, bold, keepAspect. At h=48 the
  // outline is 2 px and the bold 1.2 px.
  DrawWord(p, text, box, {style.text, style.textOutline, std::max(1.0, h / 24.0), h / 40.0, true});
  return img;
}

}  // namespace artgen
