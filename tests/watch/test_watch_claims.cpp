// The watched table's claims, kongs and wins through the operation arm: the bubble, word
// and voice, the claimed discard taken back, the melds' records and pictures on every
// seat, the single-tile kongs, the winner's colours, the rows restacked, and frames out
// of step.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include "platform/failure.h"
#include "results/result_forms.h"
#include "services/codes.h"
#include "services/picture_catalog.h"
#include "services/sound.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "support/dispatch_fixture.h"
#include "support/hand_fixture.h"
#include "watch/watch_play.h"

namespace {

// A picture's place by left and top only; width and height are checked separately.
struct Point {
  double left, top;
  bool operator==(const Point&) const = default;
};

// Slot numbers index MainForm's MJ_Image array directly.
plat::Image& Pic(Integer slot) {
  return MainForm().MJ_Image(slot);
}
Point At(Integer slot) {
  return {Pic(slot).Left(), Pic(slot).Top()};
}
// Visibility, picture key and rectangle of pictures 0 to 145. Comparing two snapshots shows
// whether an operation moved or changed any picture at all.
std::vector<std::tuple<bool, std::string, double, double, double, double>> Table() {
  std::vector<std::tuple<bool, std::string, double, double, double, double>> out;
  for (Integer v = 0; v <= 145; ++v) {
    const plat::Image& p = Pic(v);
    out.emplace_back(p.Visible(), PictureOf(p), p.Left(), p.Top(), p.Width(), p.Height());
  }
  return out;
}

// The first picture of seat rel's row: each seat holds pictures 20 rel + 20 on.
Integer First(Integer rel) {
  // Seat 0's row starts at picture 20, seat 1's at 40, seat 2's at 60 and seat 3's at 80.
  return static_cast<Integer>(20 + 20 * rel);
}

class WatchedClaims : public DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    // Every test runs with g_bWatch at -1 and each relative seat's record holding kSeatBits[rel],
    // so a frame naming a seat reaches that record.
    g_bWatch = -1;
    for (int rel = 0; rel <= 3; ++rel)
      custom(rel).seat = kSeatBits[rel];
    Deal();
  }
  // A new hand: the watched player holds a pair of 2条, three 5万 and the rest; the others
  // thirteen backs.
  static void Deal() {
    NewHand();
    Give(0, {0x22, 0x22, 0x45, 0x45, 0x45, 0x81, 0x82, 0x83, 0x11, 0x12, 0x13, 0x14, 0x17});
    for (Integer rel = 1; rel <= 3; ++rel)
      Give(rel, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  }
  // Seat rel's row of these codes on its pictures, standing as a draw stands them.
  static void Give(Integer rel, std::initializer_list<Integer> codes) {
    // GiveRow fills the hand record. The loop then places picture First(rel) + i at row slot 4 +
    // i, 35 by 66, with picture index 7 + 36 rel: 7, 43, 79 and 115.
    GiveRow(rel, codes, First(rel));
    for (Integer i = 0; i < static_cast<Integer>(codes.size()); ++i) {
      const auto image = static_cast<Integer>(First(rel) + i);
      const auto slot = static_cast<Integer>(4 + i);
      ShowPaiPicture(image, static_cast<Integer>(7 + 36 * rel));
      const WatchSpot spot = WatchRowSpot(rel, slot);
      Pic(image).Move(spot.left, spot.top, 35, 66);
    }
  }
  // Frame 7 carries the operation in value 0 and the three laid-out codes in values 1 to 3. A
  // discard is frame 2 and a draw frame 5, each with the tile in value 3.
  static void Op(int seat, int op, int t0, int t1, int t2) {
    Dispatch(Frame(7).Seat(seat).Value(0, op).Value(1, t0).Value(2, t1).Value(3, t2));
  }
  static void Discard(int seat, int tile) { Dispatch(Frame(2).Seat(seat).Value(3, tile)); }
  static void Draw(int seat, int tile = 0) { Dispatch(Frame(5).Seat(seat).Value(3, tile)); }
  // Only voice files that were created are kept, and the first 7 characters, "create ", are cut
  // off, leaving the path.
  std::vector<std::string> Voices() const {
    std::vector<std::string> out;
    for (const std::string& line : platform->sound.log)
      if (line.rfind("create /voices/", 0) == 0) out.push_back(line.substr(7));
    return out;
  }
  // The bubble counts as shown if any of the three Speak images or the Words image is visible.
  static bool BubbleShown() {
    for (int i = 0; i <= 2; ++i)
      if (MainForm().Speak(i).Visible()) return true;
    return MainForm().Words.Visible();
  }
};

