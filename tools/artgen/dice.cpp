// Dice: the six faces and the rolling frames (a tumbling cube with motion blur).
#include <QLinearGradient>
#include <QRadialGradient>
#include <QTransform>
#include <array>
#include <cmath>
#include <vector>

#include "painting.h"
#include "pictures.h"

namespace artgen {
namespace {

// Pip positions on a unit face, the usual layouts.
std::vector<QPointF> Pips(int n) {
  const double a = 0.25, m = 0.5, b = 0.75;
  switch (n) {
    case 1:
      return {{m, m}};
    case 2:
      return {{a, a}, {b, b}};
    case 3:
      return {{a, a}, {m, m}, {b, b}};
    case 4:
      return {{a, a}, {b, a}, {a, b}, {b, b}};
    case 5:
      return {{a, a}, {b, a}, {m, m}, {a, b}, {b, b}};
    default:
      return {{a, a}, {b, a}, {a, m}, {b, m}, {a, b}, {b, b}};
  }
}

// One face in a unit square: ivory, rounded, pips red for one and four as on Chinese dice.
void PaintFace(QPainter& p, int n) {
  QRectF r(0, 0, 1, 1);
  QRadialGradient g(QPointF(0.35, 0.3), 0.9);
  g.setColorAt(0, QColor(255, 255, 252));
  g.setColorAt(1, QColor(222, 214, 196));
  p.setPen(QPen(QColor(90, 80, 70), 0.03));
  p.setBrush(g);
  p.drawRoundedRect(r.adjusted(0.015, 0.015, -0.015, -0.015), 0.18, 0.18);
  QColor pip = (n == 1 || n == 4) ? QColor(205, 20, 30) : QColor(25, 25, 40);
  double radius = n == 1 ? 0.17 : 0.095;
  p.setPen(Qt::NoPen);
  for (QPointF c : Pips(n)) {
    QRadialGradient pg(c - QPointF(radius * 0.3, radius * 0.3), radius * 1.4);
    pg.setColorAt(0, pip.lighter(150));
    pg.setColorAt(1, pip.darker(120));
    p.setBrush(pg);
    p.drawEllipse(c, radius, radius);
  }
}

// A cube seen from above and a little from the front, spun by `spin` degrees.
void PaintCube(QPainter& p, QPointF centre, double size, double spin, std::array<int, 3> faces) {
  double s = size * 0.42;
  auto rot = [&](double x, double y) {
    double a = spin * M_PI / 180;
    return QPointF(x * std::cos(a) - y * std::sin(a), x * std::sin(a) + y * std::cos(a));
  };
  // Top face corners (a square turned by the spin, squashed for the view from above).
  std::array<QPointF, 4> top;
  const std::array<QPointF, 4> unit = {QPointF(-1, -1), QPointF(1, -1), QPointF(1, 1),
                                       QPointF(-1, 1)};
  for (int i = 0; i < 4; ++i) {
    QPointF q = rot(unit[i].x() * s * 0.72, unit[i].y() * s * 0.72);
    top[i] = centre + QPointF(q.x(), q.y() * 0.62 - s * 0.32);
  }
  QPointF drop(0, s * 0.95);
  // The two lowest top corners' edges show their side faces.
  int low = 0;
  for (int i = 1; i < 4; ++i) {
    if (top[i].y() > top[low].y()) low = i;
  }
  int left = (low + 3) % 4, right = (low + 1) % 4;
  auto face = [&](QPointF a, QPointF b, QPointF c, QPointF d, int pips, int shade) {
    QPolygonF quad;
    quad << a << b << c << d;
    QTransform t;
    if (!QTransform::squareToQuad(quad, t)) return;
    p.save();
    p.setTransform(t, true);
    PaintFace(p, pips);
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, shade));
    p.drawPolygon(quad);
  };
  face(top[left], top[low], top[low] + drop, top[left] + drop, faces[1], 40);
  face(top[low], top[right], top[right] + drop, top[low] + drop, faces[2], 80);
  face(top[(low + 2) % 4], top[right], top[low], top[left], faces[0], 0);
}

}  // namespace

QImage DrawDie(int size, int pips) {
  QImage img = NewImage(size, size);
  QPainter p(&img);
  Prepare(p);
  double m = std::max(1.0, size / 20.0);
  // A shadow, then the face.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 70));
  p.drawRoundedRect(QRectF(m + 1, m + 1.5, size - 2 * m - 0.5, size - 2 * m - 0.5), size * 0.18,
                    size * 0.18);
  p.translate(m, m);
  p.scale(size - 2 * m - 1, size - 2 * m - 1);
  PaintFace(p, pips);
  return img;
}

QImage DrawRollingDie(int size, int frame) {
  QImage img = NewImage(size, size);
  QPainter p(&img);
  Prepare(p);
  static constexpr std::array<std::array<int, 3>, 10> kFaces = {{{1, 2, 3},
                                                                 {5, 3, 1},
                                                                 {6, 4, 2},
                                                                 {2, 6, 4},
                                                                 {4, 1, 5},
                                                                 {3, 5, 6},
                                                                 {5, 4, 1},
                                                                 {1, 3, 2},
                                                                 {6, 2, 3},
                                                                 {2, 1, 4}}};
  double spin = frame * 37.0 + 10;
  QPointF centre(size / 2.0, size / 2.0 + size * 0.02);
  // Fading copies behind the cube smear it along its spin.
  for (int ghost = 3; ghost >= 1; --ghost) {
    QImage layer = NewImage(size, size);
    QPainter lp(&layer);
    Prepare(lp);
    PaintCube(lp, centre + QPointF(-ghost * size * 0.05, ghost * size * 0.015), size,
              spin - ghost * 14, kFaces[frame]);
    lp.end();
    p.setOpacity(0.16 * (4 - ghost) / 3.0);
    p.drawImage(0, 0, layer);
  }
  p.setOpacity(1);
  PaintCube(p, centre, size, spin, kFaces[frame]);
  return img;
}

}  // namespace artgen
