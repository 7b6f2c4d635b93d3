// The watched hand's meld builders on a face-up row: which tiles go into the meld's slots,
// where the rest of the row moves and by how many widths; and a face-up pong and concealed
// kong through the operation arm.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "services/codes.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "support/dispatch_fixture.h"
#include "support/hand_fixture.h"
#include "watch/watch_melds.h"

namespace {

// Pictures for the row's tiles start here, so T(i) is picture 100 + i and stays clear of picture
// 140, which the cases use for the claimed tile.
constexpr Integer kFirstPicture = 100;

plat::Image& Pic(Integer slot) {
  return MainForm().MJ_Image(slot);
}

// T0 .. T(n-1) in slots 4.. with these codes on pictures 100.., each at handX + slot x 48.
void Row(const std::vector<Integer>& codes) {
  // Slots 1 to 3 are left free for the meld (meldEnd 3) and the concealed row starts at slot 4,
  // which is why Moved measures against handX + (4 + i) × 48.
  HandInfo& own = custom(0);
  own.handStart = 4;
  own.meldEnd = 3;
  own.sum = static_cast<Integer>(codes.size());
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const auto slot = static_cast<Integer>(4 + i);
    const auto image = static_cast<Integer>(kFirstPicture + i);
    own.mj(slot) = PaiInfo{TYP_HAND, codes[i], image};
    Pic(image).Move(own.handX + slot * 48.0, own.handY, 48, 78);
  }
}

// The picture of Ti, and how many widths it moved.
Integer T(Integer i) {
  return static_cast<Integer>(kFirstPicture + i);
}
// Positive means rightwards. Example: T0 starts at slot 4; if a chow leaves its left edge at handX
// + 7 × 48, this reads (7 − 4) × 48 / 48 = 3.
double Moved(Integer i) {
  return (Pic(T(i)).Left() - (custom(0).handX + (4 + i) * 48.0)) / 48;
}

class Builders : public HandTest {};

