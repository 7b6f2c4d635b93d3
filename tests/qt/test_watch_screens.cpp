// The watched table's claim word beside the right seat at both sizes, grabbed during the
// two seconds the whole program waits with it up: the widest word, 红中杠, stands on the
// felt, inside its rail, with its bubble, its last character drawn. Grabbed to
// <build>/screens/watch_word_1024.png and watch_word_800.png.
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/bounded.h"
#include "platform/qt/qt_render.h"
#include "qt_fixture.h"
#include "services/codes.h"
#include "services/picture_catalog.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "table_screen.h"
#include "watch/watch_play.h"

namespace {

// The Qt backend with a look at the windows at the start of each blocking wait, once what
// changed before it is painted; the wait itself runs as it does in the program.
class SleepWatchedPlatform : public plat::QtPlatform {
 public:
  SleepWatchedPlatform() : QtPlatform(std::vector<std::string>{}) {}
  void Sleep(plat::Ms ms) override {
    if (onSleep && ms > 0) {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
      onSleep();
    }
    QtPlatform::Sleep(ms);
  }
  std::function<void()> onSleep;
};

class WatchScreens : public QtTest, public ::testing::WithParamInterface<Screen> {
 protected:
  std::unique_ptr<plat::QtPlatform> MakePlatform() override {
    auto p = std::make_unique<SleepWatchedPlatform>();
    sleeps = p.get();
    return p;
  }
  SleepWatchedPlatform* sleeps = nullptr;
};

constexpr Byte kRight = 8;
constexpr Integer kRedDragon = 0x15;

// Red pixels: the claim words are red characters on a clear ground.
bool Red(QColor c) {
  return c.red() > 160 && c.green() < 90 && c.blue() < 90;
}

TEST_P(WatchScreens, TheWidestClaimWordBesideTheRightSeatStaysOnTheFelt) {
  const Screen& s = GetParam();
  MainFormT& f = LayOutScreen(s);
  SeatTheTable();
  StartDealtWall();
  g_bWatch = TRUE16;
  f.Show();
  P().Pump(30);
  // Thirteen backs for every seat, dealt from the right seat on; the watched table is
  // built, as the snapshot leaves it, before the claim.
  plat::Bounded<Integer, 0, 3> tiles;
  for (int round = 0; round < 3; ++round) {
    for (Byte seat : {Byte{8}, Byte{1}, Byte{2}, Byte{4}})
      WatchMoPai(seat, 4, tiles);
  }
  for (Byte seat : {Byte{8}, Byte{1}, Byte{2}, Byte{4}})
    WatchMoPai(seat, 1, tiles);
  g_bSideReady = TRUE16;

  QImage shot;
  bool wordShown = false;
  QRect word, bubble;
  sleeps->onSleep = [&] {
    shot = GrabShot(WindowOf(f), s, "watch_word");
    wordShown = f.Words.Visible() && f.Speak(2).Visible();
    word = plat::SnapRect(f.Words.AbsoluteRectPx());
    bubble = plat::SnapRect(f.Speak(2).AbsoluteRectPx());
  };
  plat::Bounded<Integer, 0, 2> laid;
  laid(2) = kRedDragon;
  WatchOperation(OP_BUGANG, kRight, laid);
  sleeps->onSleep = nullptr;

  ASSERT_FALSE(shot.isNull()) << "no wait with the bubble up";
  EXPECT_TRUE(wordShown);
  EXPECT_EQ(word.width(), 84);
  // Both inside the rail around the felt.
  const double rail = svc::FeltRailPx(s.width);
  for (const QRect& r : {word, bubble}) {
    EXPECT_GE(r.left(), rail);
    EXPECT_LE(r.left() + r.width(), s.width - rail);
  }
  // The last character is on the screen: red in the word's right quarter.
  bool red = false;
  for (int x = word.right() - word.width() / 4; x <= word.right() && !red; ++x) {
    for (int y = word.top(); y <= word.bottom() && !red; ++y)
      red = Red(shot.pixelColor(x, y));
  }
  EXPECT_TRUE(red) << "the word's last character";
}

INSTANTIATE_TEST_SUITE_P(BothSizes, WatchScreens, ::testing::ValuesIn(kBothScreens), ScreenName);

}  // namespace
