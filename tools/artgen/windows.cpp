// Window pictures: the table felt, the frame skin and its buttons, dialog backgrounds and
// the small table ornaments (clock, ready mark, wild-tile frame, caption strip, cursor).
#include <QLinearGradient>
#include <QRadialGradient>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "painting.h"
#include "pictures.h"
#include "tiles.h"

namespace artgen {
namespace {

QString Utf8(const char* s) {
  return QString::fromUtf8(s);
}

const QColor kFrameTop(34, 86, 78);
const QColor kFrameBottom(14, 48, 44);
const QColor kGold(214, 176, 90);
const QColor kBeige(248, 236, 208);
const QColor kBeigeDark(226, 206, 166);
const QColor kBrown(110, 70, 30);

// Every pixel is written in the loop below, so the image needs no fill before it.
QImage Felt(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32);
  Random rnd(0x7A6E3Du);
  // Weave: a fine grain of random speckles plus faint diagonal threads.
  const double cx = w / 2.0, cy = h / 2.0;
  const double maxD = std::sqrt(cx * cx + cy * cy);
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) {
      // d runs from 0 at the centre to 1 in the corners. The light falls off as 1 - 0.32 * d², so
      // the corners sit at 0.68 of the full colour.
      double d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / maxD;
      double light = 1.0 - 0.32 * d * d;
      // The grain adds up to ±0.035 at random. Each pixel where (x + y) is a multiple of 4 gains
      // 0.015, and these pixels form the diagonal threads.
      double grain = (rnd.Unit() - 0.5) * 0.07 + (((x + y) % 4 == 0) ? 0.015 : 0.0);
      double f = std::clamp(light + grain, 0.0, 1.2);
      // The base green (26, 110, 70) is scaled by f. The centre comes out near (26, 110, 70) and a
      // corner near (17, 74, 47).
      line[x] = qRgb(std::clamp(static_cast<int>(26 * f), 0, 255),
                     std::clamp(static_cast<int>(110 * f), 0, 255),
                     std::clamp(static_cast<int>(70 * f), 0, 255));
    }
  }
  QPainter p(&img);
  Prepare(p);
  // A darker rail around the felt with a thin light edge on its inside.
  const double rail = svc::FeltRailPx(w);
  QPainterPath border;
  border.addRect(QRectF(0, 0, w, h));
  QPainterPath inner;
  inner.addRoundedRect(QRectF(rail, rail, w - 2 * rail, h - 2 * rail), rail, rail);
  // Subtracting the rounded inner rectangle from the full rectangle leaves only the rail band to
  // paint.
  border = border.subtracted(inner);
  QLinearGradient g(0, 0, 0, h);
  g.setColorAt(0, QColor(10, 44, 30));
  g.setColorAt(1, QColor(6, 30, 20));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawPath(border);
  p.setPen(QPen(QColor(120, 180, 120, 70), 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(rail, rail, w - 2 * rail, h - 2 * rail), rail, rail);
  // A faint ring in the middle where the discards gather.
  p.setPen(QPen(QColor(255, 255, 255, 10), w / 300.0));
  p.drawEllipse(QPointF(cx, cy), w * 0.16, h * 0.2);
  return img;
}

