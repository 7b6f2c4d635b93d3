// The toolbar at rest and under the pointer, the chat log opened by Alt then C, at both
// screen sizes, and the frame's buttons in their three pictures on a screen larger than the
// table: grabbed to <build>/screens/toolbar_<width>.png, toolbar_hover_<width>.png,
// alt_c_<width>.png, frame_rest.png and frame_pressed.png.
#include <QImage>
#include <QPainter>
#include <string>

#include "chat/chat.h"
#include "chat/chat_windows.h"
#include "net/window_frame.h"
#include "qt_fixture.h"
#include "screen_pixels.h"
#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "table_screen.h"
#include "wiring/main_form_events.h"

namespace {

class ToolbarScreens : public QtTest, public ::testing::WithParamInterface<Screen> {
 protected:
  // Lays out the table for this run's screen and binds the window's events before it is shown,
  // then pumps 30 so that a test's first grab sees a window whose events have been handled.
  MainFormT& LayOutTable() {
    MainFormT& f = LayOutScreen(GetParam());
    BindMainFormEvents(f);
    ClearDesk();
    ShowWallBacks();
    f.Show();
    P().Pump(30);
    return f;
  }
  // Where a control's middle lies in the window.
  static QPointF Middle(const plat::Control& c) {
    const plat::RectPx r = c.AbsoluteRectPx();
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
};

TEST_P(ToolbarScreens, AButtonUnderThePointerShowsItsHoverPicture) {
  MainFormT& f = LayOutTable();
  const Screen& s = GetParam();
  QWidget* window = WindowOf(f);
  const QImage rest = GrabShot(window, s, "toolbar");
  // A move with no button held puts the pointer over button 5, which is what shows its hover
  // picture.
  SendMouse(window, QEvent::MouseMove, Middle(f.AnNiu(5)), Qt::NoButton, Qt::NoButton);
  P().Pump(30);
  const QImage hover = GrabShot(window, s, "toolbar_hover");
  const plat::Image& results = f.AnNiu(5);
  // Checks the model as well as the pixels: the button now holds the GIF resource for
  // g_anNiuGif(13).
  EXPECT_EQ(results.GetPicture(), P().ResourcePicture(GifId(g_anNiuGif(13)), "GIF"));
  const QRect r = plat::SnapRect(results.AbsoluteRectPx());
  // The same rectangle is cut from both grabs, so only a change in that button's own pixels can
  // make the two cuts differ.
  EXPECT_NE(rest.copy(r), hover.copy(r)) << "the hovered button looks different";
  const QRect other = plat::SnapRect(f.AnNiu(6).AbsoluteRectPx());
  // Button 6 must stay the same, so the hover reaches no further than the button under the
  // pointer.
  EXPECT_EQ(rest.copy(other), hover.copy(other)) << "its neighbour does not";
}

TEST_P(ToolbarScreens, AltThenCOnTheTableOpensTheChatLogOverIt) {
  MainFormT& f = LayOutTable();
  QWidget* window = WindowOf(f);
  for (const char* line : {"安娜说道: 大家好", "Bob说道: 快点出牌吧。", "你说道: hello"})
    AddToChatLog(line);
  // Alt is sent alone first and C follows with Alt still held, the order in which the two keys
  // reach the window.
  SendKey(window, Qt::Key_Alt, Qt::AltModifier);
  SendKey(window, Qt::Key_C, Qt::AltModifier, "c");
  P().Pump(30);
  const Talk& log = plat::TheForm<Talk>();
  ASSERT_TRUE(log.Visible());
  // The chat log is a window of its own, so the main window's grab leaves it out and it is painted
  // on afterwards.
  QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  {
    QPainter painter(&shot);
    QWidget* over = WindowOf(log);
    // Drawn at its offset from the main window: a log at (300, 200) over a window at (100, 50)
    // lands at (200, 150).
    painter.drawPixmap(over->geometry().topLeft() - window->geometry().topLeft(), over->grab());
  }
  SaveShot(shot, "alt_c_" + std::to_string(GetParam().width));
  EXPECT_TRUE(window->geometry().contains(WindowOf(log)->geometry()));
}

INSTANTIATE_TEST_SUITE_P(BothScreens, ToolbarScreens, ::testing::ValuesIn(kBothScreens),
                         ScreenName);

// Only a screen larger than the table has the frame: the window as start-up frames it there.
TEST_F(QtTest, TheFrameButtonsShowTheirNormalHoverAndPressedPictures) {
  MainFormT& f = LayOutScreen(kBothScreens[0]);
  BindMainFormEvents(f);
  f.Move(0, 0, 15600, 11940);
  DrawSkin();
  // Pic1 is inset 120 from the left and right edges, 300 from the top and 120 from the bottom,
  // which leaves the frame's border uncovered.
  f.Pic1.Move(120, 300, f.Width() - 240, f.Height() - 420);
  f.Show();
  P().Pump(30);
  QWidget* window = WindowOf(f);
  const QImage rest = window->grab().toImage();
  SaveShot(rest, "frame_rest");
  const QRect close = plat::SnapRect(f.ImgClose(0).AbsoluteRectPx());
  const QRect min = plat::SnapRect(f.ImgMin(0).AbsoluteRectPx());
  // Both buttons must lie inside the grab; otherwise the copies below would be cut from outside
  // the image.
  ASSERT_TRUE(rest.rect().contains(close) && rest.rect().contains(min));

  SendMouse(window, QEvent::MouseMove, QRectF(min).center(), Qt::NoButton, Qt::NoButton);
  P().Pump(10);
  const QImage hovered = window->grab().toImage();
  EXPECT_NE(rest.copy(min), hovered.copy(min)) << "the minimise button's hover picture";
  // The pointer moves onto the close button before the press, which takes the hover away from the
  // minimise button.
  SendMouse(window, QEvent::MouseMove, QRectF(close).center(), Qt::NoButton, Qt::NoButton);
  SendMouse(window, QEvent::MouseButtonPress, QRectF(close).center(), Qt::LeftButton,
            Qt::LeftButton);
  P().Pump(10);
  const QImage pressed = window->grab().toImage();
  SaveShot(pressed, "frame_pressed");
  // Compares the grabbed pixel at the close button's middle with the pixel that ImgClose(3) shows
  // at the same offset inside the button.
  EXPECT_TRUE(Near(pressed.pixelColor(close.center()),
                   Shown(f.ImgClose(3), close.center() - close.topLeft())))
      << "the close button's pressed picture";
  EXPECT_NE(pressed.copy(close), hovered.copy(close));
}

}  // namespace
