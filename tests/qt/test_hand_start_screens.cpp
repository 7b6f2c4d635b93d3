// The table as a hand's start leaves it, at both screen sizes: the walls with the spare
// pair, the dealer mark, the compass and the dice multiple, grabbed to
// <build>/screens/hand_start_1024.png and hand_start_800.png and checked at a few pixels;
// the dice on the felt as they roll, grabbed to hand_start_1024_dice.png and
// hand_start_800_dice.png.
#include <QImage>
#include <cstdlib>
#include <functional>
#include <string>

#include "dispatch/dispatcher.h"
#include "platform/qt/qt_picture.h"
#include "platform/qt/qt_render.h"
#include "qt_fixture.h"
#include "screen_pixels.h"
#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "table/table_canvas.h"
#include "table/table_layout.h"
#include "table_screen.h"

namespace {

class HandStartScreens : public QtTest, public ::testing::WithParamInterface<Screen> {
 protected:
  // The window as start-up and seating leave it: both layout passes, the own seat 4 with
  // the compass turned to it, and seat 8 named the dealer's wind.
  MainFormT& SeatedTable() {
    const Screen& s = GetParam();
    MainFormT& f = LayOutScreen(s);
    // On a small screen start-up also moves the dealer display to its places.
    if (s.scale < 1.0f) {
      f.Host.Move(6, 192);
      f.Zhuang.Move(45, 192);
    }
    SeatTheTable();
    ShowZhiNan();
    f.Zhuang.SetCaption("东");
    ClearDesk();
    f.Show();
    P().Pump(30);
    return f;
  }

  // Instruction 4 as the receive task hands it on: dealer seat 8, dice 3 4 2 5, multiple 2.
  static void StartHand() {
    Msg.Fill(0);
    Msg(kCmdOffset) = static_cast<Byte>(INS_HAND_START);
    Msg(18) = 2;
    Rinfo = InstrRecord{};
    Rinfo.cmd = INS_HAND_START;
    Rinfo.seat = 8;
    const Integer dice[4] = {3, 4, 2, 5};
    for (int i = 0; i <= 3; ++i)
      Rinfo.value(i) = dice[i];
    DispatchInstruction(Rinfo);
  }
};

TEST_P(HandStartScreens, TheTableAwaitsTheDealWithWallsDealerCompassAndDiceMultiple) {
  MainFormT& f = SeatedTable();
  const Screen& s = GetParam();
  // The window as the dice roll, grabbed the first time the loop runs while they show.
  QImage rolling;
  std::function<void()> watch = [&] {
    if (f.Sai_Image(0).Visible()) {
      rolling = WindowOf(f)->grab().toImage();
      return;
    }
    P().Loop().Post(P().Now() + 1, watch);
  };
  P().Loop().Post(P().Now() + 1, watch);
  StartHand();
  P().Pump(30);

  const QImage shot = GrabShot(WindowOf(f), s, "hand_start");
  ASSERT_FALSE(rolling.isNull());
  SaveShot(rolling, "hand_start_" + std::to_string(s.width) + "_dice");

  // Controls nothing covers: a front tile of three walls, the compass, the dealer mark and
  // the two die faces of the multiple.
  struct Probe {
    const char* what;
    const plat::Image& image;
  };
  const Probe probes[] = {
      {"own wall tile", f.MJ_Image(1)},
      {"left wall tile", f.MJ_Image(36)},
      {"right wall tile", f.MJ_Image(139)},
      {"compass", f.ZhiNan},
      {"dealer mark", f.Host},
      {"first die face", f.imgsezi(0)},
      {"second die face", f.imgsezi(1)},
  };
  for (const Probe& p : probes) {
    ASSERT_TRUE(p.image.ShownOnScreen()) << p.what;
    const QRect r = plat::SnapRect(p.image.AbsoluteRectPx());
    const QPoint offset(r.width() / 2, r.height() / 2);
    const QColor got = shot.pixelColor(r.topLeft() + offset);
    const QColor want = Shown(p.image, offset);
    EXPECT_TRUE(Near(got, want)) << p.what << ": " << got.name().toStdString() << " instead of "
                                 << want.name().toStdString();
  }
  // Two different faces: the second pair of the dice.
  EXPECT_NE(f.imgsezi(0).GetPicture(), f.imgsezi(1).GetPicture());
  EXPECT_EQ(f.lblDifen.Caption(), "7");
  EXPECT_TRUE(f.MJ_Image(144).ShownOnScreen());
  EXPECT_TRUE(f.MJ_Image(145).ShownOnScreen());
  EXPECT_FALSE(f.Sai_Image(0).Visible());
}

INSTANTIATE_TEST_SUITE_P(BothScreens, HandStartScreens, ::testing::ValuesIn(kBothScreens),
                         ScreenName);

}  // namespace
