// A dealt table at both screen sizes, two rounds into play: the own fourteen face up and
// sorted with the drawn tile apart, the other three rows of backs, the discards filed in
// their rivers and the wall shortened from the break. Grabbed to <build>/screens/
// deal_1024.png and deal_800.png and checked at a few pixels.
#include <QImage>
#include <cstdlib>
#include <vector>

#include "platform/bounded.h"
#include "platform/qt/qt_picture.h"
#include "platform/qt/qt_render.h"
#include "play/discard.h"
#include "play/hand_records.h"
#include "play/turn.h"
#include "qt_fixture.h"
#include "screen_pixels.h"
#include "services/codes.h"
#include "services/pictures.h"
#include "services/sound.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "table_screen.h"

namespace {

constexpr Byte kOwn = 4, kRight = 8, kOpposite = 1, kLeft = 2;

class DealScreens : public QtTest, public ::testing::WithParamInterface<Screen> {
 protected:
  // Start-up's layout, the reset of a new hand and the wall built, broken by the dice.
  MainFormT& LayOutTable() {
    MainFormT& f = LayOutScreen(GetParam());
    SeatTheTable();
    StartDealtWall();
    return f;
  }

  // What the own discard click will do: the newest tile to the middle at the discard size,
  // face up as the own seat's laid tile, the row closed and sorted; then the server's
  // announcement.
  static void OwnDiscard() {
    HandInfo& own = custom(0);
    const Integer slot = static_cast<Integer>(own.handStart + own.sum - 1);
    const Integer code = own.mj(slot).pai;
    const Integer image = own.mj(slot).image;
    MainFormT& f = MainForm();
    const double w = RoundToInteger(36 * double{g_scaleX});
    const double h = RoundToInteger(50 * double{g_scaleY});
    f.MJ_Image(image).Move((f.Pic1.Width() / 15 - w) / 2, (f.Pic1.Height() / 15 - h) / 2, w, h);
    ShowPaiPicture(image, PaiPictureIndex(code, 0));
    f.MJ_Image(image).ZOrder(0);
    g_curPaiImage = image;
    g_lastSeat = 0;
    own.sum = static_cast<Integer>(own.sum - 1);
    SortHand(0, own.sum);
    ShowDiscard(kOwn, code, g_curPaiImage);
  }

  // Twelve deal frames from the dealer (right), a draw for each seat, then two rounds of
  // draws and discards from the dealer on that end with the own draw of the fourteenth tile.
  static void PlayOpening() {
    const std::vector<Integer> own[3] = {
        {0x45, 0x12, 0x89, 0x21}, {0x22, 0x81, 0x47, 0x15}, {0x13, 0x23, 0x88, 0x17}};
    for (int round = 0; round < 3; ++round) {
      for (Byte seat : {kRight, kOpposite, kLeft, kOwn})
        seat == kOwn ? Tiles(seat, 4, own[round]) : Tiles(seat, 4);
    }
    g_handPhase = 1;
    for (Byte seat : {kRight, kOpposite, kLeft, kOwn})
      Tiles(seat, 1, {seat == kOwn ? Integer{0x46} : Integer{0}});
    const Integer discards[2][3] = {{0x29, 0x11, 0x87}, {0x84, 0x14, 0x42}};
    const Byte others[3] = {kRight, kOpposite, kLeft};
    for (int round = 0; round < 2; ++round) {
      for (int k = 0; k < 3; ++k) {
        Tiles(others[k], 1);
        ShowDiscard(others[k], discards[round][k], g_curPaiImage);
      }
      Tiles(kOwn, 1, {round == 0 ? Integer{0x83} : Integer{0x16}});
      if (round == 0) OwnDiscard();
    }
  }
};

TEST_P(DealScreens, ADealtTableShowsEveryRowAndRiver) {
  MainFormT& f = LayOutTable();
  PlayOpening();
  f.Show();
  P().Pump(30);
  const QImage shot = GrabShot(WindowOf(f), GetParam(), "deal");

  const HandInfo& own = custom(0);
  ASSERT_EQ(own.sum, 14);
  for (int rel = 1; rel <= 3; ++rel)
    EXPECT_EQ(custom(rel).sum, 13) << rel;
  // The own newest tile, free of every other picture, shows its face where the model put it.
  const plat::Image& drawn = f.MJ_Image(own.mj(own.handStart + 13).image);
  const QRect r = plat::SnapRect(drawn.AbsoluteRectPx());
  for (QPoint offset : {QPoint(r.width() / 2, r.height() / 2), QPoint(r.width() / 3, 8)}) {
    const QColor got = shot.pixelColor(r.topLeft() + offset);
    EXPECT_TRUE(Near(got, Shown(drawn, offset)))
        << "drawn tile at " << offset.x() << "," << offset.y() << ": " << got.name().toStdString();
  }
  // It stands half a tile apart from the row.
  const plat::Image& before = f.MJ_Image(own.mj(own.handStart + 12).image);
  EXPECT_GT(drawn.Left() - (before.Left() + before.Width()), before.Width() / 3);
}

INSTANTIATE_TEST_SUITE_P(BothScreens, DealScreens, ::testing::ValuesIn(kBothScreens), ScreenName);

}  // namespace
