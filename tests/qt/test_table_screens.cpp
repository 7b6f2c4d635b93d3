// The empty table as the player first sees it, at both screen sizes: grabbed to
// <build>/screens/table_1024.png and table_800.png and checked at a few pixels, and its
// lower edge's texts (table_edge_<width>.png).
#include <QFontMetrics>
#include <QImage>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/qt/qt_fonts.h"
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

// The texts along the table's lower edge, as a seated player sees them: the caption strip
// with the table's name, the ticker with the welcome line moved up to its first line, and
// the chat log's label.
TEST_P(TableScreens, TheLowerEdgesTextsAreSeenWholeInsideTheWindow) {
  MainFormT& f = LayOutTable();
  const Screen& s = GetParam();
  f.Location.SetCaption("测试桌");
  const std::string lines[2] = {"欢迎进入Tarrow麻将 www.tarrow.example", "游戏将在15秒内开始"};
  for (int i = 0; i <= 1; ++i)
    f.Sysmsg(i).AddItem(lines[i]);
  P().Pump(30);
  GrabShot(WindowOf(f), s, "table_edge");

  // The strip's ink ends inside the window, and the table's name inside the strip.
  const QRect strip = plat::SnapRect(f.imgLocation.AbsoluteRectPx());
  int inked = -1;
  for (int x = 0; x < strip.width(); ++x) {
    if (Shown(f.imgLocation, QPoint(x, strip.height() / 2)).alpha() > 0) inked = x;
  }
  EXPECT_LT(strip.left() + inked, s.width);
  EXPECT_LE(plat::SnapRect(f.Location.AbsoluteRectPx()).right(), strip.left() + inked);

  // Each ticker line has the list's whole width: no scroll bar takes a part of it.
  for (int i = 0; i <= 1; ++i) {
    SCOPED_TRACE(i);
    auto* list = dynamic_cast<QListWidget*>(ViewOf(f).NativeWidget(f.Sysmsg(i)));
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->verticalScrollBar()->isVisible());
    // The margins the item views keep either side of an item's text.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    const QFontMetrics metrics(list->font());
    EXPECT_GE(list->viewport()->width(),
              metrics.horizontalAdvance(QString::fromStdString(lines[i])) + 2 * margin);
  }

  // "聊天" stands on one line.
  const QFontMetrics chat(plat::DesignFont(f.Lbchat.GetFont()));
  EXPECT_LE(chat.horizontalAdvance(QString::fromStdString(f.Lbchat.Caption())),
            plat::SnapRect(f.Lbchat.AbsoluteRectPx()).width());
}

INSTANTIATE_TEST_SUITE_P(BothScreens, TableScreens, ::testing::ValuesIn(kBothScreens), ScreenName);

}  // namespace
