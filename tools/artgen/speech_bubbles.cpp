// The phrase bubbles that float beside each seat: an opaque bubble on a key colour that the
// program cuts away, the tail toward the seat, the text area where the phrase sits.
#include <QLinearGradient>
#include <algorithm>

#include "painting.h"
#include "pictures.h"

namespace artgen {
namespace {

// Pixel (0, 0) and everything around the bubble: the colour the window's shape leaves out.
const QColor kKey(255, 0, 255);
// The felt the bubbles stand on: the edge's half-covered pixels are blended with it, so
// the outline looks smooth on the table without a fringe of the key colour.
const QColor kFelt(22, 92, 60);
constexpr int kLeastCover = 64;  // of 255: less is outside the bubble

// How far the tail reaches out of the body: less on the sides, where the phrase box of the
// reduced table comes closest to the tail's edge.
constexpr double kTail = 24;
constexpr double kSideTail = 18;
constexpr double kMargin = 1.5;  // the key colour all around, the last column included

// The outline with its tail toward the seat: 0 down (own seat), 1 left, 2 up, 3 right.
QPainterPath Outline(double w, double h, int seat) {
  QRectF body(kMargin, kMargin, w - 2 * kMargin - 1, h - 2 * kMargin - 1);
  QPainterPath tail;
  switch (seat) {
    case 0:
      body.setBottom(body.bottom() - kTail);
      tail.moveTo(34, body.bottom() - 4);
      tail.quadTo(34, body.bottom() + kTail * 0.5, 20, h - kMargin - 1);
      tail.quadTo(46, body.bottom() + kTail * 0.4, 58, body.bottom() - 4);
      break;
    case 1:
      body.setLeft(body.left() + kSideTail);
      tail.moveTo(body.left() + 4, 36);
      tail.quadTo(body.left() - kSideTail * 0.5, 40, kMargin, 58);
      tail.quadTo(body.left() - kSideTail * 0.4, 50, body.left() + 4, 54);
      break;
    case 2:
      body.setTop(body.top() + kTail);
      tail.moveTo(26, body.top() + 4);
      tail.quadTo(22, body.top() - kTail * 0.5, 12, kMargin);
      tail.quadTo(36, body.top() - kTail * 0.4, 50, body.top() + 4);
      break;
    default:
      body.setRight(body.right() - kSideTail);
      tail.moveTo(body.right() - 4, 36);
      tail.quadTo(body.right() + kSideTail * 0.5, 40, w - kMargin - 1, 58);
      tail.quadTo(body.right() + kSideTail * 0.4, 50, body.right() - 4, 54);
      break;
  }
  tail.closeSubpath();
  QPainterPath path;
  path.addRoundedRect(body, 14, 14);
  return path.united(tail).simplified();
}

}  // namespace

QImage DrawSpeechBubble(int w, int h, int seat) {
  QImage drawn = NewImage(w, h);
  {
    QPainter p(&drawn);
    Prepare(p);
    const QPainterPath outline = Outline(w, h, seat);
    QLinearGradient fill(0, 0, 0, h);
    fill.setColorAt(0, QColor(255, 254, 246));
    fill.setColorAt(1, QColor(252, 238, 204));
    p.setPen(QPen(QColor(150, 84, 26), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(outline);
  }
  const QImage plain = drawn.convertToFormat(QImage::Format_ARGB32);
  QImage out(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    const auto* from = reinterpret_cast<const QRgb*>(plain.constScanLine(y));
    auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const int cover = qAlpha(from[x]);
      if (cover < kLeastCover) {
        to[x] = kKey.rgb();
        continue;
      }
      const double t = cover / 255.0;
      to[x] = Mix(kFelt, QColor::fromRgb(from[x]), t).rgb();
    }
  }
  return out;
}

}  // namespace artgen
