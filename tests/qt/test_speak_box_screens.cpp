// Speech bubbles on the screen: a floating window shaped by its picture and shown at its
// opacity, and the table with a bubble beside each seat at both screen sizes, grabbed to
// <build>/screens/speak_boxes_1024.png and speak_boxes_800.png.
#include <QImage>
#include <QRegion>
#include <QWidget>
#include <string>

#include "chat/chat.h"
#include "chat/speak_box.h"
#include "platform/qt/qt_picture.h"
#include "platform/qt/qt_render.h"
#include "platform/qt/qt_test_control.h"
#include "qt_fixture.h"
#include "screen_pixels.h"
#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "table/table_canvas.h"
#include "table_screen.h"

namespace {

const QColor kKey(255, 0, 255);
const QColor kInk(20, 40, 200);

// 40 by 20 pixels of the key colour with an ink block at columns 10..29, rows 5..14.
QImage BlockPicture() {
  QImage img(40, 20, QImage::Format_RGB32);
  img.fill(kKey);
  for (int y = 5; y < 15; ++y)
    for (int x = 10; x < 30; ++x)
      img.setPixelColor(x, y, kInk);
  return img;
}

class SpeakBoxView : public QtTest {
 protected:
  MainFormT& ShowTable() {
    MainFormT& f = LayOutScreen(kBothScreens[0]);
    ClearDesk();
    f.Show();
    P().Pump(30);
    return f;
  }
};

TEST_F(SpeakBoxView, TheBubbleFloatsAndShowsOnlyItsShapeAtItsOpacity) {
  P().AddPicture("window/speakbox2", BlockPicture());
  MainFormT& f = ShowTable();
  CreateSpeakBox(2);
  frmSpeakBox& box = *FindSpeakBox(2);
  ShowSpeakBox(2, "", 210, 8, 4, 2000);
  StopSpeakBoxFade(box);
  SetFormAlpha(box, 128);
  P().Pump(30);

  QWidget* window = WindowOf(box);
  ASSERT_TRUE(window->isVisible());
  for (const Qt::WindowType flag : {Qt::FramelessWindowHint, Qt::X11BypassWindowManagerHint,
                                    Qt::WindowDoesNotAcceptFocus, Qt::WindowStaysOnTopHint}) {
    EXPECT_TRUE(window->windowFlags() & flag) << flag;
  }
  EXPECT_EQ(window->mask(), QRegion(10, 5, 20, 10));
  EXPECT_EQ(window->pos(), QPoint(410, 70));
  EXPECT_DOUBLE_EQ(window->windowOpacity(), 128 / 255.0);

  const QImage table = WindowOf(f)->grab().toImage();
  const QImage shot = plat::ScreenShot(*WindowOf(f));
  const QPoint inside(410 + 20, 70 + 10), outside(410 + 3, 70 + 3);
  EXPECT_EQ(shot.pixelColor(outside), table.pixelColor(outside)) << "the key colour is cut away";
  const QColor under = table.pixelColor(inside);
  const QColor got = shot.pixelColor(inside);
  const double a = 128 / 255.0;
  const QColor want(static_cast<int>(under.red() * (1 - a) + kInk.red() * a),
                    static_cast<int>(under.green() * (1 - a) + kInk.green() * a),
                    static_cast<int>(under.blue() * (1 - a) + kInk.blue() * a));
  EXPECT_TRUE(Near(got, want)) << got.name().toStdString() << " instead of "
                               << want.name().toStdString();
}

TEST_F(SpeakBoxView, ABubbleWithoutAPixelToShowStaysHidden) {
  QImage blank(40, 20, QImage::Format_RGB32);
  blank.fill(kKey);
  P().AddPicture("window/speakbox1", blank);
  ShowTable();
  CreateSpeakBox(1);
  ShowSpeakBox(1, "你好", 210, 8, 4, 2000);
  P().Pump(30);
  const frmSpeakBox& box = *FindSpeakBox(1);
  ASSERT_TRUE(box.Shape().has_value());
  EXPECT_TRUE(box.Shape()->Empty());
  EXPECT_TRUE(box.Visible());
  EXPECT_FALSE(WindowOf(box)->isVisible());
}

class SpeakBoxScreens : public QtTest, public ::testing::WithParamInterface<Screen> {};

// The bubbles of all four seats at full opacity over a seated table: each tail toward its
// seat, the phrase inside the bubble, the felt around it.
TEST_P(SpeakBoxScreens, ABubbleBesideEachSeat) {
  const Screen& s = GetParam();
  MainFormT& f = LayOutScreen(s);
  SeatTheTable();
  ClearDesk();
  ShowWallBacks();
  const char* names[4] = {"我自己", "左家", "对家", "右家"};
  for (int k = 0; k <= 3; ++k) {
    LoadGifResource(GifId(g_touGif(static_cast<Integer>(k + 1))), "GIF", f.Tou(k));
    f.Tou(k).SetVisible(true);
    f.Nid(k).SetCaption(std::string("[新手] ") + names[k]);
    f.Nid(k).SetVisible(true);
  }
  f.Show();
  P().Pump(30);
  const char* phrases[4] = {
      "大家好！", "快点出牌吧。", "不好意思，我先走了。",
      "这牌打得好！这一句长得放不下，泡泡只显示它放得下的部分，别的都被剪掉。"};
  for (Integer seat = 0; seat <= 3; ++seat) {
    CreateSpeakBox(seat);
    ShowSpeakBox(seat, phrases[seat], 210, 8, 4, 2000);
  }
  // Into the hold, where the fade has reached its full opacity (a busy machine delays the
  // ticks, and the timer makes up none of them).
  ASSERT_TRUE(PumpUntil(
      [] {
        for (Integer seat = 0; seat <= 3; ++seat)
          if (FindSpeakBox(seat)->Opacity() != 208) return false;
        return true;
      },
      3000));
  for (Integer seat = 0; seat <= 3; ++seat) {
    SCOPED_TRACE(seat);
    const frmSpeakBox& box = *FindSpeakBox(seat);
    ASSERT_TRUE(box.Shape().has_value());
    EXPECT_FALSE(box.Shape()->Empty()) << "the picture's pixels were read";
    EXPECT_TRUE(WindowOf(box)->isVisible());
  }
  const QImage shot = plat::ScreenShot(*WindowOf(f));
  SaveShot(shot, "speak_boxes_" + std::to_string(s.width));
  EXPECT_EQ(shot.size(), QSize(s.width, s.height));

  // The bubble's corner is cut away: the table shows there; above the phrase lies the
  // bubble's cream.
  const QImage table = WindowOf(f)->grab().toImage();
  for (Integer seat = 0; seat <= 3; ++seat) {
    SCOPED_TRACE(seat);
    const frmSpeakBox& box = *FindSpeakBox(seat);
    const QPoint at = WindowOf(box)->pos();
    EXPECT_EQ(shot.pixelColor(at + QPoint(1, 1)), table.pixelColor(at + QPoint(1, 1)));
    const QPoint phrase = at + plat::SnapRect(box.labPhrase.AbsoluteRectPx()).topLeft();
    EXPECT_GT(shot.pixelColor(phrase + QPoint(40, -4)).lightness(), 180);
  }
}

INSTANTIATE_TEST_SUITE_P(BothScreens, SpeakBoxScreens, ::testing::ValuesIn(kBothScreens),
                         ScreenName);

}  // namespace
