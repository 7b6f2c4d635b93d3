// The watched table's deal, draw and discard, frame by frame through the dispatcher: the
// wall's head and tail, the four standing rows, the voice, the centre display and the
// rivers, the face-up variant of the watched hand, and frames out of step.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include "platform/failure.h"
#include "services/codes.h"
#include "services/sound.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "support/dispatch_fixture.h"
#include "support/hand_fixture.h"
#include "watch/watch_play.h"

namespace {

// Scale for the small table: 48 × 0.78125 = 37.5 and 78 × 0.78125 ≈ 60.9, which the small test
// expects as 38 and 61; the 24-pixel gap becomes 18.75, expected as 19.
constexpr float kSmall = 0.78125f;

// Defaulted equality lets a left/top pair be checked in one EXPECT_EQ.
struct Point {
  double left, top;
  bool operator==(const Point&) const = default;
};

plat::Image& Pic(Integer slot) {
  return MainForm().MJ_Image(slot);
}
Point At(Integer slot) {
  return {Pic(slot).Left(), Pic(slot).Top()};
}
std::vector<Integer> Entries(const plat::Bounded<Integer, 0, 3>& b) {
  return {b(0), b(1), b(2), b(3)};
}
// Where every picture stands and what it shows.
std::vector<std::tuple<bool, std::string, double, double, double, double>> Table() {
  std::vector<std::tuple<bool, std::string, double, double, double, double>> out;
  for (Integer v = 0; v <= 145; ++v) {
    const plat::Image& p = Pic(v);
    out.emplace_back(p.Visible(), PictureOf(p), p.Left(), p.Top(), p.Width(), p.Height());
  }
  return out;
}

// Watch mode is switched on and each relative seat given its seat bit before the hand starts.
class Watching : public DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    g_bWatch = -1;
    for (int rel = 0; rel <= 3; ++rel)
      custom(rel).seat = kSeatBits[rel];
    NewHand();
  }
  // Frame 1 carries up to four tile codes in values 0 to 3; the default zeros suit seats whose
  // codes are not shown.
  static Frame Deal(int seat, std::initializer_list<int> tiles = {0, 0, 0, 0}) {
    Frame f = Frame(1).Seat(seat);
    int i = 0;
    for (int t : tiles)
      f.Value(i++, t);
    return f;
  }
  // Frame 5 is a draw and frame 2 a discard, each with its tile in value 3.
  static Frame Draw(int seat, int tile = 0) { return Frame(5).Seat(seat).Value(3, tile); }
  static Frame Discard(int seat, int tile) { return Frame(2).Seat(seat).Value(3, tile); }
  // The pictures of seat rel's concealed row, in slot order.
  static std::vector<Integer> RowPictures(Integer rel) {
    std::vector<Integer> out;
    const HandInfo& hand = custom(rel);
    for (Integer i = hand.handStart; i < hand.handStart + hand.sum; ++i)
      out.push_back(hand.mj(i).image);
    return out;
  }
};

// ---- deal and draw

TEST_F(Watching, TheHeadRunsInPlainOrderAndTheTailPairByPairDownwards) {
  // The head wraps after picture 145: a deal of four takes 145, 0, 1, 2 and leaves the head at 3.
  g_wallHead = 145;
  Dispatch(Deal(kOppositeSeat));
  EXPECT_EQ(RowPictures(2), (std::vector<Integer>{145, 0, 1, 2}));
  EXPECT_EQ(g_wallHead, 3);

  struct Case {
    Integer tail;
    std::vector<Integer> taken;
  };
  // Within a pair the lower picture comes first and pairs go downwards: 144, 145, then 142, 143,
  // then 140. An odd tail takes that single picture first, then the pair below; below 0 it wraps
  // to 144.
  const Case cases[] = {{144, {144, 145, 142, 143, 140}}, {1, {1, 144}}, {3, {3, 0, 1, 144}}};
  for (const Case& c : cases) {
    NewHand();
    g_wallTail = c.tail;
    for (std::size_t k = 0; k < c.taken.size(); ++k) {
      // Each draw sets g_bFrontDraw back to −1, so it is reset to 0, the tail draw, before every
      // one.
      g_bFrontDraw = 0;
      Dispatch(Draw(kOppositeSeat));
    }
    EXPECT_EQ(RowPictures(2), c.taken) << "from " << c.tail;
    EXPECT_EQ(g_bFrontDraw, -1);
  }
}

