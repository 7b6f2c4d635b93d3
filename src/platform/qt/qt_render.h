// Painting the retained model: a form's painted layer (its background, picture and
// drawings, its images and labels, and its picture boxes with theirs).
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <vector>

#include "platform/form.h"

namespace plat {

// A model rectangle in pixels snapped to whole pixels, as it shows on the screen.
QRect SnapRect(const RectPx& r);

// Adds an area to repaint to those gathered so far, merged with any that it overlaps or lies
// close to: where the rectangle around both is at most half again their areas, it stands
// for both. A repaint walks the form's controls once for each of its rectangles, and a row
// of tiles set one by one is a row of overlapping rectangles, which a region would cut into
// as many bands.
void GatherArea(std::vector<QRect>& areas, QRect area);

// Paints what lies in `dirty` (client pixels). Native controls (lists, text boxes, web
// panels) are widgets of their own and are not painted here.
void PaintForm(const Form& form, QPainter& painter, const QRect& dirty);

// The whole form into an image of the form's client size (made when it has another size).
void RenderForm(const Form& form, QImage& target);

}  // namespace plat
