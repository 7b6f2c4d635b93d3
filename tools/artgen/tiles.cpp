// Tile pictures. Every face is drawn once in an upright face box and mapped into each
// view's face area, turned toward the seat that owns the tile; the body around it (ivory
// face layer, green back layer, outline) is drawn per view so that the tiles look solid.
#include "tiles.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QTransform>
#include <array>
#include <cmath>

#include "painting.h"
#include "services/picture_catalog.h"

namespace artgen {
namespace {

// The upright face box every face is designed in.
constexpr double kFaceW = 44;
constexpr double kFaceH = 52;

const QColor kNavy(22, 36, 92);
const QColor kRed(200, 22, 28);
const QColor kGreen(10, 120, 52);
const QColor kBlue(28, 76, 168);
const QColor kOutline(40, 38, 34);
const QColor kIvoryLight(255, 252, 242);
const QColor kIvoryDark(238, 226, 196);
const QColor kSideLight(226, 210, 170);
const QColor kSideDark(196, 176, 128);
const QColor kBackLight(62, 160, 100);
const QColor kBackDark(22, 96, 56);

enum class FaceKind { Honour, Bamboo, Characters, Dots, Flower, BlankBonus };
struct Face {
  FaceKind kind;
  int rank;
};

// ---- faces, in the face box

void Glyph(QPainter& p, const QString& text, const QRectF& box, const QColor& colour, double bold) {
  DrawWord(p, text, box, {colour, Qt::transparent, 0, bold, false});
}

void Dot(QPainter& p, QPointF c, double r, const QColor& colour) {
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawEllipse(c, r, r);
  p.setBrush(kIvoryLight);
  p.drawEllipse(c, r * 0.68, r * 0.68);
  p.setBrush(colour);
  p.drawEllipse(c, r * 0.5, r * 0.5);
  p.setBrush(QColor(255, 255, 255, 170));
  p.drawEllipse(c + QPointF(-r * 0.16, -r * 0.16), r * 0.16, r * 0.16);
}

void BigDot(QPainter& p) {
  QPointF c(kFaceW / 2, kFaceH / 2);
  p.setPen(Qt::NoPen);
  const std::array<std::pair<double, QColor>, 6> rings = {{{19, kGreen},
                                                           {16.5, kIvoryLight},
                                                           {14.5, kBlue},
                                                           {10, kIvoryLight},
                                                           {8, kRed},
                                                           {3, kIvoryLight}}};
  for (const auto& [r, colour] : rings) {
    p.setBrush(colour);
    p.drawEllipse(c, r, r);
  }
  // Petals on the blue ring make it read as the ornate single dot.
  p.setBrush(kIvoryLight);
  for (int i = 0; i < 8; ++i) {
    double a = i * M_PI / 4;
    p.drawEllipse(c + QPointF(std::cos(a) * 12.3, std::sin(a) * 12.3), 1.4, 1.4);
  }
}

void Dots(QPainter& p, int n) {
  struct D {
    double x, y, r;
    QColor c;
  };
  std::vector<D> d;
  switch (n) {
    case 1:
      BigDot(p);
      return;
    case 2:
      d = {{22, 14, 9.5, kGreen}, {22, 38, 9.5, kBlue}};
      break;
    case 3:
      d = {{10, 10, 8, kBlue}, {22, 26, 8, kRed}, {34, 42, 8, kGreen}};
      break;
    case 4:
      d = {
          {12, 14, 8.5, kBlue}, {32, 14, 8.5, kGreen}, {12, 38, 8.5, kGreen}, {32, 38, 8.5, kBlue}};
      break;
    case 5:
      d = {{10.5, 11, 7.5, kBlue},
           {33.5, 11, 7.5, kGreen},
           {22, 26, 7.5, kRed},
           {10.5, 41, 7.5, kGreen},
           {33.5, 41, 7.5, kBlue}};
      break;
    case 6:
      d = {{12.5, 9, 7, kGreen}, {31.5, 9, 7, kGreen}, {12.5, 28, 7, kRed},
           {31.5, 28, 7, kRed},  {12.5, 44, 7, kRed},  {31.5, 44, 7, kRed}};
      break;
    case 7:
      d = {{9, 7, 5.8, kGreen}, {22, 13, 5.8, kGreen}, {35, 19, 5.8, kGreen}, {13, 32, 6.3, kRed},
           {31, 32, 6.3, kRed}, {13, 45, 6.3, kRed},   {31, 45, 6.3, kRed}};
      break;
    case 8:
      for (int i = 0; i < 8; ++i)
        d.push_back({i % 2 ? 31.5 : 12.5, 7.5 + 12.3 * (i / 2), 5.9, kBlue});
      break;
    default:
      for (int i = 0; i < 9; ++i) {
        const std::array<QColor, 3> rows = {kBlue, kRed, kGreen};
        d.push_back({8.5 + 13.5 * (i % 3), 9.0 + 17 * (i / 3), 6.4, rows[i / 3]});
      }
  }
  for (const auto& x : d)
    Dot(p, {x.x, x.y}, x.r, x.c);
}

// One bamboo stick centred on c, `len` long, turned by `angle` degrees.
void Stick(QPainter& p, QPointF c, double len, const QColor& colour, double angle = 0) {
  p.save();
  p.translate(c);
  p.rotate(angle);
  double w = 5.6;
  QRectF r(-w / 2, -len / 2, w, len);
  QLinearGradient g(r.topLeft(), r.topRight());
  g.setColorAt(0, colour.darker(130));
  g.setColorAt(0.4, colour.lighter(135));
  g.setColorAt(1, colour.darker(150));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawRoundedRect(r, w / 2, w / 2);
  // Nodes at the ends and the middle make a stick read as bamboo rather than a bar.
  p.setPen(QPen(colour.darker(200), 1.1));
  for (double y : {-len / 2 + 2.2, 0.0, len / 2 - 2.2})
    p.drawLine(QPointF(-w / 2, y), QPointF(w / 2, y));
  p.restore();
}

void Bird(QPainter& p) {
  p.save();
  p.setPen(Qt::NoPen);
  // Tail feathers fanned behind the body.
  for (int i = 0; i < 5; ++i) {
    p.save();
    p.translate(17, 32);
    p.rotate(150 + i * 18);
    QPainterPath feather;
    feather.moveTo(0, 0);
    feather.cubicTo(5, -3, 14, -3, 18, 0);
    feather.cubicTo(14, 3, 5, 3, 0, 0);
    p.setBrush(i % 2 ? kBlue : kGreen);
    p.drawPath(feather);
    p.setBrush(kRed);
    p.drawEllipse(QPointF(15, 0), 2.2, 2.2);
    p.restore();
  }
  // Body and wing.
  p.setBrush(kGreen);
  p.drawEllipse(QRectF(15, 22, 20, 15));
  p.setBrush(kBlue);
  QPainterPath wing;
  wing.moveTo(19, 27);
  wing.cubicTo(24, 23, 31, 25, 33, 30);
  wing.cubicTo(28, 33, 22, 33, 19, 27);
  p.drawPath(wing);
  // Neck and head.
  p.setBrush(kGreen);
  QPainterPath neck;
  neck.moveTo(29, 26);
  neck.cubicTo(31, 20, 30, 15, 31, 11);
  neck.lineTo(36, 12);
  neck.cubicTo(35, 18, 36, 23, 34, 29);
  p.drawPath(neck);
  p.setBrush(kRed);
  p.drawEllipse(QPointF(33.5, 10), 4.2, 4.2);
  // Crest, beak, eye.
  p.setBrush(kRed);
  p.drawEllipse(QPointF(32, 4.5), 1.3, 1.3);
  p.drawEllipse(QPointF(34.5, 4), 1.3, 1.3);
  p.setBrush(QColor(230, 160, 20));
  QPainterPath beak;
  beak.moveTo(37, 9);
  beak.lineTo(42, 11);
  beak.lineTo(37, 12);
  p.drawPath(beak);
  p.setBrush(kIvoryLight);
  p.drawEllipse(QPointF(34.5, 9.2), 1.4, 1.4);
  p.setBrush(Qt::black);
  p.drawEllipse(QPointF(34.8, 9.2), 0.7, 0.7);
  // Legs standing on a short bamboo perch.
  p.setPen(QPen(QColor(150, 80, 20), 1.4));
  p.drawLine(QPointF(24, 36), QPointF(23, 43));
  p.drawLine(QPointF(28, 36), QPointF(29, 43));
  p.restore();
  Stick(p, {24, 45.5}, 30, kGreen, 90);
}

void Bamboo(QPainter& p, int n) {
  struct S {
    double x, y, len;
    QColor c;
    double angle;
  };
  std::vector<S> s;
  switch (n) {
    case 1:
      Bird(p);
      return;
    case 2:
      s = {{22, 14, 21, kGreen, 0}, {22, 38, 21, kBlue, 0}};
      break;
    case 3:
      s = {{22, 14, 21, kBlue, 0}, {12, 38, 21, kGreen, 0}, {32, 38, 21, kGreen, 0}};
      break;
    case 4:
      s = {{13, 14, 21, kBlue, 0},
           {31, 14, 21, kGreen, 0},
           {13, 38, 21, kGreen, 0},
           {31, 38, 21, kBlue, 0}};
      break;
    case 5:
      s = {{10, 13, 19, kGreen, 0},
           {34, 13, 19, kBlue, 0},
           {22, 26, 19, kRed, 0},
           {10, 39, 19, kBlue, 0},
           {34, 39, 19, kGreen, 0}};
      break;
    case 6:
      for (int i = 0; i < 6; ++i)
        s.push_back({9 + 13.0 * (i % 3), i < 3 ? 14.0 : 38.0, 21, kGreen, 0});
      break;
    case 7:
      s.push_back({22, 8.5, 14, kRed, 0});
      for (int i = 0; i < 6; ++i)
        s.push_back({9 + 13.0 * (i % 3), i < 3 ? 26.0 : 43.5, 15, kGreen, 0});
      break;
    case 8:
      // An M over a W: the outer sticks upright, the inner ones leaning together.
      s = {{7, 14, 21, kGreen, 0},   {17, 14, 21, kGreen, 22}, {27, 14, 21, kGreen, -22},
           {37, 14, 21, kGreen, 0},  {7, 38, 21, kGreen, 0},   {17, 38, 21, kGreen, -22},
           {27, 38, 21, kGreen, 22}, {37, 38, 21, kGreen, 0}};
      break;
    default:
      for (int i = 0; i < 9; ++i) {
        s.push_back(
            {9 + 13.0 * (i % 3), 9.5 + 16.5 * (i / 3), 14.5, i % 3 == 1 ? kRed : kGreen, 0});
      }
  }
  for (const auto& x : s)
    Stick(p, {x.x, x.y}, x.len, x.c, x.angle);
}

void Characters(QPainter& p, int n) {
  static const std::array<const char*, 9> kNumeral = {"一", "二", "三", "四", "五",
                                                      "六", "七", "八", "九"};
  // A clear gap between numeral and 万 keeps them apart when the tile is small. The numeral
  // stands clear of the top fifth of a standing tile, which the chow option above covers
  // when several are offered: at the face's top edge its first stroke was hidden there, and
  // 二 and 三 read as 一 and 二.
  Glyph(p, QString::fromUtf8(kNumeral[n - 1]), QRectF(8, 5, 28, 16.5), kNavy, 1.5);
  Glyph(p, QStringLiteral("万"), QRectF(5, 27.5, 34, 23.5), kRed, 1.6);
}

void Honour(QPainter& p, int rank) {
  static const std::array<const char*, 6> kWord = {"东", "南", "西", "北", "中", "发"};
  if (rank == 7) {
    // The white dragon: an empty face inside a blue frame.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kBlue, 3.2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawRect(QRectF(6, 5, 32, 42));
    p.setPen(QPen(kBlue, 1.2));
    p.drawRect(QRectF(11, 10, 22, 32));
    return;
  }
  QColor colour = rank == 5 ? kRed : rank == 6 ? kGreen : kNavy;
  Glyph(p, QString::fromUtf8(kWord[rank - 1]), QRectF(2, 3, 40, 46), colour, 2.2);
}

void Flower(QPainter& p, int rank) {
  static const std::array<const char*, 8> kWord = {"春", "夏", "秋", "冬", "梅", "兰", "竹", "菊"};
  const std::array<QColor, 8> colour = {kGreen,
                                        kRed,
                                        QColor(190, 100, 10),
                                        kBlue,
                                        QColor(200, 30, 90),
                                        QColor(110, 50, 160),
                                        kGreen,
                                        QColor(210, 120, 0)};
  QColor c = colour[rank - 1];
  Glyph(p, QString::fromUtf8(kWord[rank - 1]), QRectF(6, 4, 34, 32), c, 1.8);
  // A blossom and the flower's number under the word.
  p.setPen(Qt::NoPen);
  QPointF centre(14, 43);
  p.setBrush(c.lighter(125));
  for (int i = 0; i < 5; ++i) {
    double a = i * 2 * M_PI / 5 - M_PI / 2;
    p.drawEllipse(centre + QPointF(std::cos(a) * 3.6, std::sin(a) * 3.6), 3, 3);
  }
  p.setBrush(QColor(240, 200, 40));
  p.drawEllipse(centre, 2, 2);
  Glyph(p, QString::number(rank <= 4 ? rank : rank - 4), QRectF(24, 37, 14, 13), c, 0.8);
}

void BlankBonus(QPainter& p) {
  // A plain face marked only by a small gold lozenge, so that it is not mistaken for the
  // framed white dragon.
  QPainterPath diamond;
  diamond.moveTo(22, 15);
  diamond.lineTo(32, 26);
  diamond.lineTo(22, 37);
  diamond.lineTo(12, 26);
  diamond.closeSubpath();
  p.setPen(QPen(QColor(184, 134, 11), 2.4));
  p.setBrush(QColor(250, 220, 120));
  p.drawPath(diamond);
  p.setPen(Qt::NoPen);
  p.setBrush(kRed);
  p.drawEllipse(QPointF(22, 26), 3, 3);
}

void PaintFace(QPainter& p, const Face& f) {
  switch (f.kind) {
    case FaceKind::Honour:
      Honour(p, f.rank);
      break;
    case FaceKind::Bamboo:
      Bamboo(p, f.rank);
      break;
    case FaceKind::Characters:
      Characters(p, f.rank);
      break;
    case FaceKind::Dots:
      Dots(p, f.rank);
      break;
    case FaceKind::Flower:
      Flower(p, f.rank);
      break;
    case FaceKind::BlankBonus:
      BlankBonus(p);
      break;
  }
}

// ---- bodies

QLinearGradient Vertical(const QRectF& r, const QColor& a, const QColor& b) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, a);
  g.setColorAt(1, b);
  return g;
}