// Even with g_bFrontDraw 0 a deal takes head pictures 0 to 3, leaves the tail at 144 and clears
// the flag. Only the low byte of each code is kept, so 0x0142 is held as 0x42.
TEST_F(Watching, AWatchedDealTakesTheHeadEvenAfterAKongAndKeepsItsCodes) {
  g_bFrontDraw = 0;
  Dispatch(Deal(kOwnSeat, {0x11, 0x0142, 0x83, 0x29}));
  EXPECT_EQ(RowPictures(0), (std::vector<Integer>{0, 1, 2, 3}));
  EXPECT_EQ(OwnCodes(), (std::vector<Integer>{0x11, 0x42, 0x83, 0x29})) << "the low byte";
  EXPECT_EQ(g_wallTail, 144);
  EXPECT_EQ(g_bFrontDraw, -1);
  const HandInfo& own = custom(0);
  for (Integer slot = 4; slot < 8; ++slot) {
    const plat::Image& p = Pic(own.mj(slot).image);
    EXPECT_EQ(PictureOf(p), TilePicture(7)) << "a standing back";
    // Standing tiles sit at x = 19 + 48 × slot (slot 4 at 211), all on y = 564.
    EXPECT_EQ(At(own.mj(slot).image), (Point{19.0 + 48 * slot, 564})) << slot;
    EXPECT_DOUBLE_EQ(p.Width(), 48);
    EXPECT_DOUBLE_EQ(p.Height(), 78);
    EXPECT_EQ(own.mj(slot).typ, TYP_HAND);
  }
}

TEST_F(Watching, TheWatchedDrawStandsApartOnceTheWildTileIsKnownAndAlwaysFromTheTail) {
  struct Case {
    Integer wild, frontDraw;
    double apart;   // the drawn tile beyond its flush place
    bool closesUp;  // the row laid flush first
  };
  // The drawn tile at slot 8 stands 24 apart when the wild tile is known or g_bFrontDraw is 0;
  // only a known wild tile first lays the row flush. With g_bFrontDraw −1 it comes from the head
  // (picture 4 after the deal's 0 to 3), with 0 from the tail (144).
  const Case cases[] = {
      {-1, -1, 0, false}, {0x26, -1, 24, true}, {-1, 0, 24, false}, {0x26, 0, 24, true}};
  for (const Case& c : cases) {
    NewHand();
    Dispatch(Deal(kOwnSeat, {0x11, 0x12, 0x13, 0x14}));
    // Raised 24 above the row, so the check can tell whether the draw laid the row flush again.
    Pic(2).SetTop(540);  // a tile raised out of the row
    g_wildPai = c.wild;
    g_bFrontDraw = c.frontDraw;
    Dispatch(Draw(kOwnSeat, 0x45));
    const HandInfo& own = custom(0);
    const Integer image = own.mj(8).image;
    EXPECT_EQ(image, c.frontDraw != 0 ? 4 : 144) << c.wild << " " << c.frontDraw;
    EXPECT_EQ(own.mj(8).pai, 0x45);
    EXPECT_EQ(At(image), (Point{19 + 48 * 8 + c.apart, 564})) << c.wild << " " << c.frontDraw;
    EXPECT_DOUBLE_EQ(Pic(2).Top(), c.closesUp ? 564 : 540) << c.wild << " " << c.frontDraw;
  }
}

class WatchingSmall : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    SeatTable(kSmall);
    NewHand();
  }
};

TEST_F(WatchingSmall, TheWatchedTilesAre38By61AndTheGapIs19) {
  plat::Bounded<Integer, 0, 3> tiles;
  // Calls the draw routine directly: four tiles, then one with a wild tile known, so the fifth
  // stands apart by the scaled gap at handX + 38 × 8 + 19.
  WatchMoPai(kOwnSeat, 4, tiles);
  g_wildPai = 0x26;
  WatchMoPai(kOwnSeat, 1, tiles);
  const HandInfo& own = custom(0);
  const plat::Image& drawn = Pic(own.mj(8).image);
  EXPECT_DOUBLE_EQ(drawn.Width(), 38);
  EXPECT_DOUBLE_EQ(drawn.Height(), 61);
  EXPECT_DOUBLE_EQ(drawn.Left(), own.handX + 38 * 8 + 19);
  EXPECT_EQ(Entries(g_paiWidth), (std::vector<Integer>{38, 27, 28, 27}));
  EXPECT_EQ(Entries(g_paiHeight), (std::vector<Integer>{61, 52, 39, 52}));
}

