// The empty table as the player first sees it, at both screen sizes: grabbed to
// <build>/screens/table_1024.png and table_800.png and checked at a few pixels.
#include <QImage>
#include <cstdlib>
#include <vector>

#include "platform/qt/qt_picture.h"
#include "platform/qt/qt_render.h"
#include "qt_fixture.h"
#include "screen_pixels.h"
#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "table/table_canvas.h"
#include "table_screen.h"

namespace {

class TableScreens : public QtTest, public ::testing::WithParamInterface<Screen> {
 protected:
  // The table as start-up and the start of a hand leave it: both layout passes, the reset
  // canvas and every wall tile showing its back.
  MainFormT& LayOutTable() {
    MainFormT& f = LayOutScreen(GetParam());
    ClearDesk();
    ShowWallBacks();
    f.Show();
    P().Pump(30);
    return f;
  }
};

TEST_P(TableScreens, WallAndToolbarAreDrawnWhereTheModelPutsThem) {
  MainFormT& f = LayOutTable();
  const Screen& s = GetParam();
  const QImage shot = GrabShot(WindowOf(f), s, "table");

  struct Probe {
    const char* what;
    const plat::Image& image;
    bool edge;  // also a point near the bottom edge, where a tile shows its side
  };
  // Controls that nothing covers: the front tile of three walls and a toolbar button.
  const Probe probes[] = {
      {"own wall tile", f.MJ_Image(1), true},
      {"left wall tile", f.MJ_Image(36), true},
      {"right wall tile", f.MJ_Image(139), true},
      {"toolbar button", f.AnNiu(3), false},
  };
  for (const Probe& p : probes) {
    const QRect r = plat::SnapRect(p.image.AbsoluteRectPx());
    std::vector<QPoint> offsets = {QPoint(r.width() / 2, r.height() / 2)};
    if (p.edge) offsets.emplace_back(r.width() / 2, r.height() - 3);
    for (QPoint offset : offsets) {
      const QColor got = shot.pixelColor(r.topLeft() + offset);
      const QColor want = Shown(p.image, offset);
      EXPECT_TRUE(Near(got, want))
          << p.what << " at " << offset.x() << "," << offset.y() << ": " << got.name().toStdString()
          << " instead of " << want.name().toStdString();
    }
  }

  // The felt in the middle of the table, where nothing stands before a hand.
  const plat::QtPictureData* felt =
      plat::QtPicture(s.scale < 1.0f ? f.Pic2.GetPicture() : f.Pic1.GetPicture());
  ASSERT_NE(felt, nullptr);
  const QPoint middle(s.width / 2 - 20, s.height / 2 - 50);
  EXPECT_TRUE(Near(shot.pixelColor(middle), felt->Image().pixelColor(middle)));
}

INSTANTIATE_TEST_SUITE_P(BothScreens, TableScreens, ::testing::ValuesIn(kBothScreens), ScreenName);

}  // namespace
