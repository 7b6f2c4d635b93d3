// Avatars: twenty friendly cartoon faces, ten men (m1..m10) and ten women (w1..w10).
#include <QLinearGradient>
#include <QRadialGradient>
#include <array>
#include <cmath>

#include "painting.h"
#include "pictures.h"

namespace artgen {
namespace {

// Hair styles are drawn in two passes. Long, Bob, Ponytail, Bun and Pigtails put shapes behind the
// head in BackHair, and every style gets a front shape in FrontHair. Short, Spiky, Side, Bald and
// Cap draw only in front.
enum class Hair { Short, Spiky, Side, Bald, Cap, Long, Bob, Ponytail, Bun, Pigtails };

// One face's look. Every colour is used both as given and as lighter or darker shades for
// outlines, gradients and collars. The three flags switch extra shapes on in Features.
struct Person {
  bool female;
  Hair hair;
  QColor hairColour;
  QColor skin;
  QColor shirt;
  QColor background;
  bool glasses;
  bool beard;
  bool closedEyes;  // smiling eyes
};

// DrawAvatar picks an entry by index. Entries 0 to 9 have female false and entries 10 to 19 have
// it true. The hair styles, glasses, beards and smiling eyes are spread over both halves.
const std::array<Person, 20> kPeople = {{
    {false, Hair::Short, QColor(40, 30, 25), QColor(250, 214, 180), QColor(40, 110, 190),
     QColor(170, 210, 240), false, false, false},
    {false, Hair::Spiky, QColor(30, 30, 35), QColor(240, 200, 160), QColor(200, 60, 50),
     QColor(250, 210, 160), false, false, true},
    {false, Hair::Side, QColor(110, 70, 35), QColor(252, 220, 190), QColor(60, 140, 80),
     QColor(200, 235, 190), true, false, false},
    {false, Hair::Bald, QColor(90, 80, 75), QColor(235, 190, 150), QColor(120, 80, 150),
     QColor(225, 205, 240), false, true, true},
    {false, Hair::Cap, QColor(50, 35, 25), QColor(245, 205, 165), QColor(230, 140, 30),
     QColor(250, 235, 170), false, false, false},
    {false, Hair::Short, QColor(150, 150, 155), QColor(240, 205, 175), QColor(90, 90, 100),
     QColor(215, 220, 225), true, true, false},
    {false, Hair::Spiky, QColor(170, 90, 30), QColor(250, 218, 185), QColor(30, 150, 160),
     QColor(180, 235, 230), false, false, false},
    {false, Hair::Side, QColor(25, 25, 30), QColor(215, 165, 120), QColor(180, 40, 80),
     QColor(245, 195, 210), false, false, true},
    {false, Hair::Cap, QColor(20, 20, 20), QColor(250, 215, 180), QColor(40, 60, 120),
     QColor(190, 200, 240), true, false, true},
    {false, Hair::Short, QColor(80, 50, 30), QColor(225, 180, 140), QColor(110, 150, 40),
     QColor(225, 240, 180), false, true, false},
    {true, Hair::Long, QColor(35, 25, 20), QColor(252, 222, 196), QColor(220, 80, 120),
     QColor(250, 205, 220), false, false, false},
    {true, Hair::Bob, QColor(120, 60, 30), QColor(250, 218, 190), QColor(80, 140, 210),
     QColor(190, 220, 250), false, false, true},
    {true, Hair::Ponytail, QColor(30, 25, 25), QColor(245, 208, 175), QColor(90, 170, 90),
     QColor(205, 240, 200), false, false, false},
    {true, Hair::Bun, QColor(60, 40, 30), QColor(252, 225, 200), QColor(170, 70, 170),
     QColor(235, 210, 245), true, false, false},
    {true, Hair::Pigtails, QColor(200, 140, 60), QColor(252, 222, 196), QColor(240, 150, 40),
     QColor(255, 235, 180), false, false, true},
    {true, Hair::Long, QColor(130, 40, 30), QColor(235, 195, 160), QColor(40, 140, 150),
     QColor(190, 235, 235), false, false, true},
    {true, Hair::Bob, QColor(25, 20, 25), QColor(250, 215, 185), QColor(200, 40, 40),
     QColor(250, 200, 190), true, false, false},
    {true, Hair::Ponytail, QColor(150, 100, 50), QColor(225, 180, 140), QColor(60, 80, 160),
     QColor(205, 210, 245), false, false, false},
    {true, Hair::Bun, QColor(170, 170, 175), QColor(245, 210, 185), QColor(130, 100, 70),
     QColor(235, 225, 205), true, false, true},
    {true, Hair::Pigtails, QColor(40, 30, 30), QColor(252, 220, 190), QColor(230, 90, 150),
     QColor(250, 215, 235), false, false, false},
}};

// Face geometry in a 100 x 100 design box, scaled to the picture.
const QPointF kHead(50, 50);
// The head ellipse's half width and half height in design units. Head places the ears on its left
// and right edges, at 50 - 24 = 26 and 50 + 24 = 74, and scales its shading radius from the
// height.
constexpr double kHeadRx = 24;
constexpr double kHeadRy = 27;

// Paints the card behind the face, the rounded rect from 1 to 99 with 12-unit corners. DrawAvatar
// clips the person to this same rect. The gradient centre sits at (50, 35), above the middle, so
// the card is lighter near the top and darker at the rim.
void Background(QPainter& p, const Person& who) {
  QRectF r(1, 1, 98, 98);
  QRadialGradient g(QPointF(50, 35), 70);
  g.setColorAt(0, who.background.lighter(115));
  g.setColorAt(1, who.background.darker(112));
  p.setPen(QPen(who.background.darker(150), 1.2));
  p.setBrush(g);
  p.drawRoundedRect(r, 12, 12);
}

// The shoulders run from the bottom edge at y 100 up to a crown at y 76. The neck is a slightly
// darker skin rect from y 68 to 79. It is drawn after the shirt so that it covers the shoulders'
// top, and Head's ellipse, reaching y 77, later covers its upper part. The collar is a V whose
// point is at (50, 86).
void Body(QPainter& p, const Person& who) {
  QPainterPath shoulders;
  shoulders.moveTo(14, 100);
  shoulders.cubicTo(16, 82, 30, 76, 50, 76);
  shoulders.cubicTo(70, 76, 84, 82, 86, 100);
  shoulders.closeSubpath();
  p.setPen(QPen(who.shirt.darker(150), 1));
  p.setBrush(who.shirt);
  p.drawPath(shoulders);
  p.setBrush(who.skin.darker(108));
  p.setPen(Qt::NoPen);
  p.drawRect(QRectF(43, 68, 14, 11));
  // Collar.
  p.setBrush(who.shirt.lighter(130));
  QPainterPath collar;
  collar.moveTo(40, 77);
  collar.lineTo(50, 86);
  collar.lineTo(60, 77);
  collar.lineTo(56, 76);
  collar.lineTo(50, 81);
  collar.lineTo(44, 76);
  collar.closeSubpath();
  p.drawPath(collar);
}

// Called before Body and Head, so the face and shirt cover most of these shapes and only the hair
// around them shows. Pigtails also get two pink ties at y 45, drawn after the tails so they sit on
// top of them.
void BackHair(QPainter& p, const Person& who) {
  p.setPen(Qt::NoPen);
  p.setBrush(who.hairColour);
  switch (who.hair) {
    case Hair::Long: {
      QPainterPath h;
      h.moveTo(24, 45);
      h.cubicTo(20, 70, 22, 88, 28, 92);
      h.lineTo(72, 92);
      h.cubicTo(78, 88, 80, 70, 76, 45);
      h.closeSubpath();
      p.drawPath(h);
      break;
    }
    case Hair::Bob:
      p.drawRoundedRect(QRectF(22, 30, 56, 46), 16, 16);
      break;
    case Hair::Ponytail: {
      QPainterPath tail;
      tail.moveTo(70, 34);
      tail.cubicTo(88, 36, 90, 58, 82, 70);
      tail.cubicTo(80, 56, 76, 46, 68, 42);
      tail.closeSubpath();
      p.drawPath(tail);
      break;
    }
    case Hair::Bun:
      p.drawEllipse(QPointF(50, 19), 11, 9);
      break;
    case Hair::Pigtails:
      p.drawEllipse(QPointF(22, 58), 8, 13);
      p.drawEllipse(QPointF(78, 58), 8, 13);
      p.setBrush(QColor(230, 60, 90));
      p.drawEllipse(QPointF(24, 45), 4, 3);
      p.drawEllipse(QPointF(76, 45), 4, 3);
      break;
    default:
      break;
  }
}

// The ears are drawn first, so the face ellipse drawn next covers their inner halves. The
// gradient's centre is offset up and left to (44, 42), with radius 27 × 1.3 = 35.1, which lights
// the face's upper left.
void Head(QPainter& p, const Person& who) {
  p.setPen(QPen(who.skin.darker(135), 1));
  p.setBrush(who.skin);
  // Ears.
  p.drawEllipse(QPointF(kHead.x() - kHeadRx, 52), 4.5, 6);
  p.drawEllipse(QPointF(kHead.x() + kHeadRx, 52), 4.5, 6);
  QRadialGradient g(kHead - QPointF(6, 8), kHeadRy * 1.3);
  g.setColorAt(0, who.skin.lighter(106));
  g.setColorAt(1, who.skin.darker(106));
  p.setBrush(g);
  p.drawEllipse(kHead, kHeadRx, kHeadRy);
}

// Builds one path for the style and fills it once at the end in the hair colour. Cap is the
// exception: it paints its crown, brim and button in shades of the shirt colour and returns early,
// so the shared fill is skipped.
void FrontHair(QPainter& p, const Person& who) {
  p.setPen(Qt::NoPen);
  p.setBrush(who.hairColour);
  QPainterPath h;
  switch (who.hair) {
    case Hair::Short:
      h.moveTo(26, 48);
      h.cubicTo(22, 22, 44, 16, 56, 20);
      h.cubicTo(72, 22, 80, 34, 74, 48);
      h.cubicTo(70, 36, 60, 32, 50, 33);
      h.cubicTo(40, 33, 30, 36, 26, 48);
      break;
    case Hair::Spiky:
      h.moveTo(25, 46);
      // Seven spikes, with i from 0 to 6 and x from 27 to 75. Each one dips to a valley at y 30 or
      // 26 (it alternates with i % 2) and rises to a tip at y 16, 19 or 22 (it cycles with i % 3).
      // This keeps the ragged edge from looking regular.
      for (int i = 0; i <= 6; ++i) {
        double x = 27 + i * 8;
        h.lineTo(x - 2, 30 - (i % 2) * 4);
        h.lineTo(x + 2, 16 + (i % 3) * 3);
      }
      h.lineTo(76, 46);
      h.cubicTo(70, 34, 58, 32, 50, 32);
      h.cubicTo(40, 32, 30, 35, 25, 46);
      break;
    case Hair::Side:
      h.moveTo(26, 50);
      h.cubicTo(22, 20, 70, 12, 76, 44);
      h.cubicTo(66, 34, 48, 28, 36, 38);
      h.cubicTo(32, 42, 28, 46, 26, 50);
      break;
    case Hair::Bald:
      // Bald heads keep only two small tufts, at x 27 and 73, close to the head's edges at 26 and
      // 74.
      h.addEllipse(QPointF(27, 46), 4, 8);
      h.addEllipse(QPointF(73, 46), 4, 8);
      break;
    case Hair::Cap: {
      p.setBrush(who.shirt.darker(115));
      QPainterPath cap;
      cap.moveTo(25, 40);
      cap.cubicTo(25, 16, 75, 16, 75, 40);
      cap.closeSubpath();
      p.drawPath(cap);
      p.setBrush(who.shirt.darker(140));
      p.drawRoundedRect(QRectF(22, 36, 56, 6), 3, 3);
      p.setBrush(QColor(255, 255, 255, 200));
      p.drawEllipse(QPointF(50, 27), 4, 4);
      return;
    }
    case Hair::Long:
    case Hair::Bob:
    case Hair::Pigtails:
      // Fringe across the forehead.
      h.moveTo(25, 50);
      h.cubicTo(20, 8, 80, 8, 75, 50);
      h.cubicTo(70, 38, 64, 34, 58, 36);
      h.cubicTo(52, 40, 44, 38, 40, 34);
      h.cubicTo(34, 36, 28, 40, 25, 50);
      break;
    case Hair::Ponytail:
    case Hair::Bun:
      // Hair swept back, a parting.
      h.moveTo(26, 48);
      h.cubicTo(20, 10, 80, 10, 74, 48);
      h.cubicTo(70, 34, 58, 30, 50, 30);
      h.cubicTo(42, 30, 30, 34, 26, 48);
      break;
  }
  p.drawPath(h);
}

// Paints in this order: brows, eyes, glasses, beard, nose and mouth, then cheeks. Later shapes lie
// over earlier ones, so the glasses' translucent lenses tint the eyes, and the mouth line is drawn
// over the beard.
void Features(QPainter& p, const Person& who) {
  QColor ink(45, 30, 25);
  // Brows.
  p.setPen(QPen(who.hair == Hair::Bald ? ink : who.hairColour.darker(120), 1.8, Qt::SolidLine,
                Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  // Female brows are raised by one unit.
  double browLift = who.female ? 1 : 0;
  p.drawLine(QPointF(36, 41 - browLift), QPointF(44, 40 - browLift));
  p.drawLine(QPointF(56, 40 - browLift), QPointF(64, 41 - browLift));
  // Eyes.
  for (double x : {40.0, 60.0}) {
    // Smiling eyes are an upward arch with no fill: the quad curve's control point at y 45 puts
    // its top at y 47.5. Open eyes are a white, a dark iris, a highlight and, for women, a lash
    // stroke. Female whites are slightly taller, 4.6 against 4.
    if (who.closedEyes) {
      QPainterPath arc;
      arc.moveTo(x - 4, 50);
      arc.quadTo(x, 45, x + 4, 50);
      p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap));
      p.drawPath(arc);
    } else {
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(255, 255, 255));
      p.drawEllipse(QPointF(x, 49), 4.2, who.female ? 4.6 : 4);
      p.setBrush(ink);
      p.drawEllipse(QPointF(x + 0.4, 49.5), 2.6, 2.9);
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(x + 1.3, 48.3), 0.9, 0.9);
      if (who.female) {
        p.setPen(QPen(ink, 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x + 3.6, 46.5), QPointF(x + 5.5, 45));
      }
    }
  }
  // Each lens, 33 to 47 and 53 to 67, encloses an eye centred at 40 or 60. The bridge joins the
  // two lenses' inner edges at y 48.
  if (who.glasses) {
    p.setPen(QPen(QColor(40, 40, 50), 1.5));
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawRoundedRect(QRectF(33, 43, 14, 12), 4, 4);
    p.drawRoundedRect(QRectF(53, 43, 14, 12), 4, 4);
    p.drawLine(QPointF(47, 48), QPointF(53, 48));
  }
  if (who.beard) {
    // Chin beard and moustache, under the mouth so that the smile stays visible.
    p.setPen(Qt::NoPen);
    p.setBrush(who.hairColour);
    QPainterPath beard;
    beard.moveTo(31, 60);
    beard.cubicTo(33, 82, 67, 82, 69, 60);
    beard.cubicTo(64, 72, 58, 73, 50, 73);
    beard.cubicTo(42, 73, 36, 72, 31, 60);
    p.drawPath(beard);
    QPainterPath tache;
    tache.moveTo(41, 62);
    tache.cubicTo(45, 57, 49, 59, 50, 60);
    tache.cubicTo(51, 59, 55, 57, 59, 62);
    tache.cubicTo(55, 61, 52, 61.5, 50, 62);
    tache.cubicTo(48, 61.5, 45, 61, 41, 62);
    p.drawPath(tache);
  }
  // Nose and mouth.
  p.setPen(QPen(who.skin.darker(140), 1.4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(50, 52), QPointF(49, 58));
  QPainterPath mouth;
  mouth.moveTo(43, 63);
  mouth.quadTo(50, 70, 57, 63);
  // The male mouth is an open smile curve, stroked only. The female mouth gets a second curve back
  // to its start, which closes it into a lip shape that is filled red.
  if (who.female) {
    mouth.quadTo(50, 66, 43, 63);
    p.setPen(QPen(QColor(190, 60, 70), 1.2));
    p.setBrush(QColor(220, 80, 90));
  } else {
    p.setPen(QPen(QColor(120, 50, 40), 1.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
  }
  p.drawPath(mouth);
  // Cheeks.
  p.setPen(Qt::NoPen);
  // Blush is twice as strong for women, alpha 90 against 45.
  p.setBrush(QColor(240, 110, 110, who.female ? 90 : 45));
  p.drawEllipse(QPointF(35, 59), 4.5, 3);
  p.drawEllipse(QPointF(65, 59), 4.5, 3);
}

}  // namespace

// The painter is first scaled so that all drawing uses the 100 × 100 design box whatever w and h
// are. The background is drawn before save(), so it is not clipped. The person's layers follow in
// back-to-front order, inside the clip and transform that restore() then removes.
QImage DrawAvatar(int w, int h, int index) {
  const Person& who = kPeople[static_cast<std::size_t>(index)];
  QImage img = NewImage(w, h);
  QPainter p(&img);
  Prepare(p);
  p.scale(w / 100.0, h / 100.0);
  Background(p, who);
  p.save();
  QPainterPath clip;
  clip.addRoundedRect(QRectF(1, 1, 98, 98), 12, 12);
  p.setClipPath(clip);
  // The person a little larger than the design box, cut off at the shoulders.
  p.translate(50, 100);
  p.scale(1.1, 1.1);
  p.translate(-50, -97);
  BackHair(p, who);
  Body(p, who);
  Head(p, who);
  FrontHair(p, who);
  Features(p, who);
  p.restore();
  return img;
}

}  // namespace artgen