// A deal to another seat puts four backs in that seat's face in slots 4 to 7 on head pictures 0 to
// 3. The code 0x77 in slot 5 must survive, since those seats record no codes.
TEST_F(Watching, OtherSeatsGetBacksInTheirRowsAndNoCodes) {
  struct Case {
    Byte seat;
    Integer rel, back;
    Point first, step;  // the first new tile (slot 4) and the step to the next
    int layer;          // +1 each new tile in front, -1 behind, 0 unchanged
  };
  // Left starts at (143, 262) and steps 5 left and 17.5 down; opposite starts at (698, 122) and
  // steps 36 left; right starts at (917, 472.5) and steps 5 left and 17.5 up.
  const Case cases[] = {
      {kLeftSeat, 1, 43, {163 - 20, 192 + 70}, {-5, 17.5}, 1},
      {kOppositeSeat, 2, 79, {842 - 144, 122}, {-36, 0}, 0},
      {kRightSeat, 3, 115, {942 - 25, 560 - 87.5}, {-5, -17.5}, -1},
  };
  for (const Case& c : cases) {
    NewHand();
    custom(c.rel).mj(5).pai = 0x77;
    std::vector<std::size_t> before;
    for (Integer v = 0; v < 4; ++v)
      before.push_back(Depth(v));
    Dispatch(Deal(c.seat, {0x11, 0x12, 0x13, 0x14}));
    EXPECT_EQ(custom(c.rel).mj(5).pai, 0x77) << "no code recorded";
    for (Integer k = 0; k < 4; ++k) {
      const Integer image = custom(c.rel).mj(4 + k).image;
      EXPECT_EQ(image, k);
      EXPECT_EQ(PictureOf(Pic(image)), TilePicture(c.back)) << c.rel;
      EXPECT_EQ(At(image), (Point{c.first.left + k * c.step.left, c.first.top + k * c.step.top}))
          << c.rel << " " << k;
    }
    // The opposite seat's tiles must keep the stacking depth the pictures had before the deal.
    for (Integer k = 0; k < 3; ++k) {
      const std::size_t a = Depth(k), b = Depth(static_cast<Integer>(k + 1));
      if (c.layer > 0) {
        EXPECT_LT(a, b) << "each later tile over the one before";
      } else if (c.layer < 0) {
        EXPECT_GT(a, b) << "each later tile under the one before";
      } else {
        EXPECT_EQ(a, before[static_cast<std::size_t>(k)]);
      }
    }
  }
}

// Pictures 130 to 133 are listed in g_seatTab8 for seat 0 from index 4, with 130 and 131 raised;
// stackNum2 is the count. With 0, none goes above the newest left-seat tile; otherwise they go
// above it in list order.
TEST_F(Watching, TheLeftRowPutsTheWatchedPlayersWildTilesBackInFront) {
  for (Integer stacked : {0, 2, 6}) {
    NewHand();
    custom(0).stackNum2 = stacked;
    for (Integer i = 0; i < 4; ++i)
      g_seatTab8(0, 4 + i) = static_cast<Integer>(130 + i);
    Pic(130).ZOrder(1);
    Pic(131).ZOrder(1);
    Dispatch(Deal(kLeftSeat));
    ASSERT_FALSE(P().ended) << stacked;
    const std::size_t newest = Depth(custom(1).mj(7).image);
    if (stacked == 0) {
      EXPECT_LT(Depth(130), newest);
      continue;
    }
    EXPECT_GT(Depth(130), newest) << stacked;
    EXPECT_GT(Depth(131), Depth(130)) << "in order";
    // Only four entries are kept; a larger count stops there.
    EXPECT_EQ(Depth(133) > newest, stacked > 3) << stacked;
  }
}

