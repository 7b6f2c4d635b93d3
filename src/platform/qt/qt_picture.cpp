// Pictures of the Qt backend.
#include "platform/qt/qt_picture.h"

#include <QImageReader>

namespace plat {

namespace {

// A picture is drawn at only a few sizes (natural, the table's scale, a zoomed hand); more
// than this means sizes are changing all the time and caching them would only grow.
constexpr std::size_t kMaxScaledCopies = 4;

QImage ForPainting(QImage image) {
  // Premultiplied pixels are what the raster painter blends without converting each time.
  const QImage::Format format =
      image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
  if (image.format() != format) image = image.convertToFormat(format);
  return image;
}

}  // namespace

QtPictureData::QtPictureData(QImage image, std::string key)
    : PictureData(image.width(), image.height(), std::move(key)),
      image_(ForPainting(std::move(image))) {}

const QImage& QtPictureData::Scaled(QSize size) const {
  for (const auto& [s, img] : scaled_) {
    if (s == size) return img;
  }
  if (scaled_.size() >= kMaxScaledCopies) scaled_.erase(scaled_.begin());
  scaled_.emplace_back(size, image_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  return scaled_.back().second;
}

const QtPictureData* QtPicture(const Picture& p) {
  return dynamic_cast<const QtPictureData*>(p.get());
}

Picture LoadPicture(const QString& path, const std::string& key) {
  QImageReader reader(path);
  QImage image = reader.read();
  if (image.isNull()) return nullptr;
  return std::make_shared<QtPictureData>(std::move(image), key);
}

}  // namespace plat
