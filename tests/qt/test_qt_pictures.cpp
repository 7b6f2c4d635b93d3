// Pictures load by their header and decode when first painted or asked for their pixels:
// the window's pictures are all named at start-up, long before one is shown.
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <string>

#include "platform/qt/qt_picture.h"
#include "qt_fixture.h"
#include "services/sound.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "support/temp_dir.h"
#include "table_screen.h"

namespace {

// Neighbouring pixels always differ, because the colour flips with the parity of x + y, so a
// shifted row or a wrong stride shows up in any comparison of whole images.
QImage Checkers(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.setPixel(x, y, (x + y) % 2 ? qRgb(200, 30, 40) : qRgb(10, 120, 250));
  return img;
}

// The QBuffer writes into `bytes`, so once `save` returns the array holds the whole PNG file
// without touching the disk.
QByteArray PngBytes(const QImage& img) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  img.save(&buffer, "PNG");
  return bytes;
}

// ASSERT_TRUE in a void helper returns from this helper only; if the open fails, the test goes on
// with no file written.
void Write(const std::string& path, const QByteArray& bytes) {
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

using Pictures = QtTest;

TEST_F(Pictures, SizeComesFromTheHeaderAndThePixelsAreDecodedOnceWhenAskedFor) {
  TempDir dir("tarmj-pictures");
  const QImage drawn = Checkers(7, 5);
  Write(dir.File("p.png"), PngBytes(drawn));

  const plat::Picture p = plat::LoadPicture(QString::fromStdString(dir.File("p.png")), "p");
  const plat::QtPictureData* pic = plat::QtPicture(p);
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->Width(), 7);
  EXPECT_EQ(pic->Height(), 5);
  // No decode yet: width and height were read from the header alone.
  EXPECT_EQ(pic->Decodes(), 0);

  EXPECT_EQ(pic->Image(), drawn);
  // Asking for pixels, then a scaled copy, then the pixels again leaves the count at 1, so the
  // first decode is kept and the later calls reuse it.
  pic->Scaled(QSize(14, 10));
  pic->Image();
  EXPECT_EQ(pic->Decodes(), 1);
}

// A picture of more than 65,536 pixels is converted for painting in bands: the pixels come
// out as a conversion in one piece gives them, for a picture with alpha and one with a
// palette.
TEST_F(Pictures, ALargePictureIsConvertedWhole) {
  TempDir dir("tarmj-pictures");
  // 401 x 333 is 133,533 pixels, and the 300 x 290 palette picture below is 87,000, so both are
  // over the 65,536 at which banding starts.
  QImage alpha(401, 333, QImage::Format_ARGB32);
  for (int y = 0; y < alpha.height(); ++y)
    for (int x = 0; x < alpha.width(); ++x)
      alpha.setPixel(x, y, qRgba(x % 256, y % 256, (x * y) % 256, (x + 3 * y) % 256));
  QImage palette = Checkers(300, 290).convertToFormat(QImage::Format_Indexed8);
  // Confirms the conversion really produced a palette, so the second case tests palette pixels and
  // not RGB ones again.
  ASSERT_EQ(palette.format(), QImage::Format_Indexed8);
  struct Case {
    const char* what;
    QImage drawn;
    // The format the picture must hold once converted for painting: premultiplied where there is
    // alpha, plain RGB32 for a palette.
    QImage::Format painted;
  } cases[] = {
      {"alpha", alpha, QImage::Format_ARGB32_Premultiplied},
      {"palette", palette, QImage::Format_RGB32},
  };
  for (const Case& c : cases) {
    const std::string path = dir.File(std::string(c.what) + ".png");
    Write(path, PngBytes(c.drawn));
    const plat::Picture p = plat::LoadPicture(QString::fromStdString(path), c.what);
    const plat::QtPictureData* pic = plat::QtPicture(p);
    ASSERT_NE(pic, nullptr) << c.what;
    // Qt reads the same file and converts it in one call, so a seam between bands or a lost
    // palette entry would make the images differ.
    const QImage expected = QImage(QString::fromStdString(path)).convertToFormat(c.painted);
    EXPECT_EQ(pic->Image().format(), c.painted) << c.what;
    EXPECT_TRUE(pic->Image() == expected) << c.what;
  }
}

TEST_F(Pictures, AMissingOrUndecodableFileGivesNoPicture) {
  TempDir dir("tarmj-pictures");
  const QByteArray png = PngBytes(Checkers(40, 30));
  struct Case {
    const char* what;
    QByteArray bytes;
    bool write;
  };
  const Case cases[] = {
      {"missing", {}, false},
      {"empty", {}, true},
      {"not a picture", "just some text, not a picture at all", true},
      {"PNG cut in its pixel data", png.left(png.size() - 20), true},
      {"PNG cut after its header", png.left(33), true},
      {"PNG signature only", png.left(8), true},
  };
  for (const Case& c : cases) {
    const std::string path = dir.File(std::string(c.what) + ".png");
    if (c.write) Write(path, c.bytes);
    EXPECT_EQ(plat::LoadPicture(QString::fromStdString(path), c.what), nullptr) << c.what;
  }
}

// Runs once per screen in kBothScreens, with each screen's scale deciding which felt the table
// paints.
class FeltPictures : public QtTest, public ::testing::WithParamInterface<Screen> {};

// Only the felt the screen size chose is ever decoded; the window names the other too but
// never shows it.
TEST_P(FeltPictures, OnlyTheChosenFeltIsDecodedWhenTheTableIsPainted) {
  const Screen& s = GetParam();
  MainFormT& f = LayOutScreen(s);
  // Both felts must already exist as pictures after layout alone, though only one of them will
  // ever be shown.
  const plat::QtPictureData* full = plat::QtPicture(P().NamedPicture("table"));
  const plat::QtPictureData* small = plat::QtPicture(P().NamedPicture("table_small"));
  ASSERT_NE(full, nullptr);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(full->Decodes() + small->Decodes(), 0) << "decoded before any paint";

  f.Show();
  P().Pump(30);
  // `grab` makes the window render into a pixmap, so the table is painted even when nothing
  // reaches a real display.
  WindowOf(f)->grab();
  // Only a scale of exactly 1.0 picks the full felt; any other scale picks the small one.
  const bool fullSize = s.scale == 1.0f;
  EXPECT_EQ(full->Decodes(), fullSize ? 1 : 0);
  EXPECT_EQ(small->Decodes(), fullSize ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(BothScreens, FeltPictures, ::testing::ValuesIn(kBothScreens), ScreenName);

}  // namespace