TEST_F(Watching, ADealPastTheRowsLastSlotRestoresTheHallBeforeAnyPictureMoves) {
  custom(2).sum = 24;  // slots 4..27 taken: four more would reach 31
  const auto before = Table();
  // The overflow ends the program through plat::ProgramEnded after the hall is restored, with
  // every picture, the row's sum and the wall head as they were.
  EXPECT_THROW(Dispatch(Deal(kOppositeSeat)), plat::ProgramEnded);
  EXPECT_TRUE(HallRestored());
  EXPECT_EQ(Table(), before);
  EXPECT_EQ(custom(2).sum, 24);
  EXPECT_EQ(g_wallHead, 0);
}

// ---- the face-up variant

TEST_F(Watching, AFaceUpWatchedHandShowsItsFacesAndTurnsThemDownWhenADiscardIsDue) {
  // A set tilesShown shows the watched hand's own faces instead of backs.
  Detail(0).tilesShown = 1;
  Dispatch(Deal(kOwnSeat, {0x11, 0x25, 0x0, 0x89}));
  const HandInfo& own = custom(0);
  const std::vector<Integer> faces = {144 + 0, 144 + 9 + 4, 7, 144 + 27 + 8};
  for (Integer k = 0; k < 4; ++k)
    EXPECT_EQ(PictureOf(Pic(own.mj(4 + k).image)), TilePicture(faces[static_cast<std::size_t>(k)]))
        << "a code that is no tile keeps its back: " << k;
  // Two more deals fill slots 4 to 15, so the drawn 0x16 lands in slot 16 with its face shown,
  // though it comes from the tail.
  for (int round = 0; round < 2; ++round)
    Dispatch(Deal(kOwnSeat, {0x12, 0x13, 0x14, 0x15}));
  g_bFrontDraw = 0;
  Dispatch(Draw(kOwnSeat, 0x16));
  EXPECT_EQ(PictureOf(Pic(own.mj(16).image)), TilePicture(144 + 5)) << "from the tail too";

  // Held tiles after the draw: 14, or 13 for a seat that does not deal.
  struct Case {
    Integer sumBefore, dealer, wild, sideReady;
    bool turned;
  };
  // The faces turn to backs after one 800 ms pause only for 13 held with dealer −1 or 12 held with
  // dealer 0, and only while g_wildPai and g_bSideReady are both −1. Otherwise the held faces stay
  // and the drawn 0x17 shows its own.
  const Case cases[] = {{13, -1, -1, -1, true},
                        {12, 0, -1, -1, true},
                        {12, -1, -1, -1, false},
                        {13, -1, 0x26, -1, false},
                        {13, -1, -1, 0, false}};
  for (const Case& c : cases) {
    custom(0).sum = c.sumBefore;
    custom(0).dealer = c.dealer;
    g_wildPai = c.wild;
    g_bSideReady = c.sideReady;
    P().sleeps.clear();
    // Every held slot gets the same face first, so a turn to backs shows slot by slot.
    for (Integer slot = 4; slot < 4 + c.sumBefore; ++slot)
      ShowPaiPicture(own.mj(slot).image, 144);
    Dispatch(Draw(kOwnSeat, 0x17));
    const std::string what = std::to_string(c.sumBefore) + " " + std::to_string(c.dealer) + " " +
                             std::to_string(c.wild) + " " + std::to_string(c.sideReady);
    EXPECT_EQ(P().sleeps == std::vector<plat::Ms>{800}, c.turned) << what;
    EXPECT_TRUE(P().sleeps.empty() || c.turned) << what;
    for (Integer slot = 4; slot <= 4 + c.sumBefore; ++slot) {
      const bool drawn = slot == 4 + c.sumBefore;
      EXPECT_EQ(PictureOf(Pic(own.mj(slot).image)), TilePicture(c.turned ? 7
                                                                : drawn  ? 144 + 6
                                                                         : 144))
          << what << " slot " << slot;
    }
  }
}

// ---- discard

