// What the screenshot tests compare: a picture's pixel as its control shows it, and two
// colours that differ only by the rendering's rounding.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdlib>

#include "platform/controls.h"
#include "platform/qt/qt_picture.h"
#include "platform/qt/qt_render.h"

// The pixel of a picture as the control shows it, at a point of the control.
inline QColor Shown(const plat::Image& image, QPoint offset) {
  const plat::QtPictureData* pic = plat::QtPicture(image.GetPicture());
  const QRect r = plat::SnapRect(image.AbsoluteRectPx());
  const QImage& img = image.Stretch() ? pic->Scaled(r.size()) : pic->Image();
  return img.pixelColor(offset);
}

inline bool Near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
             std::abs(a.blue() - b.blue()) <=
         12;
}
