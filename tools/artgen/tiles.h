// Tile pictures in the five views: faces, backs and the bonus tiles.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>

namespace artgen {

// entry 0..35 of a view: honours 0..6, standing back 7, lying back 8, bamboo 9..17,
// characters 18..26, dots 27..35.
QImage DrawTile(int view, int entry);
// rank 1..8 the flowers, 9 the blank bonus tile.
QImage DrawBonusTile(int view, int rank);
// A small upright tile face for bubbles and icons (honour rank 1..7).
void PaintHonourFace(QPainter& p, const QRectF& r, int rank);

}  // namespace artgen