class WatchedDiscards : public Watching {
 protected:
  void SetUp() override {
    Watching::SetUp();
    // Each seat holds seventeen backs on pictures 20 rel + 40 on: enough for two rows.
    for (Integer rel = 0; rel <= 3; ++rel) {
      const auto first = static_cast<Integer>(40 + 20 * rel);
      GiveRow(rel, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, first);
      for (Integer i = 0; i < 17; ++i)
        ShowPaiPicture(static_cast<Integer>(first + i), static_cast<Integer>(7 + 36 * rel));
    }
  }
  // The picture of seat rel's n-th discard (1-based): the row gives its last tile first.
  static Integer NthDiscard(Integer rel, Integer n) {
    // Example: the left seat's first discard is picture 40 + 20 + 17 − 1 = 76, its fifth 72.
    return static_cast<Integer>(40 + 20 * rel + 17 - n);
  }
  // The voice files asked for (the arm's own discard sound aside).
  std::vector<std::string> Voices() const {
    std::vector<std::string> out;
    for (const std::string& line : platform->sound.log)
      if (line.rfind("create /voices/", 0) == 0) out.push_back(line.substr(7));
    return out;
  }
};

TEST_F(WatchedDiscards, EachIsVoicedWithCharactersAndDotsExchanged) {
  P().sound.Open();
  // Sound is on, the voice path is set and the left seat's voice details are filled, so each
  // discard asks for exactly one file.
  g_bSound = -1;
  g_voicePath = "/voices/";
  Detail(1).voiceDialect = "00";
  Detail(1).voiceCode = "10";
  Detail(1).sex = 1;
  Detail(1).voiceFlag = 0;
  struct Case {
    Integer pai;
    const char* voice;
  };
  // 0x43 and 0x83 trade places in the file name, while 0x23 and 0x15 keep their own codes.
  for (const Case c : {Case{0x43, "/voices/v00101083.wav"}, Case{0x83, "/voices/v00101043.wav"},
                       Case{0x23, "/voices/v00101023.wav"}, Case{0x15, "/voices/v00101015.wav"}}) {
    platform->sound.log.clear();
    Dispatch(Discard(kLeftSeat, c.pai));
    EXPECT_EQ(Voices(), std::vector<std::string>{c.voice});
    EXPECT_EQ(g_curPai, c.pai);
    EXPECT_EQ(g_lastSeat, 1);
  }
  // The left seat's view of the 3 characters.
  EXPECT_EQ(PictureOf(Pic(NthDiscard(1, 1))), TilePicture(56));

  // With sound off no voice file is asked for, yet the discard still happens: the row is down to
  // 17 − 5 = 12, and the current picture is the fifth discard.
  g_bSound = 0;
  platform->sound.log.clear();
  Dispatch(Discard(kLeftSeat, 0x43));
  EXPECT_TRUE(Voices().empty());
  EXPECT_EQ(custom(1).sum, 12) << "everything else happens";
  EXPECT_EQ(g_curPaiImage, NthDiscard(1, 5));
}

TEST_F(WatchedDiscards, RiversRunEightToARowOrColumn) {
  struct Case {
    Byte seat;
    Integer rel, n;
    Point at;
  };
  // Own row: x = 358 + 36 (n − 1) up to n = 8, e.g. 358 + 252 = 610, and the ninth starts a row 32
  // higher. The left column steps 18 down and 5 left and its ninth starts at x 330; the opposite
  // row steps 30 left, the right column 18 up.
  const Case cases[] = {
      {kOwnSeat, 0, 1, {358, 438}},      {kOwnSeat, 0, 2, {394, 438}},
      {kOwnSeat, 0, 8, {610, 438}},      {kOwnSeat, 0, 9, {358, 406}},
      {kLeftSeat, 1, 1, {287, 238}},     {kLeftSeat, 1, 2, {282, 256}},
      {kLeftSeat, 1, 8, {252, 364}},     {kLeftSeat, 1, 9, {330, 238}},
      {kOppositeSeat, 2, 1, {635, 238}}, {kOppositeSeat, 2, 8, {425, 238}},
      {kOppositeSeat, 2, 9, {635, 260}}, {kRightSeat, 3, 1, {758, 438}},
      {kRightSeat, 3, 2, {753, 420}},    {kRightSeat, 3, 8, {723, 312}},
      {kRightSeat, 3, 9, {715, 438}},
  };
  // Nine discards per seat in kSeatBits order, so the right seat's ninth is the last one placed.
  for (Byte seat : kSeatBits) {
    for (Integer k = 0; k < 9; ++k)
      Dispatch(Discard(seat, 0x11));
  }
  for (const Case& c : cases)
    EXPECT_EQ(At(NthDiscard(c.rel, c.n)), c.at) << "seat " << c.rel << " tile " << c.n;
  const Integer sizes[4][2] = {{36, 50}, {48, 35}, {30, 36}, {48, 35}};
  for (Integer rel = 0; rel <= 3; ++rel) {
    EXPECT_DOUBLE_EQ(Pic(NthDiscard(rel, 9)).Width(), sizes[rel][0]) << rel;
    EXPECT_DOUBLE_EQ(Pic(NthDiscard(rel, 9)).Height(), sizes[rel][1]) << rel;
    EXPECT_EQ(custom(rel).sum, 8);
  }
  // The seats' standing sizes are left behind, the opposite seat's a pixel wider.
  EXPECT_EQ(Entries(g_paiWidth), (std::vector<Integer>{48, 35, 37, 35}));
  EXPECT_EQ(Entries(g_paiHeight), (std::vector<Integer>{78, 66, 50, 66}));
  // The river save point holds where the last tile went: the right seat's ninth, at (715, 438).
  EXPECT_EQ(g_riverSaveX, 715);
  EXPECT_EQ(g_riverSaveY, 438);
  // The own second row lies behind the first; the left one's tiles each over the one before.
  EXPECT_LT(Depth(NthDiscard(0, 9)), Depth(NthDiscard(0, 8)));
  EXPECT_GT(Depth(NthDiscard(1, 9)), Depth(NthDiscard(1, 8)));
}

