// The table canvas: the walls at both scales, their drawing order, the anchors and the
// hand's controls put away.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "state/link_state.h"
#include "state/table_state.h"
#include "support/table_fixture.h"
#include "table/table_canvas.h"

namespace {

// Tests ClearDesk on the table canvas at full scale and at kSmall. It checks the exact rectangles
// of sampled wall slots, each seat's hand and river anchors, and the canvas's child order, which
// makes the walls look like stacks. It also checks that a second run changes nothing, that the
// result does not depend on the own seat, and which controls and per-hand flags ClearDesk hides or
// resets. The fixture lays the main form out at the parameter's scale, and Depth reads the drawing
// order from Pic1.Children.
constexpr float kSmall = 0.78125f;

struct Rect {
  double left, top, width, height;
};

class TableCanvas : public TableTest, public ::testing::WithParamInterface<float> {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    form = &LayOutMainForm(GetParam());
  }
  bool Small() const { return GetParam() < 1.0f; }
  // Position in the canvas's drawing order: higher is drawn later, in front.
  std::size_t Depth(const plat::Control& c) const {
    const auto& order = form->Pic1.Children();
    // A control that is not among the children gets the count of children, so it compares as in
    // front of every child.
    return static_cast<std::size_t>(std::find(order.begin(), order.end(), &c) - order.begin());
  }
  std::size_t Depth(int slot) const { return Depth(form->MJ_Image(slot)); }
  MainFormT* form = nullptr;
};

TEST_P(TableCanvas, WallTilesStandAtTheirPlaces) {
  struct Case {
    int slot;
    Rect full, small;
  };
  const Case cases[] = {
      // Own wall, leftwards from the right; columns pair up in blocks of six slots.
      {0, {683, 476, 36, 50}, {555.46875, 371.875, 28, 39}},
      {2, {683, 498, 36, 50}, {555.46875, 389.0625, 28, 39}},
      {4, {683, 520, 36, 50}, {555.46875, 406.25, 28, 39}},
      {1, {647, 476, 36, 50}, {527.46875, 371.875, 28, 39}},
      {6, {611, 476, 36, 50}, {499.46875, 371.875, 28, 39}},
      {31, {287, 476, 36, 50}, {247.46875, 371.875, 28, 39}},
      {35, {287, 520, 36, 50}, {247.46875, 406.25, 28, 39}},
      // Left wall, upwards and inwards.
      {36, {166, 441, 48, 35}, {129.6875, 350.78125, 38, 27}},
      {40, {166, 481, 48, 35}, {129.6875, 382.03125, 38, 27}},
      {37, {170, 426, 48, 35}, {132.8125, 339.0625, 38, 27}},
      {67, {210, 276, 48, 35}, {164.0625, 221.875, 38, 27}},
      // Opposite wall, rightwards; the small layout starts it at a fixed 329.
      {72, {311, 180, 30, 36}, {257.03125, 140.625, 23, 28}},
      {76, {311, 212, 30, 36}, {257.03125, 165.625, 23, 28}},
      {103, {641, 180, 30, 36}, {510.03125, 140.625, 23, 28}},
      {107, {641, 212, 30, 36}, {510.03125, 165.625, 23, 28}},
      // Right wall, downwards and inwards.
      {108, {778, 279.5, 48, 35}, {607.8125, 202.734375, 38, 27}},
      {112, {778, 319.5, 48, 35}, {607.8125, 233.984375, 38, 27}},
      {139, {822, 444.5, 48, 35}, {642.1875, 331.640625, 38, 27}},
  };
  ClearDesk();
  for (const Case& c : cases) {
    const plat::Image& tile = form->MJ_Image(c.slot);
    const Rect& want = Small() ? c.small : c.full;
    EXPECT_DOUBLE_EQ(tile.Left(), want.left) << c.slot;
    EXPECT_DOUBLE_EQ(tile.Top(), want.top) << c.slot;
    EXPECT_DOUBLE_EQ(tile.Width(), want.width) << c.slot;
    EXPECT_DOUBLE_EQ(tile.Height(), want.height) << c.slot;
    EXPECT_FALSE(tile.Visible()) << c.slot;
  }
  EXPECT_EQ(g_paiWidth(1), Small() ? 38 : 48) << "37.5 rounds to the even 38";
}