void Layer(QPainter& p, const QRectF& r, double radius, const QBrush& brush) {
  p.setPen(QPen(kOutline, 1));
  p.setBrush(brush);
  p.drawRoundedRect(r, radius, radius);
}

QBrush IvoryFace(const QRectF& r) {
  QLinearGradient g(r.topLeft(), r.bottomRight());
  g.setColorAt(0, kIvoryLight);
  g.setColorAt(1, kIvoryDark);
  return g;
}

// Face turned toward its owner: 0 upright, 90 top to the right, 180, -90 top to the left.
void PaintFaceInto(QPainter& p, const QRectF& area, double rotation, const Face& f) {
  p.save();
  p.translate(area.center());
  p.rotate(rotation);
  bool across = std::fabs(std::fmod(rotation, 180.0)) > 1;
  double w = across ? area.height() : area.width();
  double h = across ? area.width() : area.height();
  p.scale(w / kFaceW, h / kFaceH);
  p.translate(-kFaceW / 2, -kFaceH / 2);
  PaintFace(p, f);
  p.restore();
}

double Rotation(int view) {
  static constexpr std::array<double, svc::kTileViews> kRotation = {0, 90, 180, -90, 0};
  return kRotation[view];
}

// Thickness of the visible edge bands (ivory side, green back) per view, in pixels.
struct Bands {
  double side, back, radius, inset;
};
Bands ViewBands(int view) {
  switch (view) {
    case 1:
    case 3:
      return {4.5, 4.5, 5, 3};
    case 2:
      return {3, 3, 3.5, 1.8};
    default:
      return {5, 4.5, 5, 3};
  }
}

