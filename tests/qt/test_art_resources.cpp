// The generated pictures as the Qt backend loads them from the program's resources.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <set>
#include <vector>

#include "platform/qt/qt_picture.h"
#include "qt_fixture.h"
#include "services/picture_catalog.h"

namespace {

using ArtResources = QtTest;

TEST_F(ArtResources, EveryCataloguedPictureLoadsAtItsSize) {
  for (const auto& entry : svc::ResourcePictures()) {
    plat::Picture pic = P().ResourcePicture(entry.id, "GIF");
    ASSERT_NE(pic, nullptr) << entry.id;
    EXPECT_EQ(pic->Width(), entry.width) << entry.id;
    EXPECT_EQ(pic->Height(), entry.height) << entry.id;
  }
  for (const auto& entry : svc::WindowPictures()) {
    plat::Picture pic = P().NamedPicture(entry.name);
    ASSERT_NE(pic, nullptr) << entry.name;
    EXPECT_EQ(pic->Width(), entry.width) << entry.name;
    EXPECT_EQ(pic->Height(), entry.height) << entry.name;
  }
}

TEST_F(ArtResources, NothingOutsideTheCatalogueIsEmbedded) {
  // Callers rely on 160 and 418..420 failing to load.
  for (int id : {160, 418, 419, 420, 121, 122, 138, 139, 140, 177, 182,
                 399, 400, 411, 417, 452, 500, 546, 549, 569, 570, 607}) {
    EXPECT_EQ(P().ResourcePicture(id, "GIF"), nullptr) << id;
  }
  for (int id = 1; id < 1000; ++id) {
    bool embedded = QFile::exists(QStringLiteral(":/res/GIF/%1.png").arg(id));
    EXPECT_EQ(embedded, svc::FindResourcePicture(id) != nullptr) << id;
  }
}

TEST_F(ArtResources, TilesOfAViewAreAllDifferent) {
  // A slip in the face dispatch would draw two tiles alike.
  for (int view = 0; view < svc::kTileViews; ++view) {
    std::set<std::size_t> seen;
    std::vector<int> ids;
    for (int entry = 0; entry < 36; ++entry)
      ids.push_back(201 + 36 * view + entry);
    for (int rank = 1; rank <= 9; ++rank)
      ids.push_back(501 + 9 * view + rank - 1);
    for (int id : ids) {
      const plat::QtPictureData* pic = plat::QtPicture(P().ResourcePicture(id, "GIF"));
      ASSERT_NE(pic, nullptr) << id;
      const QImage& img = pic->Image();
      EXPECT_TRUE(seen.insert(qHashBits(img.constBits(), img.sizeInBytes())).second)
          << "tile " << id << " looks like another tile of view " << view;
    }
  }
}

// A lower chow option lies under the top fifth of the one above it: a standing characters
// tile's numeral starts below that band, or 二 and 三 lose their first stroke there.
TEST_F(ArtResources, AStandingCharactersNumeralStartsBelowTheTopFifth) {
  const auto navy = [](QColor c) {
    return c.blue() > c.red() + 30 && c.blue() > c.green() + 20 && c.red() < 120;
  };
  for (int rank = 1; rank <= 9; ++rank) {
    const int id = 201 + 36 * 4 + 18 + rank - 1;
    const QImage& img = plat::QtPicture(P().ResourcePicture(id, "GIF"))->Image();
    int first = -1;
    for (int y = 0; y < img.height() && first < 0; ++y) {
      for (int x = 0; x < img.width() && first < 0; ++x)
        if (navy(img.pixelColor(x, y))) first = y;
    }
    EXPECT_GE(first, img.height() / 5.0) << rank << " of characters";
  }
}

}  // namespace