TEST_P(TableCanvas, AnchorsOfEverySeat) {
  struct Case {
    int handX, handY, riverX, riverY;
  };
  const Case full[] = {
      {19, 564, 358, 438}, {163, 192, 287, 238}, {842, 122, 635, 238}, {942, 560, 758, 438}};
  const Case small[] = {
      {15, 441, 280, 342}, {127, 150, 224, 186}, {658, 95, 496, 186}, {736, 438, 592, 342}};
  // Seat 2's river is preset elsewhere to show that ClearDesk rewrites the anchor rather than
  // keeping it.
  custom(2).riverX = 700;  // a river that had moved on during the last hand
  ClearDesk();
  for (int s = 0; s <= 3; ++s) {
    const Case& want = Small() ? small[s] : full[s];
    const HandInfo& hand = custom(s);
    EXPECT_EQ(hand.handX, want.handX) << s;
    EXPECT_EQ(hand.handY, want.handY) << s;
    EXPECT_EQ(hand.riverX, want.riverX) << s;
    EXPECT_EQ(hand.riverY, want.riverY) << s;
    // The river's running position starts on its anchor.
    EXPECT_EQ(hand.riverLeft, want.riverX) << s;
    EXPECT_EQ(hand.riverTop, want.riverY) << s;
  }
}

TEST_P(TableCanvas, WallsAreDrawnAsStacksSeenFromTheOwnSeat) {
  struct Case {
    int front, back;
    const char* why;
  };
  const Case cases[] = {
      {0, 2, "own wall: a column's top tile lies over the one below"},
      {2, 4, "own wall: a column's top tile lies over the one below"},
      {9, 11, "own wall: a column's top tile lies over the one below"},
      {1, 0, "own wall: the first pair ends with slot 1 in front"},
      {36, 38, "left wall: a column's top tile lies over the one below"},
      {36, 37, "left wall: the nearer column lies over the farther"},
      {37, 42, "left wall: the nearer column lies over the farther"},
      {103, 105, "opposite wall: a column's top tile lies over the one below"},
      {105, 107, "opposite wall: the bottom row lies behind"},
      {72, 74, "opposite wall: its first column is sent back top first"},
      {74, 76, "opposite wall: its first column is sent back top first"},
      {108, 110, "right wall: a column's top tile lies over the one below"},
      {139, 138, "right wall: each later column lies over the one before"},
  };
  ClearDesk();
  for (const Case& c : cases) {
    // Depth is the index in Pic1.Children, so "front" means a higher index, drawn later.
    EXPECT_GT(Depth(c.front), Depth(c.back)) << c.front << " over " << c.back << ": " << c.why;
  }
  for (int slot = 0; slot < 144; ++slot) {
    if (slot != 36) {
      EXPECT_GT(Depth(36), Depth(slot)) << "MJ_Image(36) is the frontmost tile";
    }
    if (slot != 76) {
      EXPECT_LT(Depth(76), Depth(slot)) << "MJ_Image(76) is the rearmost tile";
    }
    // The bank button comes after every wall slot, so tiles never cover it.
    EXPECT_GT(Depth(form->Bank), Depth(slot)) << "the bank button lies over the wall";
  }
}

TEST_P(TableCanvas, RunningItTwiceChangesNothing) {
  ClearDesk();
  auto snapshot = [&] {
    std::vector<double> out;
    for (int i = 0; i <= 145; ++i) {
      const plat::Image& t = form->MJ_Image(i);
      // Depth is included in the snapshot, so a second run that reordered the children would fail
      // this test even with the positions unchanged.
      out.insert(out.end(), {t.Left(), t.Top(), t.Width(), t.Height(), double(Depth(i))});
    }
    return out;
  };
  const std::vector<double> once = snapshot();
  ClearDesk();
  EXPECT_EQ(snapshot(), once);
}