TEST_F(WatchedDiscards, TheRightColumnBeingFilledLiesOverTheEarlierOnesOldestOnTop) {
  auto depth = [](Integer n) { return Depth(NthDiscard(3, n)); };
  for (Integer k = 0; k < 9; ++k)
    Dispatch(Discard(kRightSeat, 0x11));
  // The right river list holds nine entries, with the ninth picture at index 8.
  EXPECT_EQ(g_rightRiverNum, 9);
  EXPECT_EQ(g_rightRiverImage(8), NthDiscard(3, 9));
  // The ninth discard starts the second column and lies over all eight before it.
  for (Integer n = 1; n <= 8; ++n)
    EXPECT_GT(depth(9), depth(n)) << n;
  for (Integer n = 1; n < 8; ++n)
    EXPECT_GT(depth(n), depth(static_cast<Integer>(n + 1))) << "the first column stays";

  for (Integer k = 9; k < 17; ++k)
    Dispatch(Discard(kRightSeat, 0x11));
  // The 17th raised 15 down to 8, then itself: 17 over 9 over 10 ... over 16.
  EXPECT_GT(depth(17), depth(9));
  for (Integer n = 9; n < 16; ++n)
    EXPECT_GT(depth(n), depth(static_cast<Integer>(n + 1))) << n;
  EXPECT_GT(depth(16), depth(1)) << "the second column over the first";
}

TEST_F(WatchedDiscards, AfterTheSnapshotADiscardWaitsASecondInTheMiddle) {
  // Before g_bSideReady is set, a discard goes straight to its river without a pause.
  Dispatch(Discard(kLeftSeat, 0x11));
  EXPECT_TRUE(P().sleeps.empty()) << "no pause before the snapshot";

  g_bSideReady = -1;
  g_wildWallImage = 30;
  std::vector<std::tuple<double, double, double, double>> shown;
  // Records where the current discard stands during the pause, before it moves into its river.
  P().onSleep = [&](plat::Ms) {
    const plat::Image& p = Pic(g_curPaiImage);
    shown.emplace_back(p.Left(), p.Top(), p.Width(), p.Height());
  };
  Dispatch(Discard(kLeftSeat, 0x43));
  EXPECT_EQ(P().sleeps, std::vector<plat::Ms>{1000});
  // 1.2 times the river size, in the middle of the 1024 x 768 canvas.
  ASSERT_EQ(shown.size(), 1u);
  // The left seat's river tile is 48 by 35, so 1.2 times that gives 57.6 by 42, centred at ((1024
  // − 57.6) / 2, (768 − 42) / 2).
  EXPECT_DOUBLE_EQ(std::get<0>(shown[0]), (1024 - 57.6) / 2);
  EXPECT_DOUBLE_EQ(std::get<1>(shown[0]), (768 - 42) / 2);
  EXPECT_DOUBLE_EQ(std::get<2>(shown[0]), 57.6);
  EXPECT_DOUBLE_EQ(std::get<3>(shown[0]), 42);
  EXPECT_EQ(At(NthDiscard(1, 2)), (Point{282, 256})) << "then in its river";
  // Picture 30, set as g_wildWallImage, must end above every other picture.
  for (Integer v = 0; v <= 145; ++v) {
    if (v == 30) continue;
    EXPECT_GT(Depth(30), Depth(v)) << "the face-up wall tile on top of " << v;
  }
}