// ---- the frame: bubble, word, voice

TEST_F(WatchedClaims, TheWatchedPlayersClaimPassesSilentlyAndLaysHisMeldFaceUp) {
  // The table is marked built, yet the watched seat's own pong still waits for nothing, speaks
  // nothing and shows no bubble.
  g_bSideReady = -1;
  Discard(kLeftSeat, 0x22);
  // The discard's picture, which becomes the meld's third tile.
  const Integer claimed = g_curPaiImage;
  P().sleeps.clear();
  P().sound.Open();
  g_voicePath = "/voices/";
  Op(kOwnSeat, OP_PENG, 0x22, 0x22, 0x22);
  EXPECT_TRUE(P().sleeps.empty());
  EXPECT_TRUE(Voices().empty());
  EXPECT_FALSE(BubbleShown());
  const std::vector<Integer> meld = {First(0), static_cast<Integer>(First(0) + 1), claimed};
  for (Integer k = 0; k < 3; ++k) {
    const plat::Image& p = Pic(meld[static_cast<std::size_t>(k)]);
    EXPECT_EQ(PictureOf(p), TilePicture(9 + 1)) << "the 2 of bamboo in the own view";
    EXPECT_DOUBLE_EQ(p.Width(), 45);
    EXPECT_DOUBLE_EQ(p.Height(), 56);
    // Meld tiles step 43 across from 19: k = 0 at 62, 1 at 105 and 2 at 148, all at top 564.
    EXPECT_EQ(At(meld[static_cast<std::size_t>(k)]), (Point{19.0 + 43 * (k + 1), 564})) << k;
  }
  // The concealed row stays face down and where it stood.
  EXPECT_EQ(PictureOf(Pic(static_cast<Integer>(First(0) + 2))), TilePicture(7));
}

// With g_bSideReady left unset, the pong has no wait and no bubble. Even so, the right seat's slot
// 4 holds the claimed picture as a pong, and that picture moves to 912, 488.
TEST_F(WatchedClaims, BeforeTheSnapshotAClaimHasNoBubbleButMovesRecordsAndPictures) {
  Discard(kLeftSeat, 0x23);
  const Integer claimed = g_curPaiImage;
  Op(kRightSeat, OP_PENG, 0x23, 0x23, 0x23);
  EXPECT_TRUE(P().sleeps.empty());
  EXPECT_FALSE(BubbleShown());
  EXPECT_EQ(custom(3).mj(4).image, claimed);
  EXPECT_EQ(custom(3).mj(4).typ, TYP_PENG);
  EXPECT_EQ(At(claimed), (Point{942 - 20 - 10, 560 - 4 * 18}));
}

TEST_F(WatchedClaims, OnceTheTableIsBuiltTheBubbleStaysTwoSecondsEvenWithoutSound) {
  g_bSideReady = -1;
  g_bSound = 0;
  Discard(kLeftSeat, 0x23);
  P().sleeps.clear();
  struct Seen {
    bool bubble, words;
    Point at;
  };
  std::vector<Seen> seen;
  const Integer rel = 3;
  // onSleep runs inside the single sleep, so it sees the bubble and the word while they are shown.
  P().onSleep = [&](plat::Ms) {
    const plat::Image& b = MainForm().Speak(rel - 1);
    seen.push_back({b.Visible(), MainForm().Words.Visible(), {b.Left(), b.Top()}});
  };
  Op(kRightSeat, OP_PENG, 0x23, 0x23, 0x23);
  EXPECT_EQ(P().sleeps, std::vector<plat::Ms>{2000});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].bubble);
  EXPECT_TRUE(seen[0].words);
  // Moved from 936 to stand inside the felt's rail.
  EXPECT_EQ(seen[0].at, (Point{1024 - svc::FeltRailPx(1024) - kBubbleWidth, 280}));
  EXPECT_FALSE(BubbleShown()) << "hidden again";
  EXPECT_EQ(PictureOf(MainForm().Words), "GIF/184");
}