TEST_P(TableCanvas, LayoutIsTheSameForEveryOwnSeat) {
  // A client seated east as dealer and one seated north get identical walls and anchors.
  auto snapshot = [&](Byte seat, Integer dealer) {
    custom(0).seat = seat;
    custom(0).dealer = dealer;
    ClearDesk();
    std::vector<double> out;
    for (int i = 0; i < 144; ++i) {
      const plat::Image& t = form->MJ_Image(i);
      out.insert(out.end(), {t.Left(), t.Top(), t.Width(), t.Height(), double(Depth(i))});
    }
    for (int s = 0; s <= 3; ++s)
      out.insert(out.end(), {double(custom(s).handX), double(custom(s).handY),
                             double(custom(s).riverX), double(custom(s).riverY)});
    return out;
  };
  // Seat 1 as dealer against seat 8 as non-dealer: the walls and anchors must come out the same.
  const std::vector<double> east = snapshot(1, TRUE16);
  EXPECT_EQ(snapshot(8, FALSE16), east);
}

TEST_P(TableCanvas, PutsTheHandsControlsAway) {
  MainFormT& f = *form;
  plat::Control* shown[] = {&f.Time_Img, &f.Number,     &f.Operation(3), &f.ZhiNan,
                            &f.Host,     &f.Zhuang,     &f.Speak(2),     &f.tsSpeak(2),
                            &f.Words,    &f.Chi(5),     &f.Gang(4),      &f.MJ_Image(145),
                            &f.lblDifen, &f.imgsezi(1), &f.imgBeishu,    &f.lbfont(2)};
  for (plat::Control* c : shown)
    c->SetVisible(true);
  f.lblDifen.SetCaption("8");
  g_bCapped(3) = true;
  g_subTotal(1) = 12;
  // All four flags are set to -1 by one chained assignment.
  g_bPropExitPending = g_resultPhase = g_bPropSettle = g_bPropHidden = -1;
  g_handPhase = 1;

  ClearDesk();
  for (plat::Control* c : shown)
    EXPECT_FALSE(c->Visible()) << c->Name() << c->Index();
  EXPECT_EQ(f.lblDifen.Caption(), "1");
  EXPECT_FALSE(g_bCapped(3));
  EXPECT_EQ(g_subTotal(1), 0);
  // The OR is 0 only when all four flags are 0.
  EXPECT_EQ(g_bPropExitPending | g_resultPhase | g_bPropSettle | g_bPropHidden, 0);
  EXPECT_EQ(g_handPhase, 0);
  // The bank button is the one control listed here that ClearDesk leaves showing.
  EXPECT_TRUE(f.Bank.Visible());
}

TEST_P(TableCanvas, WealthPairIsKeptWhileTheTablePlaysForWealth) {
  struct Case {
    Long multiple;
    const char* caption;
    bool visible;
  };
  // When isWealthMutiple is 0, the label is reset to "1" and hidden together with its picture;
  // when it is 4, both stay visible with "x4".
  for (const Case& c : {Case{0, "1", false}, Case{4, "x4", true}}) {
    isWealthMutiple = c.multiple;
    form->lbwealth.SetCaption("x4");
    form->lbwealth.SetVisible(true);
    form->Imgwealth.SetVisible(true);
    ClearDesk();
    EXPECT_EQ(form->lbwealth.Caption(), c.caption) << c.multiple;
    EXPECT_EQ(form->lbwealth.Visible(), c.visible) << c.multiple;
    EXPECT_EQ(form->Imgwealth.Visible(), c.visible) << c.multiple;
  }
}

INSTANTIATE_TEST_SUITE_P(BothScales, TableCanvas, ::testing::Values(1.0f, kSmall));

}  // namespace
