// Buttons, claim words, bubbles and the compass.
#include <QLinearGradient>
#include <QRadialGradient>
#include <array>
#include <cmath>

#include "painting.h"
#include "pictures.h"
#include "tiles.h"

namespace artgen {
namespace {

QString Utf8(const char* s) {
  return QString::fromUtf8(s);
}

// Where a bubble's tail points: the seat that speaks (1 left, 2 opposite, 3 right).
QPainterPath BubbleShape(const QRectF& outer, int seat, double tail) {
  // The body is the outer box minus the tail's depth on the speaker's side. The wedge is drawn in
  // the gap this leaves and ends at the outer edge. BubbleBody repeats the same cut, so text boxes
  // line up with the drawn body.
  QRectF body = outer;
  QPainterPath wedge;
  // Seats 1 and 3 put the tail on the left or right side. Any other seat value takes the top-tail
  // branch below.
  if (seat == 1 || seat == 3) {
    bool left = seat == 1;
    if (left) {
      body.setLeft(outer.left() + tail);
    } else {
      body.setRight(outer.right() - tail);
    }
    // The wedge starts 4 pixels inside the body so that the two shapes overlap and the union below
    // has no gap.
    double edge = left ? body.left() + 4 : body.right() - 4;
    double tip = left ? outer.left() : outer.right();
    // The tail leaves the side a little below the middle and its tip droops further down. For a
    // body 60 high: y is top+33, half is 9.6, and the tip lands at y+13.44.
    double y = body.top() + body.height() * 0.55;
    double half = body.height() * 0.16;
    wedge.moveTo(edge, y - half);
    wedge.quadTo((edge + tip) / 2, y, tip, y + half * 1.4);
    wedge.quadTo((edge + tip) / 2, y + half * 0.8, edge, y + half);
  } else {
    // Opposite seat: the tail rises from the top edge, 30% of the way across.
    body.setTop(outer.top() + tail);
    double x = body.left() + body.width() * 0.3;
    double half = body.width() * 0.09;
    wedge.moveTo(x - half, body.top() + 4);
    wedge.quadTo(x, (body.top() + outer.top()) / 2, x - half * 0.6, outer.top());
    wedge.quadTo(x + half * 0.3, (body.top() + outer.top()) / 2, x + half, body.top() + 4);
  }
  wedge.closeSubpath();
  double radius = std::min(body.width(), body.height()) * 0.3;
  QPainterPath path;
  path.addRoundedRect(body, radius, radius);
  // Uniting and simplifying turns body and wedge into one outline, so the stroke in PaintBubble
  // draws no seam where they join.
  return path.united(wedge).simplified();
}

QRectF BubbleBody(const QRectF& outer, int seat, double tail) {
  // Mirrors the body cut in BubbleShape for seats 1 to 3. Any other seat leaves the whole outer
  // box.
  QRectF body = outer;
  if (seat == 1) body.setLeft(outer.left() + tail);
  if (seat == 3) body.setRight(outer.right() - tail);
  if (seat == 2) body.setTop(outer.top() + tail);
  return body;
}

void PaintBubble(QPainter& p, const QPainterPath& shape, const QRectF& body) {
  p.save();
  // A soft shadow under the bubble lifts it off the felt.
  p.translate(1.5, 2);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 70));
  p.drawPath(shape);
  // restore() drops the shadow's offset before the bubble itself is painted at its true place.
  p.restore();
  // The gradient spans the body alone, so the tail shares the colours at its height.
  QLinearGradient g(body.topLeft(), body.bottomLeft());
  g.setColorAt(0, QColor(255, 253, 240));
  g.setColorAt(1, QColor(250, 232, 190));
  p.setPen(QPen(QColor(150, 80, 20), 1.6));
  p.setBrush(g);
  p.drawPath(shape);
}

struct ClaimColours {
  QColor top, bottom, rim;
};

}  // namespace

