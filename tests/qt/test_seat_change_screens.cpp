// The random seat-change display on the screen at both sizes, as the entering player's
// first set-up shows it: the picture, its caption and the panel under it. Grabbed to
// <build>/screens/seat_change_<width>.png.
#include <QFontMetrics>
#include <QImage>
#include <cstdlib>
#include <string>
#include <vector>

#include "dispatch/arms.h"
#include "platform/qt/qt_fonts.h"
#include "qt_fixture.h"
#include "screen_pixels.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "table_screen.h"

namespace {

class SeatChangeScreens : public QtTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(SeatChangeScreens, PictureCaptionAndPanelAreSeenInsideTheWindow) {
  const Screen& s = GetParam();
  MainFormT& f = LayOutScreen(s);
  const std::string layoutCaption = f.LblShuffle.Caption();
  f.Show();
  // The table entered while a seat change runs (the panel's page is the e2e cases' part).
  g_adPanelUrl = "";
  Msg.Fill(0);
  InstrRecord entering;
  entering.cmd = 16;
  entering.value(2) = 1;
  OnTableState(entering);
  ASSERT_TRUE(f.ImgShuffle.Visible());
  ASSERT_TRUE(f.LblShuffle.Visible());
  P().Pump(30);
  const QImage shot = GrabShot(WindowOf(f), s, "seat_change");

  const QRect window(0, 0, s.width, s.height);
  const QRect picture = plat::SnapRect(f.ImgShuffle.AbsoluteRectPx());
  const QRect caption = plat::SnapRect(f.LblShuffle.AbsoluteRectPx());
  const QRect panel = plat::SnapRect(f.WebBrowser2.AbsoluteRectPx());
  EXPECT_FALSE(picture.isEmpty());
  EXPECT_TRUE(window.contains(picture));
  EXPECT_TRUE(picture.contains(caption));
  // Right under the picture, as wide and twice as tall, and still inside the window.
  EXPECT_FALSE(panel.isEmpty());
  EXPECT_TRUE(window.contains(panel));
  EXPECT_LE(std::abs(panel.top() - picture.bottom() - 1), 1);
  EXPECT_LE(std::abs(panel.width() - picture.width()), 1);
  EXPECT_LE(std::abs(panel.height() - 2 * picture.height()), 2);
  // Nothing a player reads or types into between hands lies under the display.
  for (const plat::Control* c : std::vector<const plat::Control*>{
           &f.Sysmsg(0), &f.Sysmsg(1), &f.Chat, &f.Nid(0), &f.Cash(0), &f.Tou(0)}) {
    SCOPED_TRACE(c->Name());
    const QRect r = plat::SnapRect(c->AbsoluteRectPx());
    EXPECT_FALSE(r.intersects(panel));
    EXPECT_FALSE(r.intersects(picture));
  }

  // The picture is drawn below its caption.
  const QPoint below(picture.width() / 2, picture.height() * 3 / 4);
  EXPECT_TRUE(Near(shot.pixelColor(picture.topLeft() + below), Shown(f.ImgShuffle, below)));
  // The caption's colour is seen on it, and each of its texts fits on its one line.
  const QColor ink = plat::ToQColor(f.LblShuffle.ForeColor());
  bool inked = false;
  for (int y = caption.top(); y <= caption.bottom() && !inked; ++y) {
    for (int x = caption.left(); x <= caption.right() && !inked; ++x)
      inked = Near(shot.pixelColor(x, y), ink);
  }
  EXPECT_TRUE(inked);
  const QFontMetrics metrics(plat::DesignFont(f.LblShuffle.GetFont()));
  std::vector<std::string> texts = {layoutCaption};
  for (Integer k = 0; k <= 3; ++k)
    texts.push_back(g_shuffleCaption(k));
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    EXPECT_LE(metrics.horizontalAdvance(QString::fromStdString(text)), caption.width());
    EXPECT_LE(metrics.height(), caption.height());
  }
}

INSTANTIATE_TEST_SUITE_P(BothScreens, SeatChangeScreens, ::testing::ValuesIn(kBothScreens),
                         ScreenName);

}  // namespace