TEST_F(WatchedClaims, EachClaimHasItsWordAndVoice) {
  struct Case {
    int op, laidOut;
    std::string gif, voice;  // "" = no bubble at all
  };
  // With 0x26 as the wild tile, an added kong gets one of three words, depending on whether its
  // code is 0x15, 0x26 or another code. GANG and ANGANG share voice 03.
  g_wildPai = 0x26;
  const Case cases[] = {
      {OP_CHI, 0x23, "GIF/183", "01.wav"},
      {OP_PENG, 0x23, "GIF/184", "02.wav"},
      {OP_GANG, 0x23, "GIF/185", "03.wav"},
      {OP_ANGANG, 0x23, "GIF/186", "03.wav"},
      {OP_BUGANG, 0x15, "GIF/187", "04.wav"},
      {OP_BUGANG, 0x26, "GIF/188", "05.wav"},
      {OP_BUGANG, 0x23, "GIF/189", "03.wav"},
      {OP_HU, 0x23, "GIF/190", "09.wav"},
      {2, 0x23, "", ""},
  };
  P().sound.Open();
  g_voicePath = "/voices/";
  // Seat 2's voice details stay fixed for every case, so each expected file differs only in the
  // claim's wave.
  Detail(2).voiceDialect = "00";
  Detail(2).voiceCode = "30";
  Detail(2).sex = 1;
  Detail(2).voiceFlag = 0;
  for (const Case& c : cases) {
    g_bSideReady = -1;
    g_huSeat = -1;
    // Each case restocks seat 2 with fourteen backs and sets meldEnd and handStart to 4, so every
    // claim starts from the same record. Op 2 is no claim and must leave that record as it was.
    Give(2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    custom(2).meldEnd = 4;
    custom(2).handStart = 4;
    P().sleeps.clear();
    platform->sound.log.clear();
    std::string word;
    Point bubble{};
    P().onSleep = [&](plat::Ms) {
      word = PictureOf(MainForm().Words);
      bubble = {MainForm().Speak(1).Left(), MainForm().Speak(1).Top()};
    };
    // A copy taken before the op, for the no-claim case to compare against.
    const HandInfo before = custom(2);
    Op(kOppositeSeat, c.op, 0x23, 0x23, c.laidOut);
    EXPECT_FALSE(P().ended) << c.op;
    if (c.gif.empty()) {
      EXPECT_TRUE(P().sleeps.empty()) << "no claim: no wait";
      EXPECT_TRUE(Voices().empty());
      EXPECT_EQ(custom(2), before) << "no record changes";
      continue;
    }
    EXPECT_EQ(P().sleeps, std::vector<plat::Ms>{2000}) << c.op;
    EXPECT_EQ(word, c.gif) << c.op << " " << c.laidOut;
    EXPECT_EQ(Voices(), std::vector<std::string>{"/voices/v003010" + c.voice})
        << c.op << " " << c.laidOut;
    // Beside the opposite seat's avatar, at 0.8 of its size.
    const plat::Image& tou = MainForm().Tou(2);
    EXPECT_EQ(bubble, (Point{tou.Left() + 0.8 * tou.Width(), tou.Top() + 0.8 * tou.Height()}));
  }
}

// The right seat's bubble stands by the window's right edge: the bubble and its word move
// left together until the wider of them ends at the felt's rail, at both scales.
TEST_F(WatchedClaims, TheRightSeatsWordStaysOnTheFelt) {
  struct Case {
    float scale;
    int canvas;  // pixels
    int op, laidOut;
    double bubbleLeft, wordLeft;
  };
  const Case cases[] = {
      {1.0f, 1024, OP_PENG, 0x23, 925.2, 939.82},         // 碰, 56 wide: the bubble ends there
      {1.0f, 1024, OP_BUGANG, 0x23, 918.58, 933.2},       // 明杠, 78 wide
      {1.0f, 1024, OP_BUGANG, 0x15, 912.58, 927.2},       // 红中杠, 84 wide
      {0.78125f, 800, OP_PENG, 0x23, 722.578125, 734},    // 碰
      {0.78125f, 800, OP_GANG, 0x23, 720.578125, 732},    // 杠, 58 wide
      {0.78125f, 800, OP_BUGANG, 0x15, 694.578125, 706},  // 红中杠
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.canvas << " op " << c.op << " tile " << std::hex << c.laidOut);
    // The canvas and the bubble as the layout leaves them at the scale.
    MainFormT& f = MainForm();
    g_scaleX = g_scaleY = c.scale;
    // The canvas is given in pixels and stored in twips.
    f.Pic1.SetWidth(c.canvas * plat::kTwipsPerPixel);
    f.Speak(2).SetWidth(kBubbleWidth * c.scale);
    Deal();
    g_bSideReady = -1;
    Discard(kLeftSeat, 0x23);
    double bubbleLeft = 0, wordLeft = 0;
    // The hook records where the bubble and the word stand during the two-second wait.
    P().onSleep = [&](plat::Ms) {
      bubbleLeft = f.Speak(2).Left();
      wordLeft = f.Words.Left();
    };
    Op(kRightSeat, c.op, 0x23, 0x23, c.laidOut);
    // Cleared before bubbleLeft and wordLeft, which the hook captures, go out of scope.
    P().onSleep = nullptr;
    EXPECT_NEAR(bubbleLeft, c.bubbleLeft, 1e-9);
    EXPECT_NEAR(wordLeft, c.wordLeft, 1e-9);
    // The word's right edge stays at or inside the felt's rail, with 1e-9 of slack for floating
    // point.
    EXPECT_LE(wordLeft + f.Words.Width(), c.canvas - svc::FeltRailPx(c.canvas) + 1e-9);
  }
}

