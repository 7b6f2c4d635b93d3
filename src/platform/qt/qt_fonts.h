// Fonts of the window layouts as Qt fonts, colours as Qt colours, and text measurement.
#pragma once

#include <QColor>
#include <QFont>
#include <string>

#include "platform/controls.h"
#include "platform/geometry.h"

namespace plat {

// The installed family that stands in for a design font name.
QString FontFamilyFor(const std::string& designName);

// A design font as a Qt font. Points are turned into pixels at 96 dpi so that the layouts
// look the same whatever the screen's resolution.
QFont DesignFont(const std::string& name, double sizePt, bool bold);
inline QFont DesignFont(const Font& f) {
  return DesignFont(f.name, f.size, f.bold);
}

// A model colour (&H00BBGGRR, or a system colour &H800000nn) as a Qt colour.
QColor ToQColor(Colour c);

}  // namespace plat