TEST_F(WatchedDiscards, ADiscardWithoutAPictureMovesNothing) {
  struct Case {
    const char* what;
    Integer sum, lastImage;  // lastImage: what the last concealed slot holds (sum > 0)
  };
  // Three ways the last concealed slot has no usable picture: no tiles, picture −1, or 146, past
  // the last picture 145.
  const Case cases[] = {
      {"an empty row", 0, 0}, {"no picture", 3, -1}, {"past the pictures", 3, 146}};
  for (Byte seat : {kLeftSeat, kRightSeat}) {
    // For both side seats the discard is recorded in g_curPai and g_lastSeat and g_curPaiImage
    // becomes −1. No picture, slot, sum or right river entry changes.
    for (const Case& c : cases) {
      const Integer rel = RelativeSeat(seat);
      custom(rel).sum = c.sum;
      if (c.sum > 0) custom(rel).mj(4 + c.sum - 1).image = c.lastImage;
      g_curPaiImage = 12;
      const auto before = Table();
      const HandInfo river = custom(rel);
      const Integer listed = g_rightRiverNum;
      Dispatch(Discard(seat, 0x23));
      EXPECT_FALSE(P().ended) << c.what;
      EXPECT_EQ(g_curPai, 0x23);
      EXPECT_EQ(g_lastSeat, rel);
      EXPECT_EQ(g_curPaiImage, -1) << c.what;
      EXPECT_EQ(Table(), before) << c.what;
      EXPECT_EQ(custom(rel), river) << c.what << ": sum and river slot stay";
      EXPECT_EQ(g_rightRiverNum, listed);
    }
  }
}

TEST_F(WatchedDiscards, ACodeThatIsNoTileShowsNoFaceAndIsStillPlaced) {
  Integer n = 0;
  // Codes that are no tile still go to the river: each shows picture 43, the left seat's back in
  // the deal test, stepping 5 left per discard from 287.
  for (Integer pai : {0x40, 0x2A, 0x18, 0x00, 0x31}) {
    ++n;
    Dispatch(Discard(kLeftSeat, pai));
    const Integer image = NthDiscard(1, n);
    EXPECT_EQ(g_curPaiImage, image);
    EXPECT_EQ(PictureOf(Pic(image)), TilePicture(43)) << std::hex << pai;
    EXPECT_DOUBLE_EQ(Pic(image).Left(), 287 - 5 * (n - 1)) << std::hex << pai;
  }
  EXPECT_FALSE(P().ended);
}

TEST_F(WatchedDiscards, AFaceUpWatchedHandGivesUpTheTileItselfAndClosesTheGap) {
  Detail(0).tilesShown = 1;
  // Face-up own row of five codes on pictures 100 to 104, with 0x12 held twice, on 101 and 103.
  GiveRow(0, {0x11, 0x12, 0x13, 0x12, 0x14}, 100);
  // The held tile with the code leaves and later tiles shift left, so picture 104 moves from slot
  // 8 to slot 7, at 19 + 48 × 7 = 355.
  Dispatch(Discard(kOwnSeat, 0x12));
  EXPECT_EQ(g_curPaiImage, 103) << "the higher of the two";
  EXPECT_EQ(OwnCodes(), (std::vector<Integer>{0x11, 0x12, 0x13, 0x14}));
  EXPECT_EQ(RowPictures(0), (std::vector<Integer>{100, 101, 102, 104}));
  EXPECT_EQ(At(104), (Point{19 + 48 * 7, 564}));

  // A tile the hand does not hold: the last one goes, and nothing closes.
  Pic(104).SetLeft(5);
  Dispatch(Discard(kOwnSeat, 0x19));
  EXPECT_EQ(g_curPaiImage, 104);
  EXPECT_EQ(OwnCodes(), (std::vector<Integer>{0x11, 0x12, 0x13}));
  EXPECT_EQ(At(104), (Point{394, 438})) << "the second river tile";
}

}  // namespace
