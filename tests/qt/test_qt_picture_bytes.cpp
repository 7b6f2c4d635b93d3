// Pictures handed over as file bytes (the props plug-in's chests) decode at once in the Qt
// backend, and bytes that do not decode to the size their header gives are no picture.
#include <QBuffer>
#include <QImage>
#include <cstdint>
#include <vector>

#include "platform/qt/qt_picture.h"
#include "qt_fixture.h"

namespace {

std::vector<std::uint8_t> Encoded(const QImage& img, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  img.save(&buffer, format);
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

using PictureBytes = QtTest;

TEST_F(PictureBytes, PngAndBmpBytesDecodeToTheirPixels) {
  QImage img(6, 4, QImage::Format_RGB32);
  img.fill(qRgb(200, 30, 40));
  img.setPixel(5, 3, qRgb(10, 120, 250));
  for (const char* format : {"PNG", "BMP"}) {
    SCOPED_TRACE(format);
    const plat::Picture p = P().PictureFromBytes(Encoded(img, format), "props/chest");
    const plat::QtPictureData* q = plat::QtPicture(p);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->Width(), 6);
    EXPECT_EQ(q->Height(), 4);
    EXPECT_EQ(q->Image().pixel(5, 3), qRgb(10, 120, 250));
    EXPECT_EQ(q->Image().pixel(0, 0), qRgb(200, 30, 40));
  }
}

TEST_F(PictureBytes, BytesThatDoNotDecodeAsTheirHeaderSaysAreNoPicture) {
  QImage img(6, 4, QImage::Format_RGB32);
  img.fill(Qt::white);
  std::vector<std::uint8_t> cut = Encoded(img, "PNG");
  cut.resize(cut.size() / 2);
  std::vector<std::uint8_t> jpeg = Encoded(img, "JPG");
  std::vector<std::uint8_t> lying = Encoded(img, "PNG");
  lying[19] = 7;  // the header's width 7, the pixels 6 wide
  for (const auto& bytes : {cut, jpeg, lying, std::vector<std::uint8_t>{}})
    EXPECT_EQ(P().PictureFromBytes(bytes, "x"), nullptr);
}

}  // namespace
