// The announced operation: the meld sizes, the own entries a chow prepares, the own kou
// tiles it uses, another seat's bubble, word and voice, another seat's chow and pong laid
// beside its row, the own ones handed to the own meld updates, and where failures go.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "apply/apply_operation.h"
#include "main_loop/countdowns.h"
#include "platform/failure.h"
#include "play/action_bubble.h"
#include "play/hand_drawing.h"
#include "services/codes.h"
#include "services/picture_catalog.h"
#include "services/pictures.h"
#include "services/sound.h"
#include "support/hand_fixture.h"

namespace {

constexpr Integer kClaimed = 60;  // the discard in the middle of the table
// Each seat's concealed row stands on pictures 100 + 10 * rel onwards: tile k on this one.
Integer FirstImage(Integer rel, int k = 0) {
  return static_cast<Integer>(100 + 10 * rel + k);
}

Integer Apply(Integer op, Byte seat, Integer t0, Integer t1, Integer t2, Integer split) {
  plat::Bounded<Integer, 0, 2> tiles;
  tiles(0) = t0;
  tiles(1) = t1;
  tiles(2) = t2;
  ApplyOperation(op, seat, tiles, split);
  return split;
}

class Operations : public HandTest {
 protected:
  void SetUp() override {
    HandTest::SetUp();
    P().sound.Open();
    P().windows.insert("hall");
    g_hallCaption = "hall";
    g_voicePath = "/voices/";
    for (Integer rel = 1; rel <= 3; ++rel) {
      Detail(rel).voiceDialect = "01";
      Detail(rel).voiceCode = "A";
      Detail(rel).sex = 1;
    }
    Deal();
  }
  // Six tiles in every row, drawn at their places; the claimable 5 of bamboo in the middle.
  void Deal() {
    GiveRow(0, {0x21, 0x22, 0x23, 0x24, 0x26, 0x27}, FirstImage(0));
    for (Integer rel = 1; rel <= 3; ++rel)
      GiveRow(rel, {0, 0, 0, 0, 0, 0}, FirstImage(rel));
    for (Integer rel = 0; rel <= 3; ++rel)
      DrawHand(rel);
    g_curPai = 0x25;
    g_curPaiImage = kClaimed;
    MainForm().MJ_Image(kClaimed).Move(494, 360, 30, 36);
  }
  bool HallRestored() const {
    for (const plat::HallMessage& m : platform->hallReceived)
      if (m.sent && m.msg == 0x112 && m.wParam == 0xF120) return true;
    return false;
  }
  std::vector<std::string> Voices() const {
    std::vector<std::string> out;
    for (const std::string& line : platform->sound.log)
      if (line.rfind("create ", 0) == 0) out.push_back(line.substr(7));
    return out;
  }
};

TEST_F(Operations, EveryCallSetsTheMeldSizesWhateverTheOperation) {
  for (Integer op : {OP_PASS, OP_CHI, OP_PENG, OP_HU, Integer{2}}) {
    NewHand();
    Deal();
    g_paiWidth.Fill(1);
    g_paiHeight.Fill(1);
    Apply(op, kOppositeSeat, 0x23, 0x24, 0x25, 2);
    EXPECT_EQ(std::vector<Integer>(g_paiWidth.begin(), g_paiWidth.end()),
              (std::vector<Integer>{45, 45, 34, 45}))
        << op;
    EXPECT_EQ(std::vector<Integer>(g_paiHeight.begin(), g_paiHeight.end()),
              (std::vector<Integer>{60, 35, 40, 35}))
        << op;
  }
}

TEST_F(Operations, AnotherSeatsChowStillPreparesTheOwnMeldEntries) {
  struct Case {
    Integer split;
    PaiInfo first, second;  // own mj(1) and mj(2) afterwards
  };
  const PaiInfo untouched{TYP_HAND, 0x11, 7};
  const Case cases[] = {
      // The hand partner's picture is the own one at g_chiList(0).
      {1, {TYP_CHI, 0x23, 101}, {TYP_CHI, 0x25, kClaimed}},
      {0, {TYP_CHI, 0x25, kClaimed}, untouched},
      {2, untouched, untouched},
  };
  for (const Case& c : cases) {
    NewHand();
    Deal();
    custom(0).mj(1) = untouched;
    custom(0).mj(2) = untouched;
    g_chiList(0) = 5;
    Apply(OP_CHI, kLeftSeat, 0x23, 0x24, 0x25, c.split);
    EXPECT_EQ(custom(0).mj(1), c.first) << c.split;
    EXPECT_EQ(custom(0).mj(2), c.second) << c.split;
    EXPECT_EQ(custom(0).meldEnd, 3) << "the own counters stay";
  }
}

TEST_F(Operations, TheOwnKouTilesAnOperationUsedAreMarked) {
  struct Case {
    const char* what;
    Integer op;
    Byte seat;
    Integer split;
    std::vector<bool> free;  // entries 0..4 afterwards
  };
  // Kou entries: 3, 4, 3 (already in a meld), 4, 3 of bamboo.
  const Case cases[] = {
      {"a chow with one kou partner uses the second",
       OP_CHI,
       kOwnSeat,
       1,
       {true, false, false, true, true}},
      {"a chow with two uses one of each", OP_CHI, kOwnSeat, 0, {false, false, false, true, true}},
      {"a chow from the hand uses none", OP_CHI, kOwnSeat, 2, {true, true, false, true, true}},
      {"a pong with one kou tile", OP_PENG, kOwnSeat, 1, {false, true, false, true, true}},
      {"a pong with two passes the used one",
       OP_PENG,
       kOwnSeat,
       0,
       {false, true, false, true, false}},
      {"a pong of split 3 uses none", OP_PENG, kOwnSeat, 3, {true, true, false, true, true}},
      {"a kong marks every entry of its tile",
       OP_GANG,
       kOwnSeat,
       0,
       {false, true, false, true, false}},
      {"so does a win", OP_HU, kOwnSeat, 2, {false, true, false, true, false}},
      {"another seat's pong is not the own",
       OP_PENG,
       kRightSeat,
       0,
       {true, true, false, true, true}},
  };
  for (const Case& c : cases) {
    NewHand();
    Deal();
    const Integer kou[] = {0x23, 0x24, 0x23, 0x24, 0x23};
    for (int i = 0; i < 5; ++i)
      g_kouPai(0, i) = kou[i];
    g_kouFree(2) = false;
    // What the chow and pong requests wrote: partners from the hand, the claimed tile.
    custom(0).mj(1) = PaiInfo{TYP_CHI, 0x23, FirstImage(0, 2)};
    custom(0).mj(2) = PaiInfo{TYP_CHI, 0x24, FirstImage(0, 3)};
    custom(0).mj(3) = PaiInfo{TYP_CHI, 0x25, kClaimed};
    g_chiList(0) = 6;
    g_chiList(1) = 7;
    const bool chow = c.op == OP_CHI;
    Apply(c.op, c.seat, 0x23, chow ? 0x24 : 0x23, chow ? 0x25 : 0x23, c.split);
    std::vector<bool> free;
    for (int i = 0; i < 5; ++i)
      free.push_back(g_kouFree(i));
    EXPECT_EQ(free, c.free) << c.what;
  }
}

TEST_F(Operations, AnOwnPongOfSplitThreeIsLaidAsSplitTwo) {
  HandInfo& own = custom(0);
  GiveRow(0, {0x23, 0x23, 0x26, 0x27, 0x29}, FirstImage(0));
  own.mj(1) = PaiInfo{TYP_PENG, 0x23, FirstImage(0)};
  own.mj(2) = PaiInfo{TYP_PENG, 0x23, FirstImage(0, 1)};
  own.mj(3) = PaiInfo{TYP_PENG, 0x23, kClaimed};
  g_curPai = 0x23;
  EXPECT_EQ(Apply(OP_PENG, kOwnSeat, 0x23, 0x23, 0x23, 3), 2) << "the caller's split is clamped";
  EXPECT_EQ(own.sum, 3);
  EXPECT_EQ(own.handStart, 7);
  EXPECT_EQ(own.meldEnd, 6);
  EXPECT_EQ(useInkou(0), 0);
  EXPECT_EQ(own.mj(7).pai, 0x26);
  EXPECT_DOUBLE_EQ(MainForm().MJ_Image(kClaimed).Top(), own.handY + 29);
}

TEST_F(Operations, AnOwnChowMovesTheCountersAfterTheMeld) {
  struct Case {
    Integer split;
    Integer sum, handStart, meldEnd;
  };
  for (const Case c : {Case{2, 4, 7, 6}, Case{1, 5, 6, 5}, Case{0, 6, 4, 4}}) {
    NewHand();
    Deal();
    HandInfo& own = custom(0);
    own.mj(1) = PaiInfo{TYP_CHI, 0x23, FirstImage(0, 2)};
    own.mj(2) = PaiInfo{TYP_CHI, 0x24, FirstImage(0, 3)};
    own.mj(3) = PaiInfo{TYP_CHI, 0x25, kClaimed};
    g_chiList(0) = 6;
    g_chiList(1) = 7;
    Apply(OP_CHI, kOwnSeat, 0x23, 0x24, 0x25, c.split);
    EXPECT_EQ(own.sum, c.sum) << c.split;
    EXPECT_EQ(own.handStart, c.handStart) << c.split;
    EXPECT_EQ(own.meldEnd, c.meldEnd) << c.split;
    EXPECT_EQ(useInkou(0), 2 - c.split);
  }
}

TEST_F(Operations, AnotherSeatsChowFromTheKouRowTakesOneSlot) {
  const HandInfo& left = custom(1);
  const PaiInfo first = left.mj(4);
  Apply(OP_CHI, kLeftSeat, 0x23, 0x24, 0x25, 0);
  EXPECT_EQ(left.mj(2), (PaiInfo{TYP_CHI, 0x25, kClaimed}));
  EXPECT_EQ(left.handStart, 5);
  EXPECT_EQ(left.meldEnd, 5);
  EXPECT_EQ(left.sum, 6);
  EXPECT_EQ(useInkou(1), 2);
  EXPECT_EQ(left.mj(10), first) << "the first concealed tile moves to the row's end";
  const plat::Image& claimed = MainForm().MJ_Image(kClaimed);
  EXPECT_DOUBLE_EQ(claimed.Left(), left.handX - 5 * 2);
  EXPECT_DOUBLE_EQ(claimed.Top(), left.handY + (35 - 17) * 2);
  EXPECT_DOUBLE_EQ(claimed.Width(), 45);
  EXPECT_DOUBLE_EQ(claimed.Height(), 35);
  // The 5 of bamboo in the left seat's view.
  EXPECT_EQ(PictureOf(claimed), TilePicture(36 + 9 + 5 - 1));
}

TEST_F(Operations, AnotherSeatsPongLiesBesideItsRowAndTheRowIsRestacked) {
  for (Integer rel = 1; rel <= 3; ++rel) {
    NewHand();
    Deal();
    const HandInfo& hand = custom(rel);
    const double hx = hand.handX;
    const double hy = hand.handY;
    const Integer first = FirstImage(rel);
    // An order that laying in slot order would change.
    MainForm().MJ_Image(first).ZOrder(0);
    std::vector<std::size_t> depthBefore;
    for (Integer image : {first, static_cast<Integer>(first + 1), kClaimed})
      depthBefore.push_back(Depth(image));
    Apply(OP_PENG, kSeatBits[rel], 0x15, 0x15, 0x15, 2);
    SCOPED_TRACE(rel);

    // Slots 2, 3 and 4: the two tiles from the hand and the claimed red dragon, face up.
    const Integer meld[] = {first, static_cast<Integer>(first + 1), kClaimed};
    const double w = g_paiWidth(rel);
    const double h = g_paiHeight(rel);
    for (int k = 0; k < 3; ++k) {
      const int j = 2 + k;
      EXPECT_EQ(hand.mj(j).image, meld[k]);
      EXPECT_EQ(hand.mj(j).typ, TYP_PENG);
      EXPECT_EQ(hand.mj(j).pai, 0x15);
      const plat::Image& p = MainForm().MJ_Image(meld[k]);
      EXPECT_EQ(PictureOf(p), TilePicture(static_cast<Integer>(36 * rel + 5 - 1)));
      const double left[] = {0, hx - 5 * j, hx - w * j, hx - 5 * j - 10};
      const double top[] = {0, hy + (h - 17) * j, hy, hy - (h - 17) * j};
      EXPECT_DOUBLE_EQ(p.Left(), left[rel]) << k;
      EXPECT_DOUBLE_EQ(p.Top(), top[rel]) << k;
      EXPECT_DOUBLE_EQ(p.Width(), w);
      EXPECT_DOUBLE_EQ(p.Height(), h);
    }
    // The left seat's later meld tiles lie above the earlier ones, the right seat's below;
    // the opposite seat's keep their order.
    const std::size_t d0 = Depth(meld[0]), d1 = Depth(meld[1]), d2 = Depth(meld[2]);
    if (rel == 1) {
      EXPECT_TRUE(d0 < d1 && d1 < d2);
    } else if (rel == 3) {
      EXPECT_TRUE(d0 > d1 && d1 > d2);
    } else {
      EXPECT_EQ(d0 < d1, depthBefore[0] < depthBefore[1]);
      EXPECT_EQ(d1 < d2, depthBefore[1] < depthBefore[2]);
      EXPECT_EQ(d0 < d2, depthBefore[0] < depthBefore[2]);
    }

    // The row: slots 7..10, the first tile left in the hand moved to the end, set apart.
    EXPECT_EQ(hand.handStart, 7);
    EXPECT_EQ(hand.sum, 4);
    EXPECT_EQ(hand.meldEnd, 7);
    EXPECT_EQ(hand.mj(10).image, first + 2);
    const plat::Image& end = MainForm().MJ_Image(static_cast<Integer>(first + 2));
    const plat::Image& before = MainForm().MJ_Image(hand.mj(9).image);
    if (rel == 1) {
      EXPECT_DOUBLE_EQ(end.Left(), before.Left() - 5);
      EXPECT_DOUBLE_EQ(end.Top(), before.Top() + 0.65 * 45);
    } else if (rel == 2) {
      EXPECT_DOUBLE_EQ(end.Left(), hx - 34 * (10 + 1.3));
    } else {
      EXPECT_DOUBLE_EQ(end.Left(), before.Left() - 5);
      EXPECT_DOUBLE_EQ(end.Top(), before.Top() - 0.65 * 45);
    }
    if (rel != 2) {
      for (Integer i = 7; i < 10; ++i) {
        const bool ascending = Depth(hand.mj(i).image) < Depth(hand.mj(i + 1).image);
        EXPECT_EQ(ascending, rel == 1) << "slot " << i;
      }
    }
  }
}

TEST_F(Operations, ASeatWithNoTileLeftAfterItsMeldSkipsTheRowEnd) {
  HandInfo& opposite = custom(2);
  GiveRow(2, {0, 0}, FirstImage(2));
  opposite.mj(6) = PaiInfo{TYP_HAND, 0, 99};
  MainForm().MJ_Image(99).Move(300, 40, 36, 50);
  Apply(OP_CHI, kOppositeSeat, 0x23, 0x24, 0x25, 2);
  EXPECT_EQ(opposite.sum, 0);
  EXPECT_DOUBLE_EQ(MainForm().MJ_Image(99).Left(), 300);
}

TEST_F(Operations, AnotherSeatsOperationShowsItsWordAndPlaysItsVoice) {
  struct Case {
    Integer op;
    long word;
    std::string voice;
  };
  const Case cases[] = {
      {OP_CHI, 183, "a1.wav"},    {OP_PENG, 184, "a2.wav"},   {OP_GANG, 185, "a3.wav"},
      {OP_ANGANG, 186, "a3.wav"}, {OP_BUGANG, 189, "a3.wav"}, {OP_HU, 190, "a9.wav"},
  };
  MainFormT& f = MainForm();
  for (const Case& c : cases) {
    NewHand();
    Deal();
    platform->sound.log.clear();
    f.Speak(0).SetVisible(true);
    f.Speak(1).SetVisible(true);
    g_speakTicks = 33;
    Apply(c.op, kRightSeat, 0x15, 0x15, 0x15, 2);
    SCOPED_TRACE(c.op);
    EXPECT_EQ(PictureOf(f.Words), "GIF/" + std::to_string(c.word));
    EXPECT_EQ(Voices(), std::vector<std::string>{"/voices/v01A10" + c.voice});
    EXPECT_TRUE(f.Speak(2).Visible());
    EXPECT_TRUE(f.Words.Visible());
    EXPECT_FALSE(f.Speak(0).Visible());
    EXPECT_FALSE(f.Speak(1).Visible());
    EXPECT_EQ(g_bSpeakShow, -1);
    EXPECT_EQ(g_speakTicks, 0);
    EXPECT_EQ(g_speakIndex, 2);
  }
  // Without sound the word still shows.
  NewHand();
  Deal();
  platform->sound.log.clear();
  g_bSound = 0;
  Apply(OP_PENG, kLeftSeat, 0x15, 0x15, 0x15, 2);
  EXPECT_EQ(PictureOf(f.Words), "GIF/184");
  EXPECT_TRUE(Voices().empty());
}

TEST_F(Operations, TheBubbleAndItsWordStandBesideTheActingSeat) {
  MainFormT& f = MainForm();
  const plat::Image& tou = f.Tou(2);
  struct Case {
    Integer rel;
    double left, top;
  };
  // The side seats' bubbles (at 8 and 936) would reach onto the felt's rail: they stand at
  // its edge.
  const double rail = svc::FeltRailPx(1024);
  const Case cases[] = {
      {1, rail, 280},
      {2, tou.Left() + 0.8 * tou.Width() - 60, tou.Top() + 0.8 * tou.Height() + 65},
      {3, 1024 - rail - kBubbleWidth, 280},
  };
  for (const Case& c : cases) {
    Apply(OP_HU, kSeatBits[c.rel], 0x15, 0x15, 0x15, 0);
    const plat::Image& bubble = f.Speak(c.rel - 1);
    EXPECT_DOUBLE_EQ(bubble.Left(), c.left) << c.rel;
    EXPECT_DOUBLE_EQ(bubble.Top(), c.top) << c.rel;
    EXPECT_DOUBLE_EQ(f.Words.Left(), bubble.Left() + 0.17 * bubble.Width()) << c.rel;
    EXPECT_DOUBLE_EQ(f.Words.Top(), bubble.Top() + 0.24 * bubble.Height()) << c.rel;
    EXPECT_GT(Depth(f.Words), Depth(bubble)) << c.rel;
    EXPECT_GT(Depth(bubble), Depth(kClaimed)) << c.rel;
  }
}

// Beside the right seat, by the window's right edge: the bubble and its word move left
// together until the wider of them ends at the felt's rail, at both scales.
TEST_F(Operations, TheRightSeatsWordStaysOnTheFelt) {
  MainFormT& f = MainForm();
  for (float scale : {1.0f, 0.78125f}) {
    const int canvas = scale == 1.0f ? 1024 : 800;
    g_scaleX = g_scaleY = scale;
    f.Pic1.SetWidth(canvas * plat::kTwipsPerPixel);
    f.Speak(2).SetWidth(kBubbleWidth * scale);
    for (Integer op : {OP_CHI, OP_PENG, OP_GANG, OP_ANGANG, OP_BUGANG, OP_HU}) {
      SCOPED_TRACE(testing::Message() << canvas << " op " << op);
      Deal();
      g_huSeat = 0;  // no win arm: only the bubble is looked at
      Apply(op, kRightSeat, 0x25, 0x25, 0x25, 0);
      const plat::Image& bubble = f.Speak(2);
      const double right =
          std::max(bubble.Left() + bubble.Width(), f.Words.Left() + f.Words.Width());
      EXPECT_NEAR(right, canvas - svc::FeltRailPx(canvas), 1e-9);
      EXPECT_DOUBLE_EQ(f.Words.Left() - bubble.Left(), 0.17 * bubble.Width());
    }
  }
}

TEST_F(Operations, APassShowsNoBubbleButHidesTheOthersAndRestartsTheTimer) {
  MainFormT& f = MainForm();
  f.Speak(0).SetVisible(true);
  f.Speak(2).SetVisible(true);
  f.Words.SetVisible(false);
  const std::string word = PictureOf(f.Words);
  g_speakTicks = 25;
  Apply(OP_PASS, kOppositeSeat, 0, 0, 0, 0);
  EXPECT_FALSE(f.Speak(0).Visible());
  EXPECT_FALSE(f.Speak(1).Visible());
  EXPECT_FALSE(f.Speak(2).Visible());
  EXPECT_FALSE(f.Words.Visible());
  EXPECT_EQ(PictureOf(f.Words), word);
  EXPECT_EQ(g_speakTicks, 0);
  EXPECT_EQ(g_speakIndex, 1);
  EXPECT_EQ(Voices(), std::vector<std::string>{""}) << "the empty name: nothing plays";

  // The own seat's operations show and play nothing.
  platform->sound.log.clear();
  g_speakTicks = 25;
  Apply(OP_HU, kOwnSeat, 0x15, 0x15, 0x15, 0);
  EXPECT_FALSE(f.Words.Visible());
  EXPECT_EQ(g_speakTicks, 25);
  EXPECT_TRUE(Voices().empty());
}

// The demo's hand: the right seat's flower bubble, then the left seat's kong and the
// opposite seat's win, each within the hold of the one before. Once the hold after the last
// has run out, no bubble of any seat is left up.
TEST_F(Operations, EveryBubbleGoesWhenTheHoldAfterTheLastEnds) {
  MainFormT& f = MainForm();
  ShowSpeak(3, g_speakGif(8));
  Apply(OP_ANGANG, kLeftSeat, 0x15, 0x15, 0x15, 0);
  Apply(OP_HU, kOppositeSeat, 0x15, 0x15, 0x15, 0);
  EXPECT_TRUE(f.Speak(1).Visible());
  EXPECT_TRUE(f.tsSpeak(2).Visible()) << "a claim bubble hides only the other claim bubbles";
  BubbleHideTask();  // as the scheduler runs it, two seconds after the win's bubble
  for (int i = 0; i <= 2; ++i) {
    EXPECT_FALSE(f.Speak(i).Visible()) << i;
    EXPECT_FALSE(f.tsSpeak(i).Visible()) << i;
  }
  EXPECT_FALSE(f.Words.Visible());
}

TEST_F(Operations, FailuresBeforeTheBubbleGoToTheCallerAndLaterOnesEndTheProgram) {
  // The own chow pre-step on a slot outside the record: the dispatcher's handler acts.
  g_chiList(0) = 5;
  custom(0).meldEnd = 1;
  EXPECT_THROW(Apply(OP_CHI, kLeftSeat, 0x23, 0x24, 0x25, 1), plat::RuntimeFailure);
  EXPECT_FALSE(HallRestored());
  EXPECT_FALSE(P().ended);

  // A claimed discard without a picture, in the meld arm: the apply's own handler.
  NewHand();
  Deal();
  g_curPaiImage = -1;
  EXPECT_THROW(Apply(OP_PENG, kLeftSeat, 0x15, 0x15, 0x15, 2), plat::ProgramEnded);
  EXPECT_TRUE(HallRestored());
}

}  // namespace
