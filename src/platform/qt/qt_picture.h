// Pictures of the Qt backend: the decoded pixels, and smoothly scaled copies kept for the
// sizes they are drawn at.
#pragma once

#include <QImage>
#include <QSize>
#include <string>
#include <vector>

#include "platform/picture.h"

namespace plat {

class QtPictureData : public PictureData {
 public:
  QtPictureData(QImage image, std::string key);

  const QImage& Image() const { return image_; }
  // The picture scaled to a size with smooth (area-averaging) filtering, made on first use
  // and kept: a table shows the same tiles at the same few sizes on every repaint.
  const QImage& Scaled(QSize size) const;

 private:
  QImage image_;
  mutable std::vector<std::pair<QSize, QImage>> scaled_;
};

// The Qt picture behind a handle; nullptr for an empty handle or a picture of another kind.
const QtPictureData* QtPicture(const Picture& p);

// Decodes an image file (a Qt resource path or a file); nullptr when there is none.
Picture LoadPicture(const QString& path, const std::string& key);

}  // namespace plat
