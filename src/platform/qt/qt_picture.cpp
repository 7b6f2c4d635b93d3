// Pictures of the Qt backend.
#include "platform/qt/qt_picture.h"

#include <QFile>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/qt/qt_counters.h"

namespace plat {

namespace {

// A picture is drawn at only a few sizes (natural, the table's scale, a zoomed hand); more
// than this means sizes are changing all the time and caching them would only grow.
constexpr std::size_t kMaxScaledCopies = 4;
// The window frame draws eight pieces of its skin, some of them stretched.
constexpr std::size_t kMaxScaledPieces = 16;

constexpr std::array<char, 8> kPngSignature = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};

// Qt converts a picture of more than 65,536 pixels in its pool threads, waking them and
// waiting for them; in bands of fewer pixels the same conversion runs in this thread alone.
QImage Converted(QImage image, QImage::Format format) {
  constexpr int kBandPixels = 65535;
  const int rows = std::max(1, kBandPixels / std::max(1, image.width()));
  if (image.height() <= rows) {
    // In place where the pixel size stays, without a second copy of the picture.
    image.convertTo(format);
    return image;
  }
  QImage out(image.size(), format);
  if (out.isNull()) return out;
  for (int top = 0; top < image.height(); top += rows) {
    const int height = std::min(rows, image.height() - top);
    QImage band(image.constScanLine(top), image.width(), height,
                static_cast<qsizetype>(image.bytesPerLine()), image.format());
    band.setColorTable(image.colorTable());
    const QImage converted = band.convertToFormat(format);
    const auto bytes =
        static_cast<std::size_t>(std::min(out.bytesPerLine(), converted.bytesPerLine()));
    for (int y = 0; y < height; ++y)
      std::memcpy(out.scanLine(top + y), converted.constScanLine(y), bytes);
  }
  return out;
}

QImage ForPainting(QImage image) {
  if (image.isNull()) return image;
  // Premultiplied pixels are what the raster painter blends without converting each time;
  // opaque art is stored without alpha and needs no conversion at all.
  const QImage::Format format =
      image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
  if (image.format() != format) image = Converted(std::move(image), format);
  return image;
}

// Without decoding: a PNG whose chunks do not run whole to IEND is cut short and would not
// decode. The pictures are our own, so this catches a damaged file, not a crafted one.
bool PngChunksComplete(QFile& file) {
  const qint64 size = file.size();
  qint64 at = static_cast<qint64>(kPngSignature.size());
  for (;;) {
    if (!file.seek(at)) return false;
    char head[8];
    if (file.read(head, sizeof head) != static_cast<qint64>(sizeof head)) return false;
    const quint32 length = qFromBigEndian<quint32>(head);
    at += 12 + static_cast<qint64>(length);  // length, type, data, CRC
    if (at > size) return false;
    if (std::memcmp(head + 4, "IEND", 4) == 0) return true;
  }
}

// The width and height of IHDR, the chunk every PNG starts with.
bool PngSize(QFile& file, QSize& size) {
  char ihdr[16];
  if (!file.seek(8) || file.read(ihdr, sizeof ihdr) != static_cast<qint64>(sizeof ihdr) ||
      std::memcmp(ihdr + 4, "IHDR", 4) != 0)
    return false;
  const quint32 w = qFromBigEndian<quint32>(ihdr + 8);
  const quint32 h = qFromBigEndian<quint32>(ihdr + 12);
  if (w == 0 || h == 0 || w > 0x7FFF || h > 0x7FFF) return false;
  size = QSize(static_cast<int>(w), static_cast<int>(h));
  return true;
}

bool IsPng(QFile& file) {
  std::array<char, 8> signature{};
  return file.seek(0) &&
         file.read(signature.data(), signature.size()) == static_cast<qint64>(signature.size()) &&
         signature == kPngSignature;
}

}  // namespace

QtPictureData::QtPictureData(QImage image, std::string key)
    : PictureData(image.width(), image.height(), std::move(key)),
      decoded_(true),
      image_(ForPainting(std::move(image))) {}

QtPictureData::QtPictureData(QString path, QSize size, std::string key)
    : PictureData(size.width(), size.height(), std::move(key)), path_(std::move(path)) {}

const QImage& QtPictureData::Image() const {
  if (!decoded_) {
    decoded_ = true;
    ++decodes_;
    counters::Decoded();
    QImageReader reader(path_);
    image_ = ForPainting(reader.read());
    // A picture keeps the size its header promised; pixels of another size would be drawn
    // out of place.
    if (!image_.isNull() && image_.size() != QSize(Width(), Height())) image_ = QImage();
  }
  return image_;
}

std::vector<Colour> QtPictureData::Pixels() const {
  const QImage& image = Image();
  if (image.isNull()) return {};
  // Premultiplied pixels would darken every colour that is not fully opaque.
  const QImage plain = image.convertToFormat(QImage::Format_ARGB32);
  std::vector<Colour> out;
  out.reserve(static_cast<std::size_t>(plain.width()) * static_cast<std::size_t>(plain.height()));
  for (int y = 0; y < plain.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(plain.constScanLine(y));
    for (int x = 0; x < plain.width(); ++x)
      out.push_back(RgbColour(static_cast<unsigned>(qRed(line[x])),
                              static_cast<unsigned>(qGreen(line[x])),
                              static_cast<unsigned>(qBlue(line[x]))));
  }
  return out;
}

const QImage& QtPictureData::Scaled(QSize size) const {
  for (const auto& [s, img] : scaled_) {
    if (s == size) return img;
  }
  if (scaled_.size() >= kMaxScaledCopies) scaled_.erase(scaled_.begin());
  const QImage& image = Image();
  counters::Scaled();
  ++scaledCopies_;
  scaled_.emplace_back(
      size, image.isNull() ? QImage()
                           : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  return scaled_.back().second;
}

bool QtPictureData::HasScaled(QSize size) const {
  return std::any_of(scaled_.begin(), scaled_.end(),
                     [&](const auto& copy) { return copy.first == size; });
}

const QImage& QtPictureData::ScaledPiece(const QRect& source, QSize size) const {
  // One copy for the whole picture however it is asked for: a window's background stretched
  // ahead is the one its repaint finds.
  if (source == QRect(0, 0, Width(), Height())) return Scaled(size);
  for (const Piece& p : pieces_) {
    if (p.source == source && p.size == size) return p.image;
  }
  if (pieces_.size() >= kMaxScaledPieces) pieces_.erase(pieces_.begin());
  const QImage& image = Image();
  counters::Scaled();
  ++scaledCopies_;
  // Scaled on its own, the piece takes nothing from its neighbours in the picture at its
  // edges.
  const QImage piece = image.isNull() ? QImage() : image.copy(source);
  pieces_.push_back({source, size,
                     piece.isNull()
                         ? QImage()
                         : piece.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)});
  return pieces_.back().image;
}

const QtPictureData* QtPicture(const Picture& p) {
  return dynamic_cast<const QtPictureData*>(p.get());
}

Picture LoadPicture(const QString& path, const std::string& key) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return nullptr;
  QSize size;
  if (IsPng(file)) {
    // Read here rather than through QImageReader, whose first use loads the image plugins:
    // the window's pictures are named long before any is painted.
    if (!PngChunksComplete(file) || !PngSize(file, size)) return nullptr;
  } else {
    file.close();
    QImageReader reader(path);
    if (!reader.canRead()) return nullptr;
    size = reader.size();
  }
  if (!size.isValid() || size.isEmpty()) return nullptr;
  return std::make_shared<QtPictureData>(path, size, key);
}

}  // namespace plat