TEST_F(Builders, TakeTheirTilesIntoTheMeldAndCloseTheRow) {
  // Distinct codes with the claim's tiles placed where each case needs them.
  const std::vector<Integer> distinct = {0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87,
                                         0x88, 0x89, 0x41, 0x42, 0x43, 0x44};
  // Moved values are compared exactly, so −1 there means one width to the left, not unchecked.
  struct Case {
    const char* what;
    std::vector<Integer> row;
    std::function<void()> build;
    std::vector<Integer> meld;  // the pictures in slots 1, 2, 3 (-1: not checked)
    Integer typ;
    std::vector<Integer> rowAfter;  // the Ti in slots from rowFrom on
    Integer rowFrom;
    std::vector<double> moved;  // widths moved by the Ti of rowAfter
  };
  // Copies the distinct codes, pads to n tiles with 0x45 (only the fourteen-tile case pads, adding
  // one at index 13), then overwrites the listed indices with the claim's code.
  auto with = [&](std::vector<std::pair<int, Integer>> changes, std::size_t n = 13) {
    std::vector<Integer> r(distinct.begin(), distinct.end());
    r.resize(n, 0x45);
    for (auto [i, code] : changes)
      r[static_cast<std::size_t>(i)] = code;
    return r;
  };
  // In the chow, T3 and T5 fill slots 1 and 2 and picture 140 fills slot 3; T0 to T2 shift three
  // widths, T4 two and T6 on one, so the row closes behind the meld. In the bu-gang cases a single
  // tile goes to slot 1, and when it was the first, every later tile shifts one width left.
  const std::vector<Case> cases = {
      {"chow of T3 and T5",
       distinct,
       [] { WatchChiPai(0x84, 0x86); },
       {T(3), T(5), 140},
       TYP_CHI,
       {0, 1, 2, 4, 6, 7, 8, 9, 10, 11, 12},
       7,
       {3, 3, 3, 2, 1, 1, 1, 1, 1, 1, 1}},
      {"pong of T3 and T4",
       with({{3, 0x11}, {4, 0x11}}),
       [] { WatchPengPai(0x11); },
       {T(3), T(4), 140},
       TYP_PENG,
       {0, 1, 2, 5, 6, 7, 8, 9, 10, 11, 12},
       7,
       {3, 3, 3, 1, 1, 1, 1, 1, 1, 1, 1}},
      {"pong at the row's start",
       with({{0, 0x11}, {1, 0x11}}),
       [] { WatchPengPai(0x11); },
       {T(0), T(1), 140},
       TYP_PENG,
       {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
       7,
       {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {"kong of T3 T4 T5",
       with({{3, 0x11}, {4, 0x11}, {5, 0x11}}),
       [] { WatchGangPai(0x11); },
       {T(3), T(4), T(5)},
       TYP_GANG,
       {0, 1, 2, 6, 7, 8, 9, 10, 11, 12},
       7,
       {3, 3, 3, 0, 0, 0, 0, 0, 0, 0}},
      {"concealed kong of T3 .. T6 in fourteen",
       with({{3, 0x11}, {4, 0x11}, {5, 0x11}, {6, 0x11}}, 14),
       [] { WatchAnGang(0x11); },
       {T(3), T(4), T(5)},
       TYP_ANGANG,
       {0, 1, 2, 7, 8, 9, 10, 11, 12, 13},
       7,
       {3, 3, 3, -1, -1, -1, -1, -1, -1, -1}},
      {"the last tile laid out",
       distinct,
       [] { WatchBuGang(0x44); },
       {T(12), -1, -1},
       TYP_BUGANG,
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
       4,
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"the first tile laid out",
       distinct,
       [] { WatchBuGang(0x81); },
       {T(0), -1, -1},
       TYP_BUGANG,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
       4,
       {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
  };
  // Each case lays a fresh row and resets the claimed tile to code 0x11 on picture 140, which chow
  // and pong take into slot 3.
  for (const Case& c : cases) {
    Row(c.row);
    g_curPai = 0x11;
    g_curPaiImage = 140;
    g_paiWidth(0) = 45;  // the meld size the caller set: the builder sets the row's
    c.build();
    const HandInfo& own = custom(0);
    EXPECT_EQ(g_paiWidth(0), 48) << c.what;
    for (Integer k = 0; k < 3; ++k) {
      const Integer want = c.meld[static_cast<std::size_t>(k)];
      if (want < 0) continue;
      EXPECT_EQ(own.mj(1 + k).image, want) << c.what << " slot " << 1 + k;
      EXPECT_EQ(own.mj(1 + k).typ, c.typ) << c.what << " slot " << 1 + k;
    }
    for (std::size_t j = 0; j < c.rowAfter.size(); ++j) {
      const Integer ti = c.rowAfter[j];
      EXPECT_EQ(own.mj(c.rowFrom + static_cast<Integer>(j)).image, T(ti)) << c.what << " T" << ti;
      EXPECT_DOUBLE_EQ(Moved(ti), c.moved[j]) << c.what << " T" << ti;
    }
    // The concealed kong's fourth tile has no meld slot; the builder hands its picture back
    // through g_curPaiImage.
    if (c.typ == TYP_ANGANG) {
      EXPECT_EQ(g_curPaiImage, T(6)) << "the fourth";
    }
    if (c.typ == TYP_CHI || c.typ == TYP_PENG) {
      EXPECT_EQ(own.mj(3).pai, 0x11) << c.what;
    }
    // Builders only rearrange slots and pictures; handStart, sum and meldEnd stay for the caller
    // to update, as the operation arm does.
    EXPECT_EQ(own.handStart, 4) << "nothing booked";
    EXPECT_EQ(own.sum, static_cast<Integer>(c.row.size()));
    EXPECT_EQ(own.meldEnd, 3);
  }
}

// Each call asks for a tile the row lacks or holds too few of: 0x19 is absent and 0x81 appears
// once, so a pong cannot take two. The whole HandInfo must compare equal afterwards.
TEST_F(Builders, ACodeNotInTheRowChangesNothing) {
  Row({0x81, 0x82, 0x83, 0x84});
  const HandInfo before = custom(0);
  WatchChiPai(0x81, 0x19);
  WatchPengPai(0x81);
  WatchGangPai(0x19);
  WatchAnGang(0x19);
  WatchBuGang(0x19);
  EXPECT_EQ(custom(0), before);
  for (Integer i = 0; i < 4; ++i)
    EXPECT_DOUBLE_EQ(Moved(i), 0);
}

// ---- through the operation arm

class FaceUpWatched : public DispatchTest {
 protected:
  // A face-up watched row of 13: T0 and T1 are 0x11 for the pong and T3 to T6 the four 0x45 for
  // the concealed kong. The left seat gets three tiles on pictures 60 on, so its discard has a
  // picture to claim.
  void SetUp() override {
    DispatchTest::SetUp();
    g_bWatch = -1;
    for (int rel = 0; rel <= 3; ++rel)
      custom(rel).seat = kSeatBits[rel];
    NewHand();
    Detail(0).tilesShown = 1;
    Row({0x11, 0x11, 0x22, 0x45, 0x45, 0x45, 0x45, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86});
    GiveRow(1, {0, 0, 0}, 60);
  }
};

TEST_F(FaceUpWatched, APongAndAConcealedKongGoThroughTheBuilders) {
  // The left seat's discard of 0x11 sets the claimed picture that the pong must take into slot 3.
  Dispatch(Frame(2).Seat(kLeftSeat).Value(3, 0x11));
  const Integer claimed = g_curPaiImage;
  // Frame 7 is the operation arm; unlike the bare builders it books the meld: handStart 4 → 7, sum
  // 13 → 11, meldEnd 3 → 6.
  Dispatch(Frame(7).Seat(kOwnSeat).Value(0, OP_PENG).Value(1, 0x11).Value(2, 0x11).Value(3, 0x11));
  HandInfo& own = custom(0);
  EXPECT_EQ(own.mj(1).image, T(0));
  EXPECT_EQ(own.mj(2).image, T(1));
  EXPECT_EQ(own.mj(3).image, claimed);
  for (Integer k = 1; k <= 3; ++k) {
    EXPECT_EQ(own.mj(k).typ, TYP_PENG);
    // Laid at the builder's width: 48 less the overlap of 2.
    EXPECT_DOUBLE_EQ(Pic(own.mj(k).image).Left(), own.handX + k * 46.0) << k;
    EXPECT_DOUBLE_EQ(Pic(own.mj(k).image).Width(), 48);
  }
  EXPECT_EQ(own.handStart, 7);
  EXPECT_EQ(own.sum, 11);
  EXPECT_EQ(own.meldEnd, 6);
  EXPECT_EQ(own.mj(7).image, T(2)) << "the rest of the row after the meld";
  EXPECT_DOUBLE_EQ(Moved(2), 1);

  // He draws and lays his four 5万 out concealed.
  Dispatch(Frame(5).Seat(kOwnSeat).Value(3, 0x87));
  // The draw adds a twelfth tile at the row's end; its picture must still be last after the kong.
  const Integer drawn = own.mj(own.handStart + own.sum - 1).image;
  // The kong takes T3 to T5 into slots 4 to 6 and T6 as the fourth: sum 12 − 4 = 8, handStart 7 +
  // 3 = 10, meldEnd 6 + 3 = 9.
  Dispatch(
      Frame(7).Seat(kOwnSeat).Value(0, OP_ANGANG).Value(1, 0x45).Value(2, 0x45).Value(3, 0x45));
  EXPECT_EQ(g_curPaiImage, T(6)) << "the fourth of the row's run of 5万";
  for (Integer k = 4; k <= 6; ++k) {
    EXPECT_EQ(own.mj(k).typ, TYP_ANGANG);
    EXPECT_EQ(PictureOf(Pic(own.mj(k).image)), TilePicture(22)) << "face up";
  }
  EXPECT_EQ(own.mj(4).image, T(3));
  EXPECT_EQ(own.sum, 8);
  EXPECT_EQ(own.handStart, 10);
  EXPECT_EQ(own.meldEnd, 9);
  EXPECT_EQ(own.mj(own.handStart + own.sum - 1).image, drawn) << "the drawn tile stays last";
  EXPECT_DOUBLE_EQ(Pic(T(6)).Top(), own.handY - 18) << "the fourth above the middle";
  EXPECT_DOUBLE_EQ(Pic(T(6)).Left(), Pic(T(4)).Left());
  EXPECT_FALSE(P().ended);
}

}  // namespace