// ---- chow and pong

TEST_F(WatchedClaims, AClaimBooksItsMeldAndTakesTheDiscardOutOfItsRiver) {
  struct Case {
    int op;
    Integer typ;
    std::vector<Integer> codes;
  };
  for (const Case& c :
       {Case{OP_PENG, TYP_PENG, {0x23, 0x23, 0x23}}, Case{OP_CHI, TYP_CHI, {0x24, 0x25, 0x23}}}) {
    Deal();
    // Two discards leave the right river holding two. Claiming the second leaves one, and the next
    // discard reuses its spot.
    Discard(kRightSeat, 0x11);
    Discard(kRightSeat, 0x23);
    EXPECT_EQ(g_rightRiverNum, 2);
    const Integer claimed = g_curPaiImage;
    // Preset to -1 to show that a chow or a pong leaves it alone.
    g_bFrontDraw = -1;
    Op(kLeftSeat, c.op, c.codes[0], c.codes[1], c.codes[2]);
    const HandInfo& hand = custom(1);
    for (Integer k = 0; k < 3; ++k) {
      EXPECT_EQ(hand.mj(2 + k).typ, c.typ) << c.op;
      EXPECT_EQ(hand.mj(2 + k).pai, c.codes[static_cast<std::size_t>(k)]) << c.op;
    }
    EXPECT_EQ(hand.mj(2).image, First(1));
    EXPECT_EQ(hand.mj(3).image, First(1) + 1);
    EXPECT_EQ(hand.mj(4).image, claimed);
    EXPECT_EQ(hand.mj(17).image, First(1) + 2) << "the third tile moves to the row's end";
    // Two tiles leave the row of thirteen, giving 11. The meld fills slots 2 to 4, so the
    // concealed row now starts at 7.
    EXPECT_EQ(hand.sum, 11);
    EXPECT_EQ(hand.handStart, 7);
    EXPECT_EQ(hand.meldEnd, 7);
    EXPECT_EQ(g_bFrontDraw, -1) << "no kong: the next draw from the head";
    EXPECT_EQ(g_rightRiverNum, 1);
    // The right seat's next discard lies where the claimed one lay.
    Discard(kRightSeat, 0x12);
    EXPECT_EQ(At(g_curPaiImage), (Point{753, 420}));
    EXPECT_EQ(g_rightRiverImage(1), g_curPaiImage);
  }
  // Mended: with nothing listed the count stays at 0.
  Deal();
  // With seat 3 as the last discarder and its river count at 0, the claim has nothing to take out
  // of the river.
  g_lastSeat = 3;
  g_rightRiverNum = 0;
  Op(kLeftSeat, OP_PENG, 0x23, 0x23, 0x23);
  EXPECT_EQ(g_rightRiverNum, 0);
}