// entry packs word and state: entry / 2 picks the word and odd entries are highlighted. Entry 7 is
// word 3, highlighted; entries run 0 to 19 for the ten words.
QImage DrawToolbarButton(int w, int h, int entry) {
  static const std::array<const char*, 10> kWord = {"发送", "聊天", "开始", "继续", "设置",
                                                    "隐藏", "战绩", "历史", "规则", "退出"};
  bool highlighted = entry % 2 == 1;
  return TextButton(w, h, Utf8(kWord[entry / 2]), highlighted ? HighlightButton() : NormalButton());
}

QImage DrawPanel(int w, int h) {
  QImage img = NewImage(w, h);
  QPainter p(&img);
  Prepare(p);
  DrawPlate(p, QRectF(0.5, 0.5, w - 1, h - 1), 5, QColor(236, 226, 200), QColor(206, 190, 150),
            QColor(120, 96, 60));
  return img;
}

QImage DrawSwitch(int w, int h, int entry) {
  static const std::array<const char*, 8> kWord = {"确定", "确定", "取消",   "取消",
                                                   "关闭", "开启", "普通话", "方言"};
  // Entries 0 to 3 are two words, each with a normal and a highlighted picture. Entries 4 to 7 are
  // single pictures in the plain style.
  if (entry < 4) {
    return TextButton(w, h, Utf8(kWord[entry]), entry % 2 ? HighlightButton() : NormalButton());
  }
  // The toggles name what a click does: red to switch off, green to switch on, blue for
  // the choice of voices.
  ButtonStyle style = PlainButton();
  style.text = entry == 4   ? QColor(180, 20, 20)
               : entry == 5 ? QColor(20, 120, 40)
                            : QColor(30, 60, 150);
  return TextButton(w, h, Utf8(kWord[entry]), style);
}

QImage DrawBankButton(int w, int h, bool highlighted) {
  ButtonStyle style = highlighted ? HighlightButton() : PlainButton();
  return TextButton(w, h, Utf8("仓库"), style);
}

QImage DrawActionButton(int w, int h, int index) {
  static const std::array<const char*, 3> kWord = {"明风", "扣牌", "过"};
  ButtonStyle normal = {QColor(200, 60, 50), QColor(130, 20, 16), QColor(70, 10, 6),
                        QColor(255, 240, 200), QColor(80, 10, 0)};
  // index / 2 picks the word and odd indices use the highlight style. Even indices use the red
  // style built above.
  return TextButton(w, h, Utf8(kWord[index / 2]), index % 2 ? HighlightButton() : normal);
}