// A tile lying face up: face on top, the ivory side and the green back below it.
void LyingFaceUp(QPainter& p, QSizeF s, const Bands& b, double rotation, const Face& f) {
  QRectF all(0.5, 0.5, s.width() - 1, s.height() - 1);
  Layer(p, all, b.radius, Vertical(all, kBackLight, kBackDark));
  QRectF body = all.adjusted(0, 0, 0, -b.back);
  Layer(p, body, b.radius, Vertical(body, kSideLight, kSideDark));
  QRectF face = body.adjusted(0, 0, 0, -b.side);
  Layer(p, face, b.radius, IvoryFace(face));
  PaintFaceInto(p, face.adjusted(b.inset, b.inset, -b.inset, -b.inset), rotation, f);
}

// A tile lying face down: the green back on top, the ivory layer showing at the bottom.
void LyingFaceDown(QPainter& p, QSizeF s, const Bands& b) {
  QRectF all(0.5, 0.5, s.width() - 1, s.height() - 1);
  Layer(p, all, b.radius, Vertical(all, kSideLight, kSideDark));
  QRectF back = all.adjusted(0, 0, 0, -b.side);
  Layer(p, back, b.radius, Vertical(back, kBackDark, kBackDark.darker(130)));
  QRectF top = back.adjusted(0, 0, 0, -b.back);
  Layer(p, top, b.radius, Vertical(top, kBackLight.lighter(110), kBackLight.darker(115)));
  p.setPen(QPen(QColor(255, 255, 255, 60), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(top.adjusted(2.5, 2.5, -2.5, -2.5), b.radius - 1, b.radius - 1);
}

// The own standing tile: a narrow top edge (green behind, ivory in front), then the face.
void StandingFace(QPainter& p, QSizeF s, const Face& f) {
  QRectF all(0.5, 0.5, s.width() - 1, s.height() - 1);
  Layer(p, all, 5, Vertical(all, kBackLight, kBackDark));
  QRectF body = all.adjusted(0, 4, 0, 0);
  Layer(p, body, 5, Vertical(body, kIvoryLight, kSideLight));
  QRectF face = body.adjusted(0, 4, 0, 0);
  Layer(p, face, 5, IvoryFace(face));
  PaintFaceInto(p, face.adjusted(3, 3, -3, -3), 0, f);
}

// A standing tile seen from behind: the ivory face layer far away on top, the green back.
void StandingBack(QPainter& p, QSizeF s) {
  QRectF all(0.5, 0.5, s.width() - 1, s.height() - 1);
  double band = std::max(3.0, s.height() * 0.06);
  Layer(p, all, 4, Vertical(all, kIvoryLight, kSideDark));
  QRectF top = all.adjusted(0, band, 0, 0);
  Layer(p, top, 4, Vertical(top, kBackLight.lighter(120), kBackLight));
  QRectF back = top.adjusted(0, band, 0, 0);
  Layer(p, back, 4, Vertical(back, kBackLight, kBackDark));
  p.setPen(QPen(QColor(255, 255, 255, 50), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(back.adjusted(2.5, 2.5, -2.5, -2.5), 3, 3);
}

// A side seat's standing tile seen edge on: the face layer toward its owner, the back
// toward the middle of the table, the top of the tile lighter than its side.
void StandingEdge(QPainter& p, QSizeF s, bool faceOnLeft) {
  QRectF all(0.5, 0.5, s.width() - 1, s.height() - 1);
  double ivoryW = s.width() * 0.36;
  double topH = s.height() * 0.2;
  p.save();
  QPainterPath clip;
  clip.addRoundedRect(all, 4, 4);
  p.setClipPath(clip);
  QRectF ivory = faceOnLeft ? QRectF(all.left(), all.top(), ivoryW, all.height())
                            : QRectF(all.right() - ivoryW, all.top(), ivoryW, all.height());
  QRectF green = faceOnLeft ? QRectF(ivory.right(), all.top(), all.width() - ivoryW, all.height())
                            : QRectF(all.left(), all.top(), all.width() - ivoryW, all.height());
  p.fillRect(ivory, Vertical(ivory, kIvoryLight, kSideDark));
  p.fillRect(green, Vertical(green, kBackLight, kBackDark));
  // The top face of the tile catches the light.
  p.fillRect(QRectF(all.left(), all.top(), all.width(), topH), QColor(255, 255, 255, 70));
  p.setPen(QPen(QColor(0, 0, 0, 90), 1));
  p.drawLine(QPointF(all.left(), all.top() + topH), QPointF(all.right(), all.top() + topH));
  p.restore();
  p.setPen(QPen(kOutline, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(all, 4, 4);
}

// Draws in design units of `design` size, scaled into the picture: some backs are shown
// at a size whose shape differs from their picture's.
template <typename F>
QImage Render(int view, QSizeF design, F&& draw) {
  int w = svc::TileViewWidth(view);
  int h = svc::TileViewHeight(view);
  QImage img = NewImage(w, h);
  QPainter p(&img);
  Prepare(p);
  p.scale(w / design.width(), h / design.height());
  draw(p);
  return img;
}

QImage DrawFaceTile(int view, const Face& f) {
  QSizeF native(svc::TileViewWidth(view), svc::TileViewHeight(view));
  return Render(view, native, [&](QPainter& p) {
    if (view == 4) {
      StandingFace(p, native, f);
    } else {
      LyingFaceUp(p, native, ViewBands(view), Rotation(view), f);
    }
  });
}

}  // namespace

QImage DrawTile(int view, int entry) {
  QSizeF native(svc::TileViewWidth(view), svc::TileViewHeight(view));
  if (entry == 7) {
    // Standing backs are drawn for the size the table shows them at.
    if (view == 1 || view == 3) {
      QSizeF design(35, 66);
      return Render(view, design, [&](QPainter& p) { StandingEdge(p, design, view == 1); });
    }
    QSizeF design = view == 2 ? QSizeF(36, 50) : view == 0 ? QSizeF(48, 78) : native;
    return Render(view, design, [&](QPainter& p) { StandingBack(p, design); });
  }
  if (entry == 8) {
    return Render(view, native, [&](QPainter& p) { LyingFaceDown(p, native, ViewBands(view)); });
  }
  static constexpr std::array<FaceKind, 4> kSuit = {FaceKind::Honour, FaceKind::Bamboo,
                                                    FaceKind::Characters, FaceKind::Dots};
  return DrawFaceTile(view, {kSuit[entry / 9], entry % 9 + 1});
}

QImage DrawBonusTile(int view, int rank) {
  return DrawFaceTile(view, {rank == 9 ? FaceKind::BlankBonus : FaceKind::Flower, rank});
}

void PaintHonourFace(QPainter& p, const QRectF& r, int rank) {
  p.save();
  Bands b{r.height() * 0.08, r.height() * 0.07, r.width() * 0.12, r.width() * 0.07};
  p.translate(r.topLeft());
  LyingFaceUp(p, r.size(), b, 0, {FaceKind::Honour, rank});
  p.restore();
}

}  // namespace artgen
