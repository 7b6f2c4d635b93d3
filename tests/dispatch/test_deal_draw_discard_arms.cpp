// The deal (instruction 1) with the kou report of its 13th frame, the draw (5) and the
// discard (2) with its notice bubble and the count of seen tiles; and a dealt hand whose
// pictures each stand in one place.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "props/props_component.h"
#include "services/sound.h"
#include "services/wall.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/props_state.h"
#include "state/table_state.h"
#include "support/dispatch_fixture.h"
#include "support/hand_fixture.h"
#include "support/recording_props.h"

namespace {

// Like ActionOffer, every relative seat gets its seat bit before NewHand. No hand is filled here;
// each test builds its own rows.
class DealArms : public DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    for (int rel = 0; rel <= 3; ++rel)
      custom(rel).seat = kSeatBits[rel];
    NewHand();
  }
  // Tile codes go into values 0 to 3, so the vector must hold at least four entries.
  static Frame Deal(int seat, std::vector<int> tiles = {0, 0, 0, 0}) {
    Frame f = Frame(1).Seat(seat);
    for (int i = 0; i < 4; ++i)
      f.Value(i, tiles[static_cast<std::size_t>(i)]);
    return f;
  }
  // A new hand after the three dealing rounds: twelve backs in each other seat's row.
  static void DealtHands() {
    // GiveRow's third argument is a first picture index: a draw test re-enables images 100 to 103
    // after giving the own seat four codes at 100. Here the rows take pictures 12–23, 24–35 and
    // 36–47, which never overlap.
    NewHand();
    for (Integer rel = 1; rel <= 3; ++rel)
      GiveRow(rel, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, static_cast<Integer>(12 * rel));
  }
  // The lightweight control drawn last, in front of every tile.
  static const plat::Control* Frontmost() {
    const plat::Control* last = nullptr;
    for (const plat::Control* c : MainForm().Pic1.Children())
      if (c->IsLightweight()) last = c;
    return last;
  }
  // Both frames carry the tile as value 3. A discard also carries its notice flag as value 0.
  static Frame Draw(int seat, int tile = 0) { return Frame(5).Seat(seat).Value(3, tile); }
  static Frame Discard(int seat, int tile, int notice = 0) {
    return Frame(2).Seat(seat).Value(3, tile).Value(0, notice);
  }
  // The 13th deal frame with report entries (seat bit, count, mask).
  struct Entry {
    int seat, count, mask;
  };
  // Always sent on the own seat with value 0 set to 0x11. Entry k puts its seat at byte 20 + 2k,
  // its count at 21 + 2k and its mask at 29 + 2k. For example, entry 3 uses bytes 26, 27 and 35.
  static Frame Report(std::vector<Entry> entries) {
    Frame f = Frame(1).Seat(kOwnSeat).Value(0, 0x11);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const int k = static_cast<int>(i);
      f.At(20 + 2 * k, entries[i].seat).At(21 + 2 * k, entries[i].count);
      f.At(29 + 2 * k, entries[i].mask);
    }
    return f;
  }
};

// With g_drawFrames at 12, this is the thirteenth frame: the counter becomes 13, no tile is dealt,
// the wall head stays 0, and both flags primed to −1 return to 0. The next frame deals its four
// tiles and moves the head by four.
TEST_F(DealArms, TheThirteenthFrameDealsNothingAndTheFourteenthDealsAgain) {
  g_drawFrames = 12;
  g_bAfterKong = -1;
  g_bRevealInit = -1;
  Dispatch(Deal(kOwnSeat, {0x11, 0x12, 0x13, 0x14}));
  EXPECT_EQ(g_drawFrames, 13);
  EXPECT_EQ(custom(0).sum, 0);
  EXPECT_EQ(g_wallHead, 0);
  EXPECT_EQ(g_bAfterKong, 0);
  EXPECT_EQ(g_bRevealInit, 0);
  Dispatch(Deal(kOwnSeat, {0x11, 0x12, 0x13, 0x14}));
  EXPECT_EQ(custom(0).sum, 4);
  EXPECT_EQ(g_wallHead, 4);
}

