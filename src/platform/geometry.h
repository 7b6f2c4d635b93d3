// Small geometry types shared by the window model and the backends.
#pragma once

#include <vector>

namespace plat {

constexpr double kTwipsPerPixel = 15.0;

// Scale modes of forms and picture boxes: the units their children are placed in.
enum class ScaleMode { Twips = 1, Pixels = 3 };

inline double UnitsPerPixel(ScaleMode m) {
  return m == ScaleMode::Twips ? kTwipsPerPixel : 1.0;
}

struct RectPx {
  double x = 0, y = 0, w = 0, h = 0;
  bool Contains(double px, double py) const {
    return px >= x && py >= y && px < x + w && py < y + h;
  }
  bool Empty() const { return w <= 0 || h <= 0; }
  RectPx Intersect(const RectPx& o) const {
    // Not std::min and std::max: <algorithm> is large and nearly every file includes this.
    auto lo = [](double p, double q) { return q < p ? q : p; };
    auto hi = [](double p, double q) { return p < q ? q : p; };
    double l = hi(x, o.x), t = hi(y, o.y);
    double r = lo(x + w, o.x + o.w), b = lo(y + h, o.y + o.h);
    return {l, t, hi(0.0, r - l), hi(0.0, b - t)};
  }
  bool operator==(const RectPx&) const = default;
};

// A rectangle of whole pixels: columns x .. x + w - 1, rows y .. y + h - 1.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  bool operator==(const PixelRect&) const = default;
};

// A window's shape: the union of rectangles in its client pixels. A pixel is inside when
// any rectangle holds it; an empty region holds none.
class Region {
 public:
  void Unite(const PixelRect& r) {
    if (r.w > 0 && r.h > 0) rects_.push_back(r);
  }
  bool Contains(int px, int py) const {
    for (const PixelRect& r : rects_)
      if (r.Contains(px, py)) return true;
    return false;
  }
  bool Empty() const { return rects_.empty(); }
  const std::vector<PixelRect>& Rects() const { return rects_; }
  bool operator==(const Region&) const = default;

 private:
  std::vector<PixelRect> rects_;
};

// Colours as the game code and the layouts write them: &H00BBGGRR, red in the low byte.
using Colour = unsigned;
constexpr Colour RgbColour(unsigned r, unsigned g, unsigned b) {
  return r | (g << 8) | (b << 16);
}
constexpr unsigned ColourRed(Colour c) {
  return c & 0xFF;
}
constexpr unsigned ColourGreen(Colour c) {
  return (c >> 8) & 0xFF;
}
constexpr unsigned ColourBlue(Colour c) {
  return (c >> 16) & 0xFF;
}

// Mouse buttons and shift bits as the handlers receive them.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kShiftMask = 1;
constexpr int kCtrlMask = 2;
constexpr int kAltMask = 4;

// Key codes the handlers see (letters and digits are their upper-case ASCII codes).
constexpr int kKeyBack = 8;
constexpr int kKeyTab = 9;
constexpr int kKeyReturn = 13;
constexpr int kKeyShift = 16;
constexpr int kKeyControl = 17;
constexpr int kKeyAlt = 18;
constexpr int kKeyEscape = 27;
constexpr int kKeySpace = 32;
constexpr int kKeyF1 = 112;  // F1..F12 are 112..123

// Mouse pointers.
constexpr int kPointerDefault = 0;
constexpr int kPointerArrow = 1;
constexpr int kPointerSizeAll = 15;  // the four-arrow move pointer
constexpr int kPointerCustom = 99;   // the pointing hand

}  // namespace plat