QImage Skin(int w, int h) {
  // Pieces: columns x 0-8, 8-16, 38-46; rows y 0-20 caption, 20-212 sides, 212-220
  // bottom. Edges are stretched, so the caption only changes down and the sides only across.
  QImage img = NewImage(w, h);
  QPainter p(&img);
  const int col = 8, cap = 20, bottom = 8;
  QLinearGradient caption(0, 0, 0, cap);
  caption.setColorAt(0, kFrameTop.lighter(130));
  caption.setColorAt(0.5, kFrameTop);
  caption.setColorAt(1, kFrameBottom);
  p.fillRect(QRect(0, 0, w, cap), caption);
  p.fillRect(QRect(0, 0, w, 1), kGold);
  p.fillRect(QRect(0, cap - 1, w, 1), QColor(6, 24, 22));
  // Each side column gets a horizontal gradient with the light edge outermost. It has a gold line
  // down its outer edge to the image bottom and a dark line on its inner edge that stops above the
  // foot.
  auto side = [&](int x0, bool left) {
    QLinearGradient g(x0, 0, x0 + col, 0);
    g.setColorAt(left ? 0 : 1, kFrameTop);
    g.setColorAt(left ? 1 : 0, kFrameBottom);
    p.fillRect(QRect(x0, cap, col, h - cap - bottom), g);
    p.fillRect(QRect(left ? x0 : x0 + col - 1, cap, 1, h - cap), kGold);
    p.fillRect(QRect(left ? x0 + col - 1 : x0, cap, 1, h - cap - bottom), QColor(6, 24, 22));
  };
  side(0, true);
  side(w - col, false);
  // The centre area takes the flat bottom colour.
  p.fillRect(QRect(col, cap, w - 2 * col, h - cap - bottom), kFrameBottom);
  QLinearGradient foot(0, h - bottom, 0, h);
  foot.setColorAt(0, kFrameTop);
  foot.setColorAt(1, kFrameBottom);
  p.fillRect(QRect(0, h - bottom, w, bottom), foot);
  // The dark line on the foot runs between the two side columns, continuing their inner lines
  // along the bottom.
  p.fillRect(QRect(col - 1, h - bottom, w - 2 * col + 2, 1), QColor(6, 24, 22));
  p.fillRect(QRect(0, h - 1, w, 1), kGold);
  // The gold outline down both sides is drawn last, so it lies over the caption and the foot.
  p.fillRect(QRect(0, 0, 1, h), kGold);
  p.fillRect(QRect(w - 1, 0, 1, h), kGold);
  return img;
}

QImage CaptionButton(int w, int h, bool close, int state) {
  QImage img = NewImage(w, h);
  QPainter p(&img);
  Prepare(p);
  QColor top, bottom;
  // State 0 uses frame colours whatever the button is. State 1 is the brighter red or teal pair.
  // Any other state takes the darker pair.
  if (state == 0) {
    top = kFrameTop.lighter(125);
    bottom = kFrameBottom;
  } else if (close) {
    top = state == 1 ? QColor(240, 90, 70) : QColor(170, 40, 30);
    bottom = state == 1 ? QColor(180, 30, 20) : QColor(110, 20, 10);
  } else {
    top = state == 1 ? QColor(90, 170, 150) : QColor(30, 90, 80);
    bottom = state == 1 ? QColor(40, 110, 96) : QColor(16, 56, 50);
  }
  // Only state 2 moves the plate down a pixel.
  QRectF r(0.5, 0.5 + (state == 2 ? 1 : 0), w - 1, h - 1.5);
  DrawPlate(p, r, 4, top, bottom, QColor(6, 24, 22));
  p.setPen(QPen(QColor(255, 250, 230), 2, Qt::SolidLine, Qt::RoundCap));
  QPointF c = r.center();
  if (close) {
    p.drawLine(c + QPointF(-4, -4), c + QPointF(4, 4));
    p.drawLine(c + QPointF(-4, 4), c + QPointF(4, -4));
  } else {
    // The minimise mark is a single bar 3 pixels below the centre.
    p.drawLine(c + QPointF(-5, 3), c + QPointF(5, 3));
  }
  return img;
}

QImage Icon(int w, int h) {
  QImage img = NewImage(w, h);
  QPainter p(&img);
  Prepare(p);
  PaintHonourFace(p, QRectF(3, 1, w - 6, h - 2), 5);
  return img;
}