TEST_F(WatchedClaims, MeldsLieByTheSeatsRowAndTheMovedTileWhereADrawPutsIt) {
  struct Case {
    Byte seat;
    Integer rel;
    std::vector<Point> meld;  // slots 2, 3, 4
    Point moved;              // the tile now at the row's end, slot 17
  };
  // For the left seat, meld tiles step 5 left and 18 down, and slot 17 lies 85 left of 163 and
  // 17.5 × 17 = 297.5 below 192. The right seat steps 5 left and 18 up; the opposite seat steps 34
  // left.
  const Case cases[] = {
      {kLeftSeat, 1, {{153, 228}, {148, 246}, {143, 264}}, {163 - 85, 192 + 17.5 * 17}},
      {kOppositeSeat, 2, {{774, 122}, {740, 122}, {706, 122}}, {842 - 36 * 17, 122}},
      {kRightSeat, 3, {{922, 524}, {917, 506}, {912, 488}}, {942 - 90, 560 - 17.5 * 18}},
  };
  for (const Case& c : cases) {
    Deal();
    // The left seat's pong claims the own seat's discard; the other seats claim the left seat's.
    Discard(c.rel == 1 ? kOwnSeat : kLeftSeat, 0x22);
    Op(c.seat, OP_PENG, 0x22, 0x22, 0x22);
    const HandInfo& hand = custom(c.rel);
    for (Integer k = 0; k < 3; ++k) {
      const Integer image = hand.mj(2 + k).image;
      EXPECT_EQ(At(image), c.meld[static_cast<std::size_t>(k)]) << c.rel << " " << k;
      EXPECT_EQ(PictureOf(Pic(image)), TilePicture(static_cast<Integer>(36 * c.rel + 9 + 1)));
      // The opposite seat's meld tiles are 34 wide; those of the other seats are 45.
      EXPECT_DOUBLE_EQ(Pic(image).Width(), c.rel == 2 ? 34 : 45);
    }
    EXPECT_EQ(At(hand.mj(17).image), c.moved) << c.rel;
  }
}

TEST_F(WatchedClaims, TheSideRowsAreRestackedInRowOrder) {
  for (Byte seat : {kLeftSeat, kRightSeat}) {
    Deal();
    const Integer rel = RelativeSeat(seat);
    Discard(kOwnSeat, 0x22);
    Op(seat, OP_PENG, 0x22, 0x22, 0x22);
    const HandInfo& hand = custom(rel);
    // Each slot is compared with the next, so the loop stops one short of the row's last tile.
    for (Integer i = hand.handStart; i < hand.handStart + hand.sum - 1; ++i) {
      EXPECT_TRUE(Pic(hand.mj(i).image).Visible());
      if (rel == 1) {
        EXPECT_LT(Depth(hand.mj(i).image), Depth(hand.mj(i + 1).image)) << "over the one before";
      } else {
        EXPECT_GT(Depth(hand.mj(i).image), Depth(hand.mj(i + 1).image)) << "under the one before";
      }
    }
  }
}