// Left, opposite and right seat bits land on relative seats 1, 2 and 3. Mask 3 turns a count of 1
// into four tiles only with g_windNum 2. Mask 16, or mask 3 with g_windNum 3, counts the tiles as
// given.
TEST_F(DealArms, TheReportCountsEachOtherSeatsKouTilesAndDeclarations) {
  struct Case {
    const char* what;
    Integer windNum;
    Entry entry;
    Integer rel, actions, tiles;
  };
  const Case cases[] = {
      {"tiles set aside", 1, {kLeftSeat, 2, 0}, 1, 1, 2},
      {"a count of 0 is no entry", 2, {kRightSeat, 0, 3}, 3, 0, 0},
      {"the own seat was counted when it chose", 2, {kOwnSeat, 3, 0}, 0, 0, 0},
      {"a declaration at the second own deal frame", 2, {kOppositeSeat, 1, 3}, 2, 1, 4},
      {"a mask without a wind is tiles", 2, {kOppositeSeat, 1, 16}, 2, 1, 1},
      {"a wind mask at another frame is tiles", 3, {kRightSeat, 2, 3}, 3, 1, 2},
  };
  for (const Case& c : cases) {
    DealtHands();
    g_windNum = c.windNum;
    g_drawFrames = 12;
    Dispatch(Report({c.entry}));
    EXPECT_EQ(g_kouActNum(c.rel), c.actions) << c.what;
    EXPECT_EQ(g_kouTotalNum(c.rel), c.tiles) << c.what;
    EXPECT_EQ(custom(0).sum, 0) << c.what;
  }
  // All four entries of one frame, each for its own seat.
  DealtHands();
  g_windNum = 2;
  g_drawFrames = 12;
  // Four entries in one frame each reach their own seat. The own seat's entry changes neither its
  // actions nor the own hand.
  Dispatch(
      Report({{kRightSeat, 1, 0}, {kLeftSeat, 3, 0}, {kOwnSeat, 2, 0}, {kOppositeSeat, 4, 2}}));
  EXPECT_EQ(g_kouTotalNum(1), 3);
  EXPECT_EQ(g_kouTotalNum(2), 4);
  EXPECT_EQ(g_kouTotalNum(3), 1);
  EXPECT_EQ(g_kouActNum(0), 0);
}

// Cases show the tiles set aside are the smallest of the count, the concealed tiles and 21 − row
// entries. For example, 12 tiles, 20 entries and a count of 3 give 1. A full row sets aside
// nothing yet still counts one action.
TEST_F(DealArms, AReportedCountIsWhatTheSeatCanSetAside) {
  struct Case {
    const char* what;
    Integer sum, rowEntries, count, tiles;
  };
  const Case cases[] = {
      {"more than its concealed tiles", 2, 0, 4, 2},
      {"more than its free entries", 12, 20, 3, 1},
      {"a full row", 12, 21, 2, 0},
      {"within both", 12, 4, 3, 3},
  };
  for (const Case& c : cases) {
    DealtHands();
    custom(1).sum = c.sum;
    g_kouRowNum(1) = c.rowEntries;
    const Integer start = custom(1).handStart;
    g_windNum = 3;
    g_drawFrames = 12;
    Dispatch(Report({{kLeftSeat, static_cast<int>(c.count), 0}}));
    EXPECT_EQ(g_kouTotalNum(1), c.tiles) << c.what;
    EXPECT_EQ(g_kouActNum(1), 1) << c.what;
    EXPECT_EQ(custom(1).handStart, start + c.tiles) << c.what;
    EXPECT_EQ(custom(1).sum, c.sum - c.tiles) << c.what;
    EXPECT_EQ(g_kouRowNum(1), c.rowEntries + c.tiles) << c.what;
  }
}