// A dialog background: a title band and a light panel, framed like the main window.
QImage Dialog(int w, int h, const QString& title, int band = 28) {
  QImage img = NewImage(w, h);
  QPainter p(&img);
  Prepare(p);
  QRectF all(0.5, 0.5, w - 1, h - 1);
  p.setPen(QPen(QColor(6, 24, 22), 1));
  p.setBrush(kFrameBottom);
  p.drawRoundedRect(all, 6, 6);
  QRectF head(1.5, 1.5, w - 3, band);
  QLinearGradient g(head.topLeft(), head.bottomLeft());
  g.setColorAt(0, kFrameTop.lighter(130));
  g.setColorAt(1, kFrameTop);
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawRoundedRect(head, 5, 5);
  // The light panel starts 3 pixels under the title band and leaves a 5-pixel frame on the sides.
  QRectF body(5, band + 3, w - 10, h - band - 8);
  QLinearGradient b(body.topLeft(), body.bottomLeft());
  b.setColorAt(0, kBeige);
  b.setColorAt(1, kBeigeDark);
  p.setPen(QPen(kGold, 1.5));
  p.setBrush(b);
  p.drawRoundedRect(body, 4, 4);
  if (!title.isEmpty()) {
    DrawWord(p, title, QRectF(12, 5, w - 24, band - 10),
             {QColor(255, 246, 220), QColor(10, 40, 36), 1, 0.4, true});
  }
  return img;
}

QImage SoundSettings(int w, int h) {
  QImage img = Dialog(w, h, Utf8("音效设置"));
  QPainter p(&img);
  Prepare(p);
  // The four option labels lie at fixed places; the switches are set beside them.
  static const std::array<const char*, 4> kOption = {"背景音乐", "系统声音", "功能声音",
                                                     "方言选择"};
  for (int i = 0; i < 4; ++i) {
    // The plates stand 56 pixels apart starting at 40.5, whatever the height. The last one ends at
    // 242.5, above the rule at 254.5.
    QRectF r(16.5, 40.5 + 56 * i, 90, 34);
    DrawPlate(p, r, 6, QColor(255, 250, 235), QColor(232, 214, 176), QColor(150, 110, 60));
    DrawWord(p, Utf8(kOption[i]), r.adjusted(8, 8, -8, -8),
             {kBrown, Qt::transparent, 0, 0.3, true});
  }
  p.setPen(QPen(QColor(180, 150, 100), 1));
  p.drawLine(QPointF(12, 254.5), QPointF(w - 12, 254.5));
  return img;
}

// The player card: a panel with a faint rule under each of its nine rows.
QImage PlayerCard(int w, int h) {
  QImage img = Dialog(w, h, Utf8("玩家信息"));
  QPainter p(&img);
  Prepare(p);
  p.setPen(QPen(QColor(200, 170, 120), 1, Qt::DotLine));
  // Eight rules at 63.5, 90.5 … 252.5 separate nine rows 27 pixels high.
  for (int k = 1; k < 9; ++k)
    p.drawLine(QPointF(12, 36.5 + 27 * k), QPointF(w - 12, 36.5 + 27 * k));
  p.setPen(QPen(QColor(180, 150, 100), 1));
  // A solid vertical line at x 92.5 splits every row into two columns.
  p.drawLine(QPointF(92.5, 38), QPointF(92.5, h - 12));
  return img;
}

QImage Notice(int w, int h) {
  QImage img = NewImage(w, h);
  QPainter p(&img);
  Prepare(p);
  QRectF all(1, 1, w - 2, h - 2);
  p.setPen(QPen(QColor(200, 60, 20), 2));
  QLinearGradient g(all.topLeft(), all.bottomLeft());
  g.setColorAt(0, kBeige);
  g.setColorAt(1, kBeigeDark);
  p.setBrush(g);
  p.drawRoundedRect(all, 6, 6);
  // The message is written in yellow; it sits on a darker field so that it can be read.
  QRectF field(12, 20, w - 24, 32);
  p.setPen(QPen(QColor(150, 60, 20), 1));
  p.setBrush(QColor(120, 50, 24));
  p.drawRoundedRect(field, 4, 4);
  return img;
}