// ---- kongs

TEST_F(WatchedClaims, KongsLayThreeTilesAndTheFourthAboveTheMiddleOne) {
  struct Case {
    Byte seat;
    Integer rel;
    int op;
    Integer picture;   // of all four; the watched player's concealed kong is face up
    Point fourthStep;  // from the middle tile
  };
  // 2 × 9 + 4 is 22 for the own seat, and 72 + 22 is 94 for the opposite seat.
  const Case cases[] = {
      {kLeftSeat, 1, OP_ANGANG, 44, {0, -18}},
      {kOwnSeat, 0, OP_ANGANG, 2 * 9 + 4, {0, -18}},
      {kOppositeSeat, 2, OP_GANG, 72 + 2 * 9 + 4, {0, -18}},
      {kRightSeat, 3, OP_ANGANG, 116, {0, -18}},
  };
  for (const Case& c : cases) {
    Deal();
    HandInfo& hand = custom(c.rel);
    Integer fourth = 0;
    // A concealed kong takes the tile just drawn, the row's last, as its fourth. A kong of a
    // discard takes the discard's picture.
    if (c.op == OP_ANGANG) {
      Draw(c.seat, 0x45);
      fourth = hand.mj(hand.handStart + hand.sum - 1).image;
    } else {
      Discard(kLeftSeat, 0x45);
      fourth = g_curPaiImage;
    }
    const Integer sumBefore = hand.sum;
    Op(c.seat, c.op, 0x45, 0x45, 0x45);
    // Every kong sets g_bFrontDraw to 0 and points g_curPaiImage at the fourth tile.
    EXPECT_EQ(g_bFrontDraw, 0) << c.rel;
    EXPECT_EQ(g_curPaiImage, fourth) << c.rel;
    // A concealed kong takes all four tiles from the row; a kong of a discard takes three.
    EXPECT_EQ(hand.sum, sumBefore - (c.op == OP_ANGANG ? 4 : 3)) << c.rel;
    EXPECT_EQ(hand.handStart, 7);
    // The own seat's meld starts at slot 1 and ends at 6; the other seats' start at 2 and end at
    // 7.
    const Integer k0 = static_cast<Integer>(c.rel == 0 ? 1 : 2);
    for (Integer k = k0; k < k0 + 3; ++k)
      EXPECT_EQ(PictureOf(Pic(hand.mj(k).image)), TilePicture(c.picture)) << c.rel << " " << k;
    EXPECT_EQ(PictureOf(Pic(fourth)), TilePicture(c.picture)) << c.rel;
    const Point mid = At(hand.mj(k0 + 1).image);
    EXPECT_EQ(At(fourth), (Point{mid.left + c.fourthStep.left, mid.top + c.fourthStep.top}))
        << c.rel;
    EXPECT_EQ(hand.meldEnd, c.rel == 0 ? 6 : 7) << c.rel;
  }
}

TEST_F(WatchedClaims, ChowPongAndWinLeaveTheNextDrawAtTheHead) {
  for (int op : {OP_CHI, OP_PENG, OP_HU}) {
    Deal();
    Discard(kLeftSeat, 0x23);
    // Preset to -1; none of these three operations changes it.
    g_bFrontDraw = -1;
    Op(kOppositeSeat, op, 0x24, 0x25, 0x23);
    EXPECT_EQ(g_bFrontDraw, -1) << op;
  }
}

