// The wild tile (instruction 14) and the reveal frames (15): the tiles each seat still has
// to reveal, the further wall tiles and the wall slots the player may click afterwards.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "support/dispatch_fixture.h"
#include "support/hand_fixture.h"
#include "ui/hand_input.h"

namespace {

class RevealArms : public DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    for (int rel = 0; rel <= 3; ++rel)
      custom(rel).seat = kSeatBits[rel];
    NewHand();
  }
  // A reveal frame of the own seat: it files nothing, so only the arm's own work shows.
  static Frame OwnReveal(int b16, int b17, int b18) {
    return Frame(15).Seat(kOwnSeat).Bytes(16, {b16, b17, b18});
  }
  using Picture = std::tuple<std::string, double, double, double, double, bool>;
  static std::vector<Picture> Pictures() {
    std::vector<Picture> out;
    for (Integer i = 0; i <= 145; ++i) {
      const plat::Image& p = MainForm().MJ_Image(i);
      out.emplace_back(PictureOf(p), p.Left(), p.Top(), p.Width(), p.Height(), p.Visible());
    }
    return out;
  }
};

TEST_F(RevealArms, TheWildTileStoresBothCodesAndDrawsNothing) {
  const auto before = Pictures();
  Dispatch(Frame(14).Value(2, 0x21).Value(3, 0x18));
  EXPECT_EQ(g_wildPai, 33);
  EXPECT_EQ(g_wildArg, 24);
  EXPECT_EQ(Pictures(), before);
}

TEST_F(RevealArms, TheTilesLeftAreCountedOncePerHandAndAgainAfterTheNextDeal) {
  const Integer sums[4] = {13, 10, 7, 4};
  for (Integer i = 0; i <= 3; ++i) {
    custom(i).sum = sums[i];
    g_kouTotalNum(i) = static_cast<Integer>(i);
    g_kouFlowerNum(i) = static_cast<Integer>(i == 3 ? 1 : 0);
  }
  Dispatch(OwnReveal(0, 0, 0));
  const Integer counted[4] = {13, 11, 9, 6};
  for (Integer i = 0; i <= 3; ++i)
    EXPECT_EQ(g_revealLeft(i), counted[i]) << i;

  // A second frame of the hand leaves the counts as the first made them.
  custom(1).sum = 1;
  Dispatch(OwnReveal(0, 0, 0));
  EXPECT_EQ(g_revealLeft(1), 11);

  // The first deal frame of the next hand arms the count again.
  NewHand();
  Dispatch(Frame(1).Seat(kLeftSeat));
  ASSERT_EQ(custom(1).sum, 4);
  Dispatch(OwnReveal(0, 0, 0));
  EXPECT_EQ(g_revealLeft(1), 4);
  EXPECT_EQ(g_revealLeft(2), 0);
}

TEST_F(RevealArms, TheExtraTilesTakeTheirSlotsFromTheWallsTailAndHead) {
  struct Case {
    Integer tail;
    Integer first, second;
  };
  // 140 starts a tail block; 139 steps on as the head would.
  const Case tails[] = {{144, 144, 145}, {145, 145, 141}, {140, 140, 135}, {139, 139, 141}};
  for (const Case& c : tails) {
    NewHand();
    g_revealKouNum = 0;  // as the wall building leaves it
    g_wallTail = c.tail;
    g_revealKouSlot.Fill(77);
    Dispatch(OwnReveal(5, 9, 0));
    EXPECT_EQ(g_revealKouNum, 2) << c.tail;
    EXPECT_EQ(g_revealKouSlot(0), c.first) << c.tail;
    EXPECT_EQ(g_revealKouSlot(1), c.second) << c.tail;
    for (Integer k = 2; k <= 4; ++k)
      EXPECT_EQ(g_revealKouSlot(k), 77) << "two tiles set the tail slots only: " << k;
  }

  struct Head {
    Integer head;
    Integer slots[3];
  };
  // A head at the wall's last slot gives that slot itself, then wraps.
  const Head heads[] = {{143, {143, 0, 2}}, {0, {0, 2, 4}}, {4, {4, 1, 3}}};
  for (const Head& c : heads) {
    NewHand();
    g_revealKouNum = 0;
    g_wallHead = c.head;
    Dispatch(OwnReveal(5, 9, 17));
    EXPECT_EQ(g_revealKouNum, 3) << c.head;
    for (Integer k = 0; k < 3; ++k)
      EXPECT_EQ(g_revealKouSlot(2 + k), c.slots[k]) << c.head << " slot " << 2 + k;
  }
}

TEST_F(RevealArms, TheExtraTilesComeFromTheFirstFrameThatCarriesAny) {
  Dispatch(OwnReveal(0, 0, 0));
  EXPECT_EQ(g_revealKouNum, 0);
  Dispatch(Frame(15).Seat(kOwnSeat).Bytes(16, {0, 0x25, 0, 0x11, 0}));
  EXPECT_EQ(g_revealKouNum, 2);
  EXPECT_EQ(g_revealKou(1), 0x25);
  EXPECT_EQ(g_revealKou(3), 0x11);
  Dispatch(OwnReveal(0x31, 0x32, 0x33));
  EXPECT_EQ(g_revealKouNum, 2);
  EXPECT_EQ(g_revealKou(0), 0);
}

TEST_F(RevealArms, AfterAWinAClickOnAnExtraTilesWallPictureShowsItInTheMiddle) {
  g_bAtTable = TRUE16;
  g_handPhase = 1;
  g_huSeat = 2;
  g_wallTail = 140;
  g_wallHead = 10;
  Dispatch(OwnReveal(0x25, 0x03, 0x89));
  struct Case {
    Integer k, slot, picture;
  };
  const Case cases[] = {{1, 135, 182}, {0, 140, 13}, {2, 10, 35}};
  for (const Case& c : cases) {
    MJ_Image_MouseDown(c.slot, plat::kLeftButton, 0, 0, 0);
    const plat::Image& p = MainForm().MJ_Image(c.slot);
    EXPECT_EQ(PictureOf(p), TilePicture(c.picture)) << c.k;
    EXPECT_DOUBLE_EQ(p.Left(), 400 + 45 * c.k) << c.k;
    EXPECT_DOUBLE_EQ(p.Top(), 340) << c.k;
    EXPECT_DOUBLE_EQ(p.Width(), 45) << c.k;
    EXPECT_DOUBLE_EQ(p.Height(), 60) << c.k;
  }
}

}  // namespace