QImage Clock(int w, int h) {
  QImage img = NewImage(w, h);
  QPainter p(&img);
  Prepare(p);
  // Alarm clock on the left, a dark window on the right for the seconds.
  QRectF field(44.5, 3.5, w - 47, h - 7);
  p.setPen(QPen(QColor(20, 20, 20), 1));
  QLinearGradient g(field.topLeft(), field.bottomLeft());
  g.setColorAt(0, QColor(30, 36, 40));
  g.setColorAt(1, QColor(10, 14, 16));
  p.setBrush(g);
  p.drawRoundedRect(field, 5, 5);
  QPointF c(21, 21);
  // The bells are drawn before the face, so the face covers their lower halves.
  p.setBrush(QColor(200, 40, 30));
  p.drawEllipse(c + QPointF(-11, -13), 5, 5);
  p.drawEllipse(c + QPointF(11, -13), 5, 5);
  QRadialGradient face(c - QPointF(3, 3), 18);
  face.setColorAt(0, QColor(255, 255, 250));
  face.setColorAt(1, QColor(225, 220, 205));
  p.setPen(QPen(QColor(180, 30, 20), 3));
  p.setBrush(face);
  p.drawEllipse(c, 14, 14);
  p.setPen(QPen(QColor(40, 30, 30), 1));
  // Twelve ticks at 30-degree steps, each from radius 10 to 12.
  for (int i = 0; i < 12; ++i) {
    double a = i * M_PI / 6;
    p.drawLine(c + QPointF(std::cos(a) * 10, std::sin(a) * 10),
               c + QPointF(std::cos(a) * 12, std::sin(a) * 12));
  }
  p.setPen(QPen(QColor(30, 30, 30), 2, Qt::SolidLine, Qt::RoundCap));
  // The long hand points straight up 8 pixels. The short hand ends at (6, 2) from the centre.
  p.drawLine(c, c + QPointF(0, -8));
  p.drawLine(c, c + QPointF(6, 2));
  return img;
}