TEST_F(WatchedClaims, SingleTilesStackAboveTheRowOrLieOnTheirPong) {
  g_wildPai = 0x26;
  struct Case {
    const char* what;
    Byte seat;
    Integer rel;
    bool pongFirst;
    int code;
    Point at;  // relative to the seat's row origin
  };
  // Each offset is taken from the seat's handX and handY. An added tile lies 17 or 18 above its
  // pong's middle tile, while 0x15 and the wild 0x26 need no pong and lie near the origin.
  const Case cases[] = {
      {"watched: added to his pong", kOwnSeat, 0, true, 0x22, {3 * 43, -18}},
      {"opposite: added to its pong", kOppositeSeat, 2, true, 0x22, {-3 * 34, -18}},
      {"left: added, 17 above the middle", kLeftSeat, 1, true, 0x22, {-15, 3 * 18 - 17}},
      {"right: added, 17 above the middle", kRightSeat, 3, true, 0x22, {-25, -3 * 18 - 17}},
      {"left: a red dragon at the origin", kLeftSeat, 1, false, 0x15, {0, 0}},
      {"right: a red dragon", kRightSeat, 3, false, 0x15, {-10, 0}},
      {"watched: a wild tile", kOwnSeat, 0, false, 0x26, {43, 0}},
      {"left: a wild tile", kLeftSeat, 1, false, 0x26, {-5, 18}},
      {"right: a wild tile", kRightSeat, 3, false, 0x26, {-15, -18}},
  };
  for (const Case& c : cases) {
    Deal();
    g_wildPai = 0x26;
    HandInfo& hand = custom(c.rel);
    if (c.pongFirst) {
      Discard(c.rel == 1 ? kOwnSeat : kLeftSeat, 0x22);
      Op(c.seat, OP_PENG, 0x22, 0x22, 0x22);
    }
    Draw(c.seat, c.code);
    // The drawn picture, the last tile of the row.
    const Integer x = hand.mj(hand.handStart + hand.sum - 1).image;
    g_bFrontDraw = -1;
    Op(c.seat, OP_BUGANG, c.code, c.code, c.code);
    EXPECT_EQ(g_bFrontDraw, 0) << c.what;
    // The single tile's picture is recorded two slots before meldEnd.
    EXPECT_EQ(hand.mj(hand.meldEnd - 2).image, x) << c.what;
    EXPECT_EQ(At(x), (Point{hand.handX + c.at.left, hand.handY + c.at.top})) << c.what;
    EXPECT_EQ(PictureOf(Pic(x)), TilePicture(PaiPictureIndex(c.code, c.rel))) << c.what;
  }
}

TEST_F(WatchedClaims, RedDragonsClimbAndAFifthIsPlacedAndCountedButNotKept) {
  HandInfo& left = custom(1);
  std::vector<Integer> pictures;
  // Each red dragon lies 18 above the one before, starting from 163, 192, so the fifth is at top
  // 120.
  for (int n = 0; n < 5; ++n) {
    Draw(kLeftSeat, 0x15);
    pictures.push_back(left.mj(left.handStart + left.sum - 1).image);
    Op(kLeftSeat, OP_BUGANG, 0x15, 0x15, 0x15);
    ASSERT_FALSE(P().ended) << n;
    EXPECT_EQ(At(pictures.back()), (Point{163, 192 - 18.0 * n})) << n;
  }
  // stackNum1 counts all five, while g_seatTab8 lists only four of them.
  EXPECT_EQ(left.stackNum1, 5);
  for (Integer n = 0; n < 4; ++n)
    EXPECT_EQ(g_seatTab8(1, n), pictures[static_cast<std::size_t>(n)]);
  EXPECT_EQ(g_seatTab8(1, 4), 0) << "the first wild-tile entry untouched";
  EXPECT_EQ(left.mj(0).image, pictures[0]) << "only the first red dragon is kept in slot 0";
  // With no wild tile laid out, the left seat's red dragons end over its row.
  EXPECT_GT(Depth(pictures[1]), Depth(left.mj(left.handStart).image));
}

// Seat 2 has no pong of 0x29, so the added kong leaves the tile's place, its face, the count of 13
// and both stack counters unchanged.
TEST_F(WatchedClaims, ATileWithoutItsPongStaysWhereItStood) {
  Draw(kOppositeSeat, 0x29);
  const Integer x = custom(2).mj(custom(2).handStart + custom(2).sum - 1).image;
  const Point before = At(x);
  const std::string face = PictureOf(Pic(x));
  Op(kOppositeSeat, OP_BUGANG, 0x29, 0x29, 0x29);
  EXPECT_EQ(At(x), before);
  EXPECT_EQ(PictureOf(Pic(x)), face);
  EXPECT_EQ(custom(2).sum, 13);
  EXPECT_EQ(custom(2).stackNum1 + custom(2).stackNum2, 0);
}

