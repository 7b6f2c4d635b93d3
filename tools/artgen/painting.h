// Drawing helpers shared by every picture family: fonts, glyph outlines, panels, buttons.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <cstdint>

namespace artgen {

inline constexpr const char* kFontFamily = "WenQuanYi Micro Hei";

// True when the font that every word is drawn with is installed.
bool FontAvailable();

// A transparent ARGB picture of the given size.
QImage NewImage(int w, int h);
// A painter with antialiasing and smooth transforms switched on.
void Prepare(QPainter& p);

// The outline of a text at a large size, baseline at y = 0.
QPainterPath TextPath(const QString& text);

struct TextLook {
  QColor fill = Qt::black;
  QColor outline = Qt::transparent;
  double outlineWidth = 0;  // pixels around the glyphs
  double bold = 0;          // pixels of extra stroke weight
  bool keepAspect = true;   // false stretches the word to fill the box
};
// Draws a word so that a full-square character of it would fill `box`: every character
// of a word gets the same size, whatever its own ink covers.
void DrawWord(QPainter& p, const QString& text, const QRectF& box, const TextLook& look);
// The same with the word's own ink fitted to `box` (for ornaments and symbols).
void DrawInk(QPainter& p, const QString& text, const QRectF& box, const TextLook& look);

// Deterministic noise so that two builds give the same bytes.
class Random {
 public:
  explicit Random(std::uint32_t seed) : state_(seed ? seed : 1u) {}
  std::uint32_t Next();
  double Unit() { return (Next() >> 8) / 16777216.0; }  // [0, 1)

 private:
  std::uint32_t state_;
};

QColor Mix(const QColor& a, const QColor& b, double t);

// A rounded plate with a vertical gradient, a light rim on top and a dark outline.
void DrawPlate(QPainter& p, const QRectF& r, double radius, const QColor& top, const QColor& bottom,
               const QColor& outline);

// The look of a text button in one state.
struct ButtonStyle {
  QColor top, bottom, outline, text, textOutline;
};
ButtonStyle NormalButton();
ButtonStyle HighlightButton();
ButtonStyle PlainButton();  // a calmer variant for labels that only state something
// A whole text button filling the picture.
QImage TextButton(int w, int h, const QString& text, const ButtonStyle& style);

}  // namespace artgen