QImage ReadyMark(int w, int h) {
  QImage img = NewImage(w, h);
  QPainter p(&img);
  Prepare(p);
  // The ball centred at y 21 with radius 19 spans rows 2 to 40, just above the ribbon at 43.5.
  QPointF c(w / 2.0, 21);
  QRadialGradient g(c - QPointF(5, 6), 24);
  g.setColorAt(0, QColor(120, 220, 110));
  g.setColorAt(1, QColor(20, 120, 40));
  p.setPen(QPen(QColor(10, 60, 20), 1.2));
  p.setBrush(g);
  p.drawEllipse(c, 19, 19);
  p.setPen(QPen(Qt::white, 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QPainterPath tick;
  tick.moveTo(c + QPointF(-9, 0));
  tick.lineTo(c + QPointF(-2, 8));
  tick.lineTo(c + QPointF(10, -8));
  p.setBrush(Qt::NoBrush);
  p.drawPath(tick);
  QRectF ribbon(2.5, 43.5, w - 5, 16);
  DrawPlate(p, ribbon, 4, QColor(240, 80, 60), QColor(170, 20, 10), QColor(90, 10, 0));
  DrawWord(p, Utf8("准备"), ribbon.adjusted(4, 2.5, -4, -2.5),
           {Qt::white, Qt::transparent, 0, 0.3, true});
  return img;
}

QImage WildFrame(int w, int h) {
  QImage img = NewImage(w, h);
  QPainter p(&img);
  Prepare(p);
  QRectF all(0.5, 0.5, w - 1, h - 1);
  DrawPlate(p, all, 8, QColor(160, 50, 40), QColor(90, 20, 14), QColor(50, 10, 6));
  p.setPen(QPen(kGold, 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(all.adjusted(3, 3, -3, -3), 6, 6);
  DrawWord(p, Utf8("赖子"), QRectF(12, 14, w - 24, 30),
           {QColor(255, 220, 120), QColor(60, 10, 0), 1.2, 0.8, true});
  // The recess the wild tile is shown in: 36 x 56 at (20, 59).
  QRectF slot(17.5, 56.5, 42, 62);
  p.setPen(QPen(QColor(40, 8, 4), 1));
  p.setBrush(QColor(50, 14, 8));
  p.drawRoundedRect(slot, 4, 4);
  p.setPen(QPen(kGold, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(slot.adjusted(-1.5, -1.5, 1.5, 1.5), 5, 5);
  return img;
}

// The caption strip stands from 632 with the width 394, two pixels past the table's right
// edge: its last columns are left clear, so that the bar ends inside the table at both
// scales and never reaches into the window's frame.
constexpr int kStripClearColumns = 4;

QImage Strip(int w, int h) {
  QImage img = NewImage(w, h);
  QPainter p(&img);
  Prepare(p);
  // Corner radii of half the height make the bar a pill with round ends.
  QRectF r(0.5, 0.5, w - 1 - kStripClearColumns, h - 1);
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, QColor(20, 60, 50, 220));
  g.setColorAt(1, QColor(6, 30, 24, 220));
  p.setPen(QPen(kGold, 1));
  p.setBrush(g);
  p.drawRoundedRect(r, h / 2.0, h / 2.0);
  return img;
}

// The random seat change: a plate whose top band carries the changing caption, and under
// it the four wind tiles with arrows both ways between them, the seats being dealt anew.
QImage SeatChange(int w, int h) {
  QImage img = NewImage(w, h);
  QPainter p(&img);
  Prepare(p);
  QRectF all(0.5, 0.5, w - 1, h - 1);
  QLinearGradient g(all.topLeft(), all.bottomLeft());
  g.setColorAt(0, QColor(24, 70, 60, 240));
  g.setColorAt(1, QColor(8, 34, 28, 240));
  p.setPen(QPen(kGold, 1.5));
  p.setBrush(g);
  p.drawRoundedRect(all, 8, 8);
  // The caption's band: the label stands 6 pixels down, 24 high.
  QRectF band(5, 3, w - 10, 28);
  p.setPen(QPen(QColor(4, 20, 18), 1));
  p.setBrush(QColor(6, 26, 22, 230));
  p.drawRoundedRect(band, 5, 5);
  // The tiles fill the height under the band less 4 pixels, at 0.74 of that height wide.
  const double tileH = h - band.bottom() - 4;
  const double tileW = tileH * 0.74;
  // A 20-pixel margin on each side is kept, and the rest is split into four equal slots. For w
  // 240, step is 50 and the tile centres fall at 45, 95, 145 and 195.
  const double step = (w - 40.0) / 4;
  const double top = band.bottom() + 2;
  p.setPen(QPen(kGold, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  for (int k = 0; k < 4; ++k) {
    const double cx = 20 + step * (k + 0.5);
    PaintHonourFace(p, QRectF(cx - tileW / 2, top, tileW, tileH), k + 1);
    // Only three gaps lie between four tiles, so the last tile gets no arrows.
    if (k == 3) break;
    // Two arrows between this tile and the next, one each way.
    const double x0 = cx + tileW / 2 + 6, x1 = cx + step - tileW / 2 - 6;
    for (int way = 0; way < 2; ++way) {
      const double y = top + tileH * (way == 0 ? 0.35 : 0.65);
      // The upper arrow has its tip at x1 with barbs back to the left, so it points right. The
      // lower one points left from x0.
      const double tip = way == 0 ? x1 : x0;
      const double dir = way == 0 ? -1 : 1;
      p.drawLine(QPointF(x0, y), QPointF(x1, y));
      p.drawLine(QPointF(tip, y), QPointF(tip + dir * 5, y - 4));
      p.drawLine(QPointF(tip, y), QPointF(tip + dir * 5, y + 4));
    }
  }
  return img;
}

QImage SmallWordButton(int w, int h, const char* word) {
  QImage img = NewImage(w, h);
  QPainter p(&img);
  Prepare(p);
  QRectF r(0.5, 0.5, w - 1, h - 1);
  // A radius of half the height rounds both ends fully.
  DrawPlate(p, r, h / 2.0, QColor(250, 220, 140), QColor(200, 150, 50), QColor(100, 60, 10));
  DrawWord(p, Utf8(word), r.adjusted(6, 1.5, -6, -1.5),
           {QColor(80, 30, 0), Qt::transparent, 0, 0, true});
  return img;
}

QImage Badge(int w, int h, const char* word) {
  // An icon plate with a word on the left; the number is written over the right part.
  QImage img = NewImage(w, h);
  QPainter p(&img);
  Prepare(p);
  QRectF r(0.5, 0.5, w - 1, h - 1);
  DrawPlate(p, r, 6, QColor(40, 100, 90), QColor(12, 50, 44), QColor(4, 20, 18));
  // The number field starts at x 51.5. The word box on the left spans x 5 to 47, so the two never
  // overlap.
  QRectF field(51.5, 3.5, w - 55, h - 7);
  p.setPen(QPen(QColor(4, 20, 18), 1));
  p.setBrush(QColor(8, 30, 26));
  p.drawRoundedRect(field, 4, 4);
  DrawWord(p, Utf8(word), QRectF(5, 5, 42, h - 10),
           {kGold.lighter(120), QColor(0, 0, 0), 1, 0.4, true});
  return img;
}

QImage DealerMark(int w, int h) {
  QImage img = NewImage(w, h);
  QPainter p(&img);
  Prepare(p);
  QPointF c(w / 2.0, h / 2.0);
  // One pixel is kept free so the 2-pixel gold pen is not cut off at the image edge.
  double r = std::min(w, h) / 2.0 - 1;
  QRadialGradient g(c - QPointF(r * 0.3, r * 0.3), r * 1.4);
  g.setColorAt(0, QColor(255, 110, 80));
  g.setColorAt(1, QColor(160, 10, 10));
  p.setPen(QPen(kGold, 2));
  p.setBrush(g);
  p.drawEllipse(c, r, r);
  // The glyph box is a square 1.24 radii wide, which keeps the character inside the disc.
  DrawWord(p, Utf8("庄"), QRectF(c.x() - r * 0.62, c.y() - r * 0.62, r * 1.24, r * 1.24),
           {Qt::white, QColor(90, 0, 0), 1, 0.5, true});
  return img;
}

QImage ClaimBubble(int w, int h) {
  // A burst without a tail: one picture serves all three seats.
  QImage img = NewImage(w, h);
  QPainter p(&img);
  Prepare(p);
  QPointF c(w / 2.0, h / 2.0);
  QPainterPath burst;
  const int points = 18;
  // 18 points need 36 vertices, alternating between an inner and an outer radius. The pass at i =
  // 36 returns to the angle of the first vertex and closes the ring.
  for (int i = 0; i <= points * 2; ++i) {
    double a = i * M_PI / points;
    // Odd vertices reach the full half-size less 2 pixels. Even ones pull in to 44% across and 42%
    // down, which makes the spikes.
    double rx = (i % 2 ? 0.5 : 0.44) * (w - 4);
    double ry = (i % 2 ? 0.5 : 0.42) * (h - 4);
    QPointF q = c + QPointF(std::cos(a) * rx, std::sin(a) * ry);
    if (i == 0) {
      burst.moveTo(q);
    } else {
      burst.lineTo(q);
    }
  }
  burst.closeSubpath();
  p.save();
  p.translate(1.5, 2);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 70));
  p.drawPath(burst);
  p.restore();
  QRadialGradient g(c, w / 2.0);
  g.setColorAt(0, QColor(255, 252, 225));
  g.setColorAt(1, QColor(255, 210, 110));
  p.setPen(QPen(QColor(200, 90, 10), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(g);
  p.drawPath(burst);
  return img;
}

QImage HandCursor(int w, int h) {
  QImage img = NewImage(w, h);
  QPainter p(&img);
  Prepare(p);
  // A pointing hand with the fingertip at (11, 1): the cursor's hot spot.
  QPainterPath hand;
  hand.moveTo(9, 3);
  hand.cubicTo(9, 0, 14, 0, 14, 3);
  hand.lineTo(14, 13);
  hand.cubicTo(14, 11, 18, 11, 18, 13.5);
  hand.cubicTo(18, 11.5, 22, 11.5, 22, 14);
  hand.cubicTo(22, 12.5, 26, 12.5, 26, 15);
  hand.lineTo(26, 23);
  hand.cubicTo(26, 27, 23, 30, 19, 30);
  hand.lineTo(14, 30);
  hand.cubicTo(10, 30, 8, 27, 5, 23);
  hand.lineTo(2.5, 18.5);
  hand.cubicTo(1.5, 16, 4.5, 14.5, 6.5, 16.5);
  hand.lineTo(9, 19);
  hand.closeSubpath();
  p.setPen(QPen(Qt::black, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::white);
  p.drawPath(hand);
  p.setPen(QPen(Qt::black, 0.9));
  // Two short lines mark the gaps between the folded fingers.
  p.drawLine(QPointF(18, 14), QPointF(18, 19));
  p.drawLine(QPointF(22, 14.5), QPointF(22, 19));
  return img;
}

}  // namespace

QImage DrawWindowPicture(const svc::WindowPictureSpec& s) {
  const int w = s.width, h = s.height;
  // Each name maps to a painter that takes the size from the spec. The same painter can serve
  // several names, like the two table sizes.
  static const std::map<std::string, std::function<QImage(int, int)>> kDraw = {
      {"table", Felt},
      {"table_small", Felt},
      {"skin", Skin},
      {"icon", Icon},
      {"time", Clock},
      {"ok", ReadyMark},
      {"vexel", WildFrame},
      {"location", Strip},
      {"word1", [](int w, int h) { return SmallWordButton(w, h, "短语"); }},
      {"word2", [](int w, int h) { return SmallWordButton(w, h, "语音"); }},
      {"beishu", [](int w, int h) { return Badge(w, h, "倍数"); }},
      {"wealth", [](int w, int h) { return Badge(w, h, "财富"); }},
      {"host", DealerMark},
      {"speak", ClaimBubble},
      {"vosset", SoundSettings},
      {"notice", Notice},
      {"exit", [](int w, int h) { return Dialog(w, h, QString()); }},
      {"score", [](int w, int h) { return Dialog(w, h, Utf8("战绩板")); }},
      {"record", [](int w, int h) { return Dialog(w, h, Utf8("英雄榜")); }},
      {"card", PlayerCard},
      {"talk", [](int w, int h) { return Dialog(w, h, Utf8("聊天")); }},
      {"huifu", [](int w, int h) { return Dialog(w, h, Utf8("快捷回复")); }},
      {"hand", HandCursor},
      {"shuffle", SeatChange},
  };
  auto it = kDraw.find(s.name);
  // Exact names are tried first, so "speak" reaches ClaimBubble before the "speakbox" prefix test
  // below sees it.
  if (it != kDraw.end()) return it->second(w, h);
  // rfind with position 0 only matches at the start, so these are prefix tests. The name's last
  // character gives the seat or state: "close2" is a close button in state 2.
  if (s.name.rfind("speakbox", 0) == 0) return DrawSpeechBubble(w, h, s.name.back() - '0');
  if (s.name.rfind("close", 0) == 0) return CaptionButton(w, h, true, s.name.back() - '0');
  if (s.name.rfind("min", 0) == 0) return CaptionButton(w, h, false, s.name.back() - '0');
  // An unknown name yields a null image.
  return {};
}

}  // namespace artgen