// P().ended and the recorded hall messages are cleared before each case, so HallRestored reflects
// only this dispatch. Each case also rebuilds the left seat's row at picture 100.
TEST_F(DealArms, FramesOutsideTheirRangesTakeTheFaultPath) {
  struct Case {
    const char* what;
    Frame frame;
    Integer drawFrames;
  };
  const Case cases[] = {
      {"a report seat byte beyond the seat bits", Report({{0x80, 2, 0}}), 12},
      {"a discard of rank 0 in a number suit", Discard(kLeftSeat, 0x80), 0},
      {"a discard of rank 10", Discard(kLeftSeat, 0x2A), 0},
  };
  for (const Case& c : cases) {
    P().ended = false;
    platform->hallReceived.clear();
    g_drawFrames = c.drawFrames;
    GiveRow(1, {0, 0, 0}, 100);
    EXPECT_THROW(Dispatch(c.frame), plat::ProgramEnded) << c.what;
    EXPECT_TRUE(HallRestored()) << c.what;
  }
}

// Across these cases, only plug-in state 1 or 2 with an empty own hand hides the prop pictures and
// records one "InitShowNext -1". Four own tiles, state 0 or state −1 leave them alone. Each case
// installs a fresh recording component.
TEST_F(DealArms, PropPicturesArePutAwayWhileTheOwnHandIsEmptyAndThePluginRuns) {
  struct Case {
    Integer state;
    Integer ownTiles;
    bool hidden;
  };
  for (const Case c : {Case{1, 0, true}, Case{2, 0, true}, Case{1, 4, false}, Case{0, 0, false},
                       Case{-1, 0, false}}) {
    RecordingPropsComponent& props = InstallRecordingProps(c.state);
    g_bPropHidden = 0;
    custom(0).sum = c.ownTiles;
    for (Integer k = 0; k < c.ownTiles; ++k)
      custom(0).mj(4 + k) = PaiInfo{TYP_HAND, 0x11, static_cast<Integer>(120 + k)};
    Dispatch(Deal(kLeftSeat));
    EXPECT_EQ(g_bPropHidden != 0, c.hidden) << c.state << " " << c.ownTiles;
    EXPECT_EQ(std::count(props.calls.begin(), props.calls.end(), "InitShowNext -1"),
              c.hidden ? 1 : 0);
  }
}

// The images start disabled and both flags start set, so the draw can be seen re-enabling the
// images and clearing the flags. Value 3's tile 0x45 is appended after the four. Value 0's 0x11
// joins no hand.
TEST_F(DealArms, ADrawOpensTheOwnRowAndGivesTheTileOfValueThree) {
  GiveRow(0, {0x81, 0x82, 0x83, 0x84}, 100);
  for (Integer image = 100; image < 104; ++image)
    MainForm().MJ_Image(image).SetEnabled(false);
  MainForm().imgKoupai(0).SetVisible(true);
  g_bKouPending = -1;
  g_bReadyCount = true;
  Dispatch(Draw(kOwnSeat, 0x45).Value(0, 0x11));
  EXPECT_EQ(g_bKouPending, 0);
  EXPECT_FALSE(g_bReadyCount);
  EXPECT_EQ(g_handPhase, 1);
  for (Integer image = 100; image < 104; ++image)
    EXPECT_TRUE(MainForm().MJ_Image(image).Enabled());
  EXPECT_FALSE(MainForm().imgKoupai(0).Visible());
  EXPECT_EQ(OwnCodes(), (std::vector<Integer>{0x81, 0x82, 0x83, 0x84, 0x45}));
}

TEST_F(DealArms, WatchingTheDealAndTheDrawLeaveTheTableToTheSpectatorView) {
  // In watching mode the own deal stays in dealt order and shows backs. The left seat's drawn tile
  // goes straight to the river. The wall head reaches 5 (four dealt plus one drawn), and no tile
  // is counted as seen.
  g_bWatch = -1;
  Dispatch(Deal(kOwnSeat, {0x11, 0x12, 0x13, 0x14}));
  Dispatch(Draw(kLeftSeat));
  Dispatch(Discard(kLeftSeat, 0x83));
  // The watched hand stands as backs, unsorted, the head taken in plain order.
  EXPECT_EQ(OwnCodes(), (std::vector<Integer>{0x11, 0x12, 0x13, 0x14}));
  for (Integer slot = 4; slot < 8; ++slot)
    EXPECT_EQ(PictureOf(MainForm().MJ_Image(custom(0).mj(slot).image)), TilePicture(7));
  EXPECT_EQ(custom(1).sum, 0) << "its one tile went to the river";
  EXPECT_EQ(g_wallHead, 5);
  EXPECT_EQ(g_curPai, 0x83);
  EXPECT_EQ(g_aiSeen(3, 3), 0) << "a spectator counts no tiles";
}