// ---- the win

TEST_F(WatchedClaims, TheFirstWinColoursTheNamesAndASecondChangesNothing) {
  // Seat 2's win colours its name red and the other names green. The Score form is made but stays
  // hidden.
  Op(kOppositeSeat, OP_HU, 0x23, 0x23, 0x23);
  const Score& score = plat::TheForm<Score>();
  EXPECT_FALSE(score.Visible()) << "made, not shown";
  const plat::Colour green = plat::RgbColour(0, 255, 0);
  const plat::Colour red = plat::RgbColour(255, 0, 0);
  for (int i = 0; i <= 3; ++i)
    EXPECT_EQ(score.ID(i).ForeColor(), i == 2 ? red : green) << i;
  EXPECT_EQ(g_huSeat, 2);
  const auto table = Table();
  // A second win leaves g_huSeat, the colours and every picture as they were.
  Op(kRightSeat, OP_HU, 0x23, 0x23, 0x23);
  EXPECT_EQ(g_huSeat, 2);
  EXPECT_EQ(score.ID(3).ForeColor(), green);
  EXPECT_EQ(score.ID(2).ForeColor(), red);
  EXPECT_EQ(Table(), table) << "a win moves no picture";
}

// ---- frames out of step

TEST_F(WatchedClaims, AClaimedDiscardWithoutAPictureMovesTheRecordsOnly) {
  // With the left row emptied, its next discard has no picture, and g_curPaiImage is -1.
  custom(1).sum = 0;
  Discard(kLeftSeat, 0x22);  // from an empty row: no picture
  ASSERT_EQ(g_curPaiImage, -1);
  const auto before = Table();
  Op(kOppositeSeat, OP_PENG, 0x22, 0x22, 0x22);
  EXPECT_FALSE(P().ended);
  // Slot 4 records -1 as its image. The record still becomes a pong, and the partners step left by
  // two times 34: 842 - 68 = 774.
  EXPECT_EQ(custom(2).mj(4).image, -1);
  EXPECT_EQ(custom(2).mj(4).typ, TYP_PENG);
  EXPECT_EQ(custom(2).sum, 11);
  EXPECT_EQ(At(First(2)), (Point{842 - 2 * 34, 122})) << "the partners moved";
  EXPECT_NE(Table(), before);
  Op(kOppositeSeat, OP_GANG, 0x23, 0x23, 0x23);
  EXPECT_FALSE(P().ended) << "a kong of it too";
}

TEST_F(WatchedClaims, FramesOutOfStepRestoreTheHall) {
  struct Case {
    const char* what;
    Integer sum;
    int op;
  };
  // Each row is too short for its operation, except the last case, where 27 tiles run past the
  // row's last slot. Every frame ends the program and restores the hall.
  const Case cases[] = {
      {"a pong from one tile", 1, OP_PENG},         {"a concealed kong from three", 3, OP_ANGANG},
      {"a kong of a discard from two", 2, OP_GANG}, {"a single tile from none", 0, OP_BUGANG},
      {"a row past its last slot", 27, OP_PENG},
  };
  for (const Case& c : cases) {
    Deal();
    P().ended = false;
    platform->hallReceived.clear();
    custom(2).sum = c.sum;
    const HandInfo before = custom(2);
    EXPECT_THROW(Op(kOppositeSeat, c.op, 0x23, 0x23, 0x23), plat::ProgramEnded) << c.what;
    EXPECT_TRUE(HallRestored()) << c.what;
    // In the 27 case only the hall is checked.
    if (c.sum < 27) {
      EXPECT_EQ(custom(2), before) << c.what << ": nothing moved";
    }
  }
}

}  // namespace
