// Fonts and colours of the window layouts.
#include "platform/qt/qt_fonts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

namespace plat {

QString FontFamilyFor(const std::string& designName) {
  // The layouts name 宋体, a Chinese system font that Linux desktops do not have; the one
  // font every Linux desktop of ours has with the same coverage stands in for it.
  if (designName == "宋体") return QStringLiteral("WenQuanYi Micro Hei");
  return QString::fromStdString(designName);
}

QFont DesignFont(const std::string& name, double sizePt, bool bold) {
  const int pixels = std::max(1, static_cast<int>(std::lround(sizePt * 96.0 / 72.0)));
  // Kept: a font made anew is looked up in the font database again on its first use, and
  // every repaint draws its labels' text. The layouts use a handful of fonts.
  static std::map<std::tuple<std::string, int, bool>, QFont> made;
  auto it = made.find({name, pixels, bold});
  if (it != made.end()) return it->second;
  QFont font(FontFamilyFor(name));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return made.emplace(std::make_tuple(name, pixels, bold), font).first->second;
}

QColor ToQColor(Colour c) {
  if ((c & 0x80000000u) != 0) {
    // System colours as fixed values, not the desktop theme's, so that the few the layouts
    // use look the same on every desktop.
    static constexpr std::array<unsigned, 25> kSystem = {
        0xC8C8C8, 0x004E98, 0x0054E3, 0x7A96DF, 0xFFFFFF, 0xFFFFFF, 0x000000, 0x000000, 0x000000,
        0xFFFFFF, 0xD4D0C8, 0xD8E4F8, 0xABABAB, 0x316AC5, 0xFFFFFF, 0xECE9D8, 0xACA899, 0xACA899,
        0x000000, 0xD8E4F8, 0xFFFFFF, 0x716F64, 0xF1EFE2, 0x000000, 0xFFFFE1};
    const unsigned index = c & 0xFFu;
    const unsigned rgb = index < kSystem.size() ? kSystem[index] : 0xECE9D8;
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  }
  return QColor(static_cast<int>(ColourRed(c)), static_cast<int>(ColourGreen(c)),
                static_cast<int>(ColourBlue(c)));
}

}  // namespace plat