// Notice 3 shows bubble 0, 1 or 2 for the left, opposite or right seat. An own discard or notice 0
// shows none. The opposite bubble sits at 0.8 of the avatar's width and height from its corner.
TEST_F(DealArms, AMarkedDiscardShowsTheNoticeBubbleBesideTheDiscarder) {
  struct Case {
    Byte seat;
    int notice;
    int bubble;  // -1: none
    double left, top;
  };
  MainFormT& f = MainForm();
  const plat::Image& tou = f.Tou(2);
  const Case cases[] = {
      {kLeftSeat, 3, 0, 8, 280},
      {kOppositeSeat, 3, 1, tou.Left() + 0.8 * tou.Width(), tou.Top() + 0.8 * tou.Height()},
      {kRightSeat, 3, 2, 936, 280},
      {kOwnSeat, 3, -1, 0, 0},
      {kLeftSeat, 0, -1, 0, 0},
  };
  for (const Case& c : cases) {
    for (int i = 0; i <= 2; ++i) {
      f.tsSpeak(i).SetVisible(false);
      f.Speak(i).SetVisible(true);
    }
    g_bSpeakShow = 0;
    g_speakTicks = 7;
    // Each seat's two tiles take pictures 100, 110, 120 and 130 onward, so no rows share a
    // picture.
    for (Integer rel = 0; rel <= 3; ++rel)
      GiveRow(rel, {0, 0}, static_cast<Integer>(100 + 10 * rel));
    Dispatch(Discard(c.seat, 0x21, c.notice));
    for (int i = 0; i <= 2; ++i) {
      EXPECT_EQ(f.tsSpeak(i).Visible(), i == c.bubble) << int{c.seat} << " bubble " << i;
      EXPECT_EQ(f.Speak(i).Visible(), i != c.bubble) << int{c.seat} << " claim bubble " << i;
    }
    if (c.bubble < 0) {
      EXPECT_EQ(g_bSpeakShow, 0);
      continue;
    }
    const plat::Image& b = f.tsSpeak(c.bubble);
    EXPECT_DOUBLE_EQ(b.Left(), c.left);
    EXPECT_DOUBLE_EQ(b.Top(), c.top);
    EXPECT_EQ(Frontmost(), &b) << "in front of the tiles";
    EXPECT_EQ(g_bSpeakShow, -1);
    EXPECT_EQ(g_speakTicks, 0);
    EXPECT_EQ(g_speakIndex, c.bubble);
  }
}

// The main window gives the notice bubbles the claim bubble's picture when it is made:
// their own were never among the resources.
class NoticeBubbles : public TableTest {};

// Each bubble, once the window is laid out, carries the claim bubble's picture at kBubbleWidth by
// kNoticeBubbleHeight.
TEST_F(NoticeBubbles, ShowTheClaimBubblesPicture) {
  MainFormT& f = LayOutMainForm();
  for (int i = 0; i <= 2; ++i) {
    EXPECT_EQ(PictureOf(f.tsSpeak(i)), "window/speak") << i;
    EXPECT_DOUBLE_EQ(f.tsSpeak(i).Width(), kBubbleWidth) << i;
    EXPECT_DOUBLE_EQ(f.tsSpeak(i).Height(), kNoticeBubbleHeight) << i;
  }
}