QImage DrawClaimButton(int w, int h, int index) {
  // Button 3 has an empty word, so its plaque is drawn without text.
  static const std::array<const char*, 7> kWord = {"吃", "碰", "杠", "", "胡", "过", "胡"};
  static const std::array<ClaimColours, 7> kColour = {{
      {QColor(70, 170, 90), QColor(20, 100, 40), QColor(230, 200, 90)},
      {QColor(70, 130, 220), QColor(20, 60, 150), QColor(230, 200, 90)},
      {QColor(160, 90, 210), QColor(90, 30, 140), QColor(230, 200, 90)},
      {QColor(150, 140, 120), QColor(100, 90, 70), QColor(200, 190, 160)},
      {QColor(235, 70, 50), QColor(160, 16, 10), QColor(250, 210, 80)},
      {QColor(170, 140, 100), QColor(110, 80, 50), QColor(230, 210, 150)},
      {QColor(255, 215, 90), QColor(200, 130, 10), QColor(255, 245, 200)},
  }};
  // index packs button * 3 + state. Index 13 is button 4 in state 1.
  int button = index / 3;
  // 0 idle, 1 offered, 2 pressed; the golden win button is only ever shown offered.
  int state = button == 6 ? 1 : index % 3;
  ClaimColours c = kColour[button];
  QColor text = button == 6 ? QColor(190, 20, 10) : QColor(255, 255, 255);
  QColor textOutline = button == 6 ? QColor(255, 250, 220) : QColor(40, 20, 10);
  if (state == 0) {
    // Idle: the same plaque washed out, so that an offer stands out against it.
    auto grey = [](const QColor& x) {
      int v = qGray(x.rgb());
      // Each colour is mixed with its own grey level and lightened a little.
      return Mix(x, QColor(v, v, v), 0.75).lighter(105);
    };
    c = {grey(c.top), grey(c.bottom), grey(c.rim)};
    text = QColor(235, 235, 230);
    textOutline = QColor(90, 90, 90);
  } else if (state == 2) {
    c = {c.top.darker(125), c.bottom.darker(125), c.rim.darker(115)};
  }
  QImage img = NewImage(w, h);
  QPainter p(&img);
  Prepare(p);
  // The frame is 1.5 pixels shorter than the image. Idle and offered buttons fill that room with a
  // drop shadow. A pressed button moves down into it and casts no shadow, which makes it look
  // pushed in.
  double sink = state == 2 ? 1.5 : 0;
  QRectF outer(0.5, 0.5 + sink, w - 1, h - 1 - 1.5);
  if (state != 2) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 80));
    p.drawRoundedRect(outer.translated(0, 1.5), 9, 9);
  }
  DrawPlate(p, outer, 9, c.rim.lighter(110), c.rim.darker(140), QColor(50, 30, 10));
  // The 3.5-pixel inset leaves the outer plate showing as a rim round the coloured face.
  QRectF inner = outer.adjusted(3.5, 3.5, -3.5, -3.5);
  DrawPlate(p, inner, 7, c.top, c.bottom, c.rim.darker(160));
  if (state == 2) {
    // Pressed: an inner shadow along the top edge.
    QLinearGradient g(inner.topLeft(), inner.topLeft() + QPointF(0, 8));
    g.setColorAt(0, QColor(0, 0, 0, 110));
    g.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(inner, 7, 7);
  }
  if (state == 1) {
    // Offered: a glow behind the word.
    QRadialGradient glow(inner.center(), inner.width() * 0.6);
    glow.setColorAt(0, QColor(255, 255, 200, 120));
    glow.setColorAt(1, QColor(255, 255, 200, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(inner.center(), inner.width() * 0.6, inner.width() * 0.6);
  }
  // The box is inset 10 pixels top and bottom, which keeps the word off the rim.
  if (kWord[button][0] != '\0') {
    QRectF box = inner.adjusted(4, 10, -4, -10);
    DrawWord(p, Utf8(kWord[button]), box, {text, textOutline, 1.6, 1.2, true});
  }
  return img;
}

QImage DrawClaimWord(int w, int h, int index) {
  static const std::array<const char*, 8> kWord = {"吃",     "碰",     "杠",   "暗杠",
                                                   "红中杠", "赖子杠", "明杠", "胡"};
  QString word = Utf8(kWord[index]);
  QImage img = NewImage(w, h);
  QPainter p(&img);
  Prepare(p);
  QRectF box(3, 2.5, w - 6.5, h - 6);
  // A slight slant and heavy strokes give the plain font a brushed, shouted look.
  p.translate(w / 2.0, h / 2.0);
  p.shear(-0.12, 0);
  p.translate(-w / 2.0, -h / 2.0);
  bool single = word.size() == 1;
  // The stroke weight grows with the smaller side. A 66 x 44 picture gets 2.
  double weight = std::min(w, h) / 22.0;
  TextLook shadow = {QColor(60, 0, 0, 150), QColor(60, 0, 0, 150), weight * 1.1, weight, single};
  // Three passes: a dark shadow offset by (1.5, 2), the red word with its pale outline, then a
  // lighter red over the top 45% only.
  p.save();
  p.translate(1.5, 2);
  DrawWord(p, word, box, shadow);
  p.restore();
  TextLook look = {QColor(214, 24, 20), QColor(255, 236, 160), weight * 1.1, weight, single};
  DrawWord(p, word, box, look);
  // A lighter upper half on the strokes.
  p.save();
  p.setClipRect(QRectF(0, 0, w, h * 0.45));
  DrawWord(p, word, box, {QColor(255, 80, 60), Qt::transparent, 0, weight * 0.4, single});
  p.restore();
  return img;
}

QImage DrawActionBubble(int w, int h, int index) {
  static const std::array<const char*, 3> kWord = {"扣牌", "白砣", "毛毛"};
  // index packs word * 3 + seat - 1. Index 4 is seat 2 with word 1.
  int seat = index % 3 + 1;
  QImage img = NewImage(w, h);
  QPainter p(&img);
  Prepare(p);
  double tail = 12;
  QRectF outer(1, 1, w - 3.5, h - 3.5);
  PaintBubble(p, BubbleShape(outer, seat, tail), BubbleBody(outer, seat, tail));
  QRectF body = BubbleBody(outer, seat, tail);
  // The text box keeps 14% of the body's width and 22% of its height clear on each side, so the
  // word stays off the rounded corners.
  QRectF box = body.adjusted(body.width() * 0.14, body.height() * 0.22, -body.width() * 0.14,
                             -body.height() * 0.22);
  DrawWord(p, Utf8(kWord[index / 3]), box,
           {QColor(190, 30, 20), QColor(255, 255, 255), 1.2, 0.8, true});
  return img;
}

QImage DrawWindBubble(int w, int h, int index) {
  // index packs (seat - 1) * 10 + k - 1. Values of k from 1 to 7 show one honour face; 8 to 10
  // show 2 to 4 face-down tiles.
  int seat = index / 10 + 1;
  int k = index % 10 + 1;
  QImage img = NewImage(w, h);
  QPainter p(&img);
  Prepare(p);
  double tail = 18;
  QRectF outer(1, 1, w - 4, h - 4);
  QRectF body = BubbleBody(outer, seat, tail);
  PaintBubble(p, BubbleShape(outer, seat, tail), body);
  QRectF title(body.left() + body.width() * 0.25, body.top() + 6, body.width() * 0.5,
               body.height() * 0.24);
  DrawWord(p, Utf8("明风"), title, {QColor(180, 30, 20), QColor(255, 255, 255), 1, 0.6, true});
  QRectF row = body.adjusted(8, title.height() + 10, -8, -7);
  if (k <= 7) {
    double th = row.height();
    double tw = th * 0.8;
    PaintHonourFace(p, QRectF(row.center().x() - tw / 2, row.top(), tw, th), k);
  } else {
    // Several honours: the bubble shows how many, face down.
    int n = k - 6;
    // The tile height is the smaller of 80% of the row and the most that lets n tiles of width
    // 0.72 * height, with 3-pixel gaps, fit across. For a row 100 x 40 with n = 4: (100 - 9) / 4 /
    // 0.72 = 31.6 beats 32.
    double th = std::min(row.height() * 0.8, (row.width() - 3 * (n - 1)) / n / 0.72);
    double tw = th * 0.72;
    // This starting x centres the whole group of tiles and gaps on the row.
    double x = row.center().x() - (n * tw + (n - 1) * 3) / 2;
    for (int i = 0; i < n; ++i) {
      QRectF t(x + i * (tw + 3), row.top() + (row.height() - th) / 2, tw, th);
      p.setPen(QPen(QColor(40, 38, 34), 1));
      p.setBrush(QColor(210, 194, 150));
      p.drawRoundedRect(t, 3, 3);
      QLinearGradient g(t.topLeft(), t.bottomLeft());
      g.setColorAt(0, QColor(70, 170, 110));
      g.setColorAt(1, QColor(22, 96, 56));
      p.setBrush(g);
      // The green back stops 12% short of the bottom, leaving a strip of the beige face showing as
      // the tile's edge.
      p.drawRoundedRect(t.adjusted(0, 0, 0, -th * 0.12), 3, 3);
    }
  }
  return img;
}

QImage DrawCompass(int size, int ownWind) {
  // By the own wind index, the index of the own seat bit: 1 north, 2 west, 4 south, 8 east.
  static const std::array<const char*, 4> kWind = {"北", "西", "南", "东"};
  QImage img = NewImage(size, size);
  QPainter p(&img);
  Prepare(p);
  double s = size;
  QPointF c(s / 2, s / 2);
  double r = s / 2 - 1;
  // Bronze rim and a dark jade disc.
  QRadialGradient rim(c - QPointF(r * 0.3, r * 0.3), r * 1.6);
  rim.setColorAt(0, QColor(250, 220, 140));
  rim.setColorAt(1, QColor(130, 80, 20));
  p.setPen(QPen(QColor(60, 36, 10), 1));
  p.setBrush(rim);
  p.drawEllipse(c, r, r);
  double disc = r * 0.88;
  QRadialGradient jade(c, disc);
  jade.setColorAt(0, QColor(40, 110, 100));
  jade.setColorAt(1, QColor(10, 50, 46));
  p.setBrush(jade);
  p.drawEllipse(c, disc, disc);
  // The quadrant toward the own seat (the bottom) is lit.
  QPainterPath lit;
  lit.moveTo(c);
  // Qt measures angles counter-clockwise from three o'clock with y pointing down. Starting at -45
  // and sweeping -90 covers the quadrant below the centre.
  lit.arcTo(QRectF(c.x() - disc, c.y() - disc, 2 * disc, 2 * disc), -45, -90);
  lit.closeSubpath();
  QRadialGradient glow(c + QPointF(0, disc * 0.6), disc * 0.8);
  glow.setColorAt(0, QColor(255, 190, 60));
  glow.setColorAt(1, QColor(220, 90, 10));
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawPath(lit);
  // Cross lines between the quadrants.
  p.setPen(QPen(QColor(230, 200, 120, 160), std::max(1.0, s / 80)));
  for (int i = 0; i < 4; ++i) {
    // The lines run at 45, 135, 225 and 315 degrees, between the four wind places.
    double a = M_PI / 4 + i * M_PI / 2;
    p.drawLine(c, c + QPointF(std::cos(a) * disc, std::sin(a) * disc));
  }
  // Winds: own at the bottom, then the right, opposite and left seats in turn order.
  const std::array<QPointF, 4> place = {QPointF(0, 1), QPointF(1, 0), QPointF(0, -1),
                                        QPointF(-1, 0)};
  double glyph = disc * 0.56;
  for (int i = 0; i < 4; ++i) {
    // Each glyph sits 60% of the disc's radius out from the centre in its direction.
    QPointF at = c + place[i] * disc * 0.6;
    QRectF box(at.x() - glyph / 2, at.y() - glyph / 2, glyph, glyph);
    bool own = i == 0;
    TextLook look = own ? TextLook{QColor(255, 255, 255), QColor(120, 30, 0), 1.4, s / 90, true}
                        : TextLook{QColor(240, 215, 140), QColor(0, 30, 26), 1.0, s / 120, true};
    // Adding i walks the table from the own wind. With ownWind 3 the bottom reads 东, right 北, top
    // 西, left 南.
    DrawWord(p, Utf8(kWind[(ownWind + i) % 4]), box, look);
  }
  // A gold boss in the middle.
  QRadialGradient boss(c - QPointF(2, 2), disc * 0.16);
  boss.setColorAt(0, QColor(255, 240, 180));
  boss.setColorAt(1, QColor(170, 110, 30));
  p.setPen(QPen(QColor(80, 50, 10), 1));
  p.setBrush(boss);
  p.drawEllipse(c, disc * 0.12, disc * 0.12);
  return img;
}

}  // namespace artgen
