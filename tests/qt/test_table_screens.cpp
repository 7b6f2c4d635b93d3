// The empty table as the player first sees it, at both screen sizes: grabbed to
// <build>/screens/table_1024.png and table_800.png and checked at a few pixels.
#include <QDir>
#include <QImage>
#include <cstdlib>
#include <vector>

#include "platform/qt/qt_picture.h"
#include "platform/qt/qt_render.h"
#include "platform/system.h"
#include "qt_fixture.h"
#include "screen_pixels.h"
#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "table/form_layout.h"
#include "table/table_canvas.h"
#include "wiring/program_state.h"

namespace {

struct Screen {
  float scale;
  int width, height;
  const char* file;
};

class TableScreens : public QtTest, public ::testing::WithParamInterface<Screen> {
 protected:
  // The table as start-up and the start of a hand leave it: both layout passes, the reset
  // canvas and every wall tile showing its back.
  MainFormT& LayOutTable() {
    const Screen& s = GetParam();
    InitProgramState();
    g_scaleX = g_scaleY = s.scale;
    InitGifTables();
    InitFormLayout();
    InitFormLayout2();
    ClearDesk();
    for (int side = 0; side <= 3; ++side) {
      for (int k = 0; k < 36; ++k)
        ShowPaiPicture(static_cast<Integer>(36 * side + k), static_cast<Integer>(8 + 36 * side));
    }
    MainFormT& f = MainForm();
    const double tw = plat::kTwipsPerPixel;
    f.Move(0, 0, s.width * tw, s.height * tw);
    f.Pic1.Move(0, 0, s.width * tw, s.height * tw);
    if (s.scale < 1.0f) {
      // What start-up does on a small screen: the small felt painted into the canvas.
      f.Pic1.SetPicture(nullptr);
      f.Pic1.PaintPicture(f.Pic2.GetPicture(), 0, 0, f.Pic2.Width(), f.Pic2.Height(), 0, 0,
                          f.Pic2.Width(), f.Pic2.Height());
      f.Pic1.ZOrder(1);
    }
    f.Show();
    P().Pump(30);
    return f;
  }
};

TEST_P(TableScreens, WallAndToolbarAreDrawnWhereTheModelPutsThem) {
  MainFormT& f = LayOutTable();
  const Screen& s = GetParam();
  const QImage shot = WindowOf(f)->grab().toImage();
  const QString dir = QString::fromStdString(plat::ExecutableFolder()) + "/screens";
  QDir().mkpath(dir);
  ASSERT_TRUE(shot.save(dir + "/" + s.file));
  ASSERT_EQ(shot.size(), QSize(s.width, s.height));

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

INSTANTIATE_TEST_SUITE_P(BothScreens, TableScreens,
                         ::testing::Values(Screen{1.0f, 1024, 768, "table_1024.png"},
                                           Screen{0.78125f, 800, 600, "table_800.png"}));

}  // namespace
