// The treasure chests of our sample props plug-in: a closed chest and an opened one full of
// coins, drawn for 64 x 64 and readable at 50 x 50.
#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>

#include "painting.h"
#include "pictures.h"

namespace artgen {
namespace {

const QColor kWoodLight(176, 104, 52);
const QColor kWoodDark(102, 52, 22);
const QColor kWoodInside(58, 28, 12);
const QColor kGoldLight(255, 226, 120);
const QColor kGold(224, 168, 40);
const QColor kGoldDark(138, 90, 14);
const QColor kOutline(48, 22, 8);

QLinearGradient Vertical(const QRectF& r, const QColor& top, const QColor& bottom) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  return g;
}

// A gold band across a part of the chest, with a light edge on top.
void Band(QPainter& p, const QRectF& r) {
  p.setPen(QPen(kGoldDark, 1));
  p.setBrush(Vertical(r, kGoldLight, kGold));
  p.drawRect(r);
}

// The chest's body: planks, the gold bands at its corners and along its rim.
void Body(QPainter& p, const QRectF& body) {
  p.setPen(QPen(kOutline, 1.5));
  p.setBrush(Vertical(body, kWoodLight, kWoodDark));
  p.drawRoundedRect(body, 2, 2);
  p.setPen(QPen(kWoodDark.darker(120), 1));
  for (double y = body.top() + body.height() / 3; y < body.bottom() - 2; y += body.height() / 3)
    p.drawLine(QPointF(body.left() + 2, y), QPointF(body.right() - 2, y));
  Band(p, QRectF(body.left(), body.top(), body.width(), 4));
  Band(p, QRectF(body.left() + 5, body.top(), 5, body.height()));
  Band(p, QRectF(body.right() - 10, body.top(), 5, body.height()));
}

void Lock(QPainter& p, const QPointF& centre) {
  const QRectF plate(centre.x() - 5.5, centre.y() - 6, 11, 12);
  p.setPen(QPen(kGoldDark, 1));
  p.setBrush(Vertical(plate, kGoldLight, kGold));
  p.drawRoundedRect(plate, 2, 2);
  p.setPen(Qt::NoPen);
  p.setBrush(kOutline);
  p.drawEllipse(QPointF(centre.x(), centre.y() - 1), 1.8, 1.8);
  p.drawRect(QRectF(centre.x() - 0.8, centre.y() - 0.5, 1.6, 4));
}

void Coin(QPainter& p, const QPointF& c, double r) {
  QRadialGradient g(c - QPointF(r / 3, r / 3), r * 1.4);
  g.setColorAt(0, kGoldLight.lighter(110));
  g.setColorAt(1, kGold);
  p.setPen(QPen(kGoldDark, 1));
  p.setBrush(g);
  p.drawEllipse(c, r, r * 0.8);
}

void Sparkle(QPainter& p, const QPointF& c, double r) {
  QPainterPath star;
  star.moveTo(c.x(), c.y() - r);
  star.quadTo(c, QPointF(c.x() + r, c.y()));
  star.quadTo(c, QPointF(c.x(), c.y() + r));
  star.quadTo(c, QPointF(c.x() - r, c.y()));
  star.quadTo(c, QPointF(c.x(), c.y() - r));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 252, 220));
  p.drawPath(star);
}

}  // namespace

QImage DrawChest(int w, int h, bool open) {
  QImage img = NewImage(w, h);
  QPainter p(&img);
  Prepare(p);
  p.scale(w / 64.0, h / 64.0);
  const QRectF body(6, 32, 52, 26);
  if (!open) {
    // The lid: a rounded top over the body, its own bands lined up with the body's.
    QPainterPath lid;
    lid.moveTo(6, 34);
    lid.lineTo(6, 22);
    lid.cubicTo(6, 10, 58, 10, 58, 22);
    lid.lineTo(58, 34);
    lid.closeSubpath();
    Body(p, body);
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(Vertical(QRectF(6, 12, 52, 22), kWoodLight.lighter(112), kWoodDark));
    p.drawPath(lid);
    p.save();
    p.setClipPath(lid);
    Band(p, QRectF(11, 8, 5, 26));
    Band(p, QRectF(48, 8, 5, 26));
    Band(p, QRectF(6, 30, 52, 4));
    p.restore();
    p.setPen(QPen(kOutline, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(lid);
    Lock(p, QPointF(32, 34));
    return img;
  }
  // Open: the lid thrown back, showing its dark inside, and a heap of coins with a glow.
  QPainterPath lid;
  lid.moveTo(8, 28);
  lid.lineTo(12, 6);
  lid.lineTo(52, 6);
  lid.lineTo(56, 28);
  lid.closeSubpath();
  p.setPen(QPen(kOutline, 1.5));
  p.setBrush(Vertical(QRectF(8, 6, 48, 22), kWoodDark, kWoodInside));
  p.drawPath(lid);
  Band(p, QRectF(14, 7, 4, 20));
  Band(p, QRectF(46, 7, 4, 20));
  QRadialGradient glow(QPointF(32, 30), 26);
  glow.setColorAt(0, QColor(255, 240, 150, 230));
  glow.setColorAt(1, QColor(255, 220, 90, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawEllipse(QPointF(32, 30), 28, 20);
  p.setPen(QPen(kOutline, 1.2));
  p.setBrush(kWoodInside);
  p.drawRect(QRectF(7, 28, 50, 6));
  const QPointF coins[] = {{16, 30}, {24, 27}, {32, 25}, {40, 27}, {48, 30},
                           {20, 32}, {28, 30}, {36, 30}, {44, 32}, {32, 21}};
  for (const QPointF& c : coins)
    Coin(p, c, 4.2);
  Body(p, body);
  Lock(p, QPointF(32, 40));
  Sparkle(p, QPointF(22, 16), 4);
  Sparkle(p, QPointF(43, 14), 3);
  Sparkle(p, QPointF(33, 11), 2.5);
  return img;
}

}  // namespace artgen
