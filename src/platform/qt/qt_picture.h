// Pictures of the Qt backend: the size read from the file's header, the pixels decoded when
// first painted or asked for, and smoothly scaled copies kept for the sizes they are drawn at.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <string>
#include <vector>

#include "platform/picture.h"

namespace plat {

class QtPictureData : public PictureData {
 public:
  // Pixels at hand (tests, pictures made in memory).
  QtPictureData(QImage image, std::string key);
  // A picture file whose header gave its size; decoded on first use.
  QtPictureData(QString path, QSize size, std::string key);

  // The pixels, decoded on the first call. A file that fails to decode then gives an empty
  // image, which draws nothing.
  const QImage& Image() const;
  // The picture scaled to a size with smooth (area-averaging) filtering, made on first use
  // and kept: a table shows the same tiles at the same few sizes on every repaint.
  const QImage& Scaled(QSize size) const;
  // A copy at that size is kept already.
  bool HasScaled(QSize size) const;
  // The colours of Image(), alpha left out; empty when the file does not decode.
  std::vector<Colour> Pixels() const override;
  // Part of the picture (`source`, in its pixels, inside it) scaled to a size the same way,
  // made on first use and kept: the window frame stretches pieces of one picture to the
  // window's size on every repaint. The whole picture is Scaled(size).
  const QImage& ScaledPiece(const QRect& source, QSize size) const;
  // How often the file was decoded (0 or 1): start-up decodes only what it paints.
  int Decodes() const { return decodes_; }
  // The pixels are at hand (decoded, or given).
  bool Decoded() const { return decoded_; }
  // How many scaled copies were made, whole or of pieces.
  int ScaledCopies() const { return scaledCopies_; }

 private:
  QString path_;
  mutable bool decoded_ = false;
  mutable int decodes_ = 0;
  mutable QImage image_;
  mutable std::vector<std::pair<QSize, QImage>> scaled_;
  struct Piece {
    QRect source;
    QSize size;
    QImage image;
  };
  mutable std::vector<Piece> pieces_;
  mutable int scaledCopies_ = 0;
};

// The Qt picture behind a handle; nullptr for an empty handle or a picture of another kind.
const QtPictureData* QtPicture(const Picture& p);

// A picture file (a Qt resource path or a file) by its header, not decoded yet; nullptr when
// there is none, when its header is not a picture's, or when a PNG's chunks are cut short.
Picture LoadPicture(const QString& path, const std::string& key);

}  // namespace plat
