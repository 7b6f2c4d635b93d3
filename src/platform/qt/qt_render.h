// Painting the retained model: a form's painted layer (its background, picture and
// drawings, its images and labels, and its picture boxes with theirs).
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>

#include "platform/form.h"

namespace plat {

// A model rectangle in pixels snapped to whole pixels, as it shows on the screen.
QRect SnapRect(const RectPx& r);

// Paints what lies in `dirty` (client pixels). Native controls (lists, text boxes, web
// panels) are widgets of their own and are not painted here.
void PaintForm(const Form& form, QPainter& painter, const QRect& dirty);

// The whole form into an image of the form's client size (made when it has another size).
void RenderForm(const Form& form, QImage& target);

}  // namespace plat