// The total runs over suits 0 to 3 and ranks 1 to 9, so a stray count anywhere fails the case. The
// cases pair 0x83, 0x45 and 0x29 with suits 3, 2 and 1. The own seat's discard counts too. 0x11,
// 0x17 and 0x05 count nothing.
TEST_F(DealArms, OnlyNumberSuitsCountAsSeenTiles) {
  struct Case {
    Byte seat;
    int tile;
    int suit, rank;  // 0: nothing counted
  };
  for (const Case c :
       {Case{kLeftSeat, 0x83, 3, 3}, Case{kOwnSeat, 0x45, 2, 5}, Case{kRightSeat, 0x29, 1, 9},
        Case{kLeftSeat, 0x11, 0, 0}, Case{kLeftSeat, 0x17, 0, 0}, Case{kLeftSeat, 0x05, 0, 0}}) {
    g_aiSeen.Fill(0);
    for (Integer rel = 0; rel <= 3; ++rel)
      GiveRow(rel, {0, 0}, static_cast<Integer>(100 + 10 * rel));
    Dispatch(Discard(c.seat, c.tile));
    int total = 0;
    for (int s = 0; s <= 3; ++s)
      for (int r = 1; r <= 9; ++r)
        total += g_aiSeen(s, r);
    EXPECT_EQ(total, c.suit == 0 ? 0 : 1) << c.tile;
    if (c.suit != 0) {
      EXPECT_EQ(g_aiSeen(c.suit, c.rank), 1) << c.tile;
    }
  }
}

// Twelve deal frames in rounds from the dealer (right seat 8), the report, and a draw for
// each seat with the dealer's second: 53 tiles, each on a picture of its own, and the wall's
// head walk still holds exactly the other 91, wherever the dice broke the wall.
TEST_F(DealArms, ADealtHandUsesEveryWallPictureOnce) {
  // The five break points, including side 3 at two counts, vary where g_wallHead starts. Three
  // rounds of four frames of four tiles give 48, and five draws make 53. StepWallPos walks the
  // other 91 from the head. The dealer, relative seat 3, ends with 14.
  struct Dice {
    Integer side, n;
  };
  const std::vector<int> own[3] = {
      {0x45, 0x12, 0x89, 0x21}, {0x22, 0x81, 0x47, 0x15}, {0x13, 0x23, 0x88, 0x11}};
  for (const Dice dice : {Dice{0, 0}, Dice{1, 5}, Dice{2, 7}, Dice{3, 11}, Dice{3, 4}}) {
    NewHand(dice.side, dice.n);
    const Integer start = g_wallHead;
    for (int round = 0; round < 3; ++round) {
      for (int seat : {kRightSeat, kOppositeSeat, kLeftSeat, kOwnSeat})
        Dispatch(seat == kOwnSeat ? Deal(seat, own[round]) : Deal(seat));
    }
    Dispatch(Report({}));
    for (int seat : {kRightSeat, kOppositeSeat, kLeftSeat, kOwnSeat, kRightSeat})
      Dispatch(seat == kOwnSeat ? Draw(seat, 0x85) : Draw(seat));

    const std::string where = "wall broken at " + std::to_string(start);
    std::vector<Integer> used;
    for (Integer rel = 0; rel <= 3; ++rel) {
      const HandInfo& hand = custom(rel);
      EXPECT_EQ(hand.sum, rel == 3 ? 14 : 13) << where;
      for (Integer i = hand.handStart; i < hand.handStart + hand.sum; ++i)
        used.push_back(hand.mj(i).image);
    }
    // Equal set and vector sizes show that no hand picture repeats. Each of the 91 wall steps must
    // then add a new picture, giving 144 distinct pictures with 143 as the largest.
    std::set<Integer> all(used.begin(), used.end());
    EXPECT_EQ(all.size(), used.size()) << where << ": a picture in two places";
    Integer head = g_wallHead;
    for (int k = 0; k < 144 - 53; ++k) {
      EXPECT_TRUE(all.insert(head).second) << where << ": " << head << " is still in the wall";
      head = StepWallPos(head);
    }
    EXPECT_EQ(all.size(), 144u) << where;
    EXPECT_EQ(*all.rbegin(), 143) << where;
    // The own thirteen face up and sorted.
    EXPECT_EQ(OwnCodes(), (std::vector<Integer>{0x81, 0x85, 0x88, 0x89, 0x45, 0x47, 0x21, 0x22,
                                                0x23, 0x11, 0x12, 0x13, 0x15}))
        << where;
    // The own thirteen are the twelve dealt plus the drawn 0x85. They are sorted by high digit 8,
    // 4, 2, 1, then rising within each group, and stand in slots 4 to 16.
    for (Integer i = 4; i < 17; ++i)
      EXPECT_TRUE(MainForm().MJ_Image(custom(0).mj(i).image).Visible()) << where;
  }
}

}  // namespace
