// The table model's reset between hands and the hand-size rule.
#include <gtest/gtest.h>

#include <vector>

#include "services/pictures.h"
#include "state/link_state.h"
#include "state/table_state.h"
#include "support/table_fixture.h"
#include "table/table_canvas.h"
#include "table/table_reset.h"

namespace {

// Tests the reset between hands: ResetRound, ClearDesk and InitGameData, both alone and chained as
// FullReset, run against records and per-hand globals left dirty by a hand. It also tests
// IsDiscardDue's hand-size rule. DirtyRecords fills all five HandInfo records, the fifth being the
// scratch record. PerHandValues pairs pointers to globals with a leftover value and the value the
// reset must put back, so one loop can dirty them and another can check them. DeclaredLabels
// checks where labRright stands and its font size at each scale.
constexpr float kSmall = 0.78125f;
constexpr Integer kLeftover = 0x23;  // a tile code the last hand left in every slot

class TableReset : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    form = &LayOutMainForm();
  }
  // This is the order in which the three steps are chained for a full reset.
  static void FullReset() {
    ResetRound();
    ClearDesk();
    InitGameData();
  }
  // Every slot of every record, the scratch record included, as a hand leaves them.
  static void DirtyRecords() {
    // Index 4 is the scratch record. Slots 0 to 30 are filled even though the reset empties only 0
    // to 20, so the test can show that 21 to 30 are kept.
    for (int s = 0; s <= 4; ++s) {
      HandInfo& hand = custom(s);
      for (int j = 0; j <= 30; ++j)
        hand.mj(j) = PaiInfo{TYP_HAND, kLeftover, static_cast<Integer>(j)};
      hand.handStart = 7;
      hand.sum = 11;
      hand.meldEnd = 6;
      hand.dealer = TRUE16;
      hand.stackNum2 = 2;
    }
  }
  MainFormT* form = nullptr;
};

// A per-hand value, what the last hand left in it and what the reset puts back.
struct Value {
  Integer* var;
  Integer left, reset;
};

std::vector<Value> PerHandValues() {
  return {
      {&g_curPaiImage, 5, -1},
      {&g_prevPaiImage, 6, -1},
      {&g_turnMode, 1, 4},
      {&g_bFrontDraw, 0, -1},
      {&g_bMayDiscard, -1, 0},
      {&g_wildPai, 0x11, -1},
      {&g_huSeat, 2, -1},
      {&g_startStep, 3, 0},
      {&g_handMark, 2, 0},
      {&g_drawFrames, 9, 0},
      {&g_windNum, 3, 0},
      {&g_turnNum, 2, 0},
      {&g_bFirstImage, 0, -1},
      {&g_mingGangKind(15, 3), 3, 0},
      {&g_mingGangTile(15), 0x41, 0},
      {&g_mingGangNum, 2, 0},
      {&useInkou(3), 1, 0},
      {&g_kouTotalNum(2), 4, 0},
      {&g_kouFlowerNum(1), 1, 0},
      {&g_kouPai(3, 20), 0x11, 0},
      {&g_kouImage(0, 0), 9, 0},
      {&g_kouRowNum(2), 3, 0},
      {&g_kouLayer(1), 2, 0},
      {&g_kouStep(3), 0, 1},
      {&g_kouActNum(0), 2, 0},
      {&g_kouRule, 1, 0},
      {&g_bKouPending, -1, 0},
      {&g_bFengShown(2), 1, 0},
      {&g_kouList10(9), 4, 0},
      {&g_bonusPai(1, 20), 3, 0},
      {&g_kouRowX(3), 2, 0},
      {&g_revealPai(3, 20), 0x19, 0},
      {&g_rightRiverImage(23), 7, 0},
      {&g_rightRiverNum, 5, 0},
      {&g_seatTab8(3, 7), 5, 0},
      {&g_resultTab(2, 16), 8, 0},
      {&g_handPhase, 1, 0},
      {&g_bPlaying, -1, 0},
  };
}

TEST_F(TableReset, FullResetEmptiesTheTableAndASecondChangesNothing) {
  DirtyRecords();
  const HandInfo scratch = custom(4);
  for (const Value& v : PerHandValues())
    *v.var = v.left;
  g_kouFree(20) = false;
  g_finalScore(1) = 30;
  g_userNames(2) = "东家";
  // This gives MJ_Image(3) a picture, which the full reset must drop.
  ShowPaiPicture(3, 8);

  FullReset();
  for (int s = 0; s <= 3; ++s) {
    const HandInfo& hand = custom(s);
    for (int j = 0; j <= 20; ++j)
      EXPECT_EQ(hand.mj(j), (PaiInfo{TYP_EMPTY, 0, -1})) << s << "," << j;
    for (int j = 21; j <= 30; ++j)
      EXPECT_EQ(hand.mj(j), (PaiInfo{TYP_HAND, kLeftover, static_cast<Integer>(j)}))
          << s << "," << j;
    EXPECT_EQ(hand.handStart, 4) << s;
    EXPECT_EQ(hand.sum, 0) << s;
    // Seat 0 gets meldEnd 3 and the other seats get 4.
    EXPECT_EQ(hand.meldEnd, s == 0 ? 3 : 4) << s;
    EXPECT_EQ(hand.dealer, FALSE16) << s;
    EXPECT_EQ(hand.stackNum2, 0) << s;
  }
  // The reset leaves record 4 exactly as the hand left it.
  EXPECT_EQ(custom(4), scratch) << "the scratch record is the searches' own";
  for (const Value& v : PerHandValues())
    EXPECT_EQ(*v.var, v.reset) << "left " << v.left;
  EXPECT_TRUE(g_kouFree(20));
  EXPECT_EQ(g_finalScore(1), 0);
  EXPECT_EQ(g_userNames(2), "");
  for (int i = 0; i <= 145; ++i) {
    EXPECT_FALSE(form->MJ_Image(i).Visible()) << i;
    EXPECT_EQ(form->MJ_Image(i).GetPicture(), nullptr) << i;
  }

  // The records after one reset are compared with those after a second, field by field.
  std::vector<HandInfo> once(custom.begin(), custom.end());
  FullReset();
  EXPECT_EQ(std::vector<HandInfo>(custom.begin(), custom.end()), once);
  for (const Value& v : PerHandValues())
    EXPECT_EQ(*v.var, v.reset) << "left " << v.left;
}

TEST_F(TableReset, LeavingKeepsTheTileCodesAndPictures) {
  DirtyRecords();
  ShowPaiPicture(3, 8);
  InitGameData();
  ClearDesk();
  // Without ResetRound, slot 0 is marked empty but keeps the leftover code; only its type and
  // index are reset.
  EXPECT_EQ(custom(0).mj(0), (PaiInfo{TYP_EMPTY, kLeftover, -1}));
  // ClearDesk hides the image but leaves its picture in place.
  EXPECT_NE(form->MJ_Image(3).GetPicture(), nullptr);
  EXPECT_FALSE(form->MJ_Image(3).Visible());
}

TEST_F(TableReset, DealerLabelIsEmptiedUnlessWatching) {
  struct Case {
    Integer watch;
    const char* caption;
  };
  // With g_bWatch set, the dealer caption is kept; otherwise it is emptied.
  for (const Case& c : {Case{0, ""}, Case{TRUE16, "庄"}}) {
    g_bWatch = c.watch;
    form->Zhuang.SetCaption("庄");
    ResetRound();
    EXPECT_EQ(form->Zhuang.Caption(), c.caption) << c.watch;
  }
}

TEST_F(TableReset, HandSizeRuleCountsTheFreeNonFlowerKouTiles) {
  struct Case {
    Integer seat, sum, kou, flowers, used;
    bool due;
  };
  // The cases agree with taking sum + kou − flowers − used and finding it due when that leaves 2
  // on division by three. For example, 11 + 4 − 1 − 0 = 14 is due, while 11 + 4 − 1 − 2 = 12 is
  // not.
  const Case cases[] = {
      {0, 14, 0, 0, 0, true}, {0, 2, 0, 0, 0, true},   {0, 13, 0, 0, 0, false},
      {0, 11, 4, 1, 0, true}, {0, 10, 4, 1, 0, false}, {2, 11, 4, 1, 0, true},
      {3, 10, 4, 1, 2, true}, {3, 11, 4, 1, 2, false}, {1, 13, 4, 1, 2, true},
      {0, 0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    custom(c.seat).sum = c.sum;
    g_kouTotalNum(c.seat) = c.kou;
    g_kouFlowerNum(c.seat) = c.flowers;
    useInkou(c.seat) = c.used;
    EXPECT_EQ(IsDiscardDue(c.seat), c.due) << "seat " << c.seat << " sum " << c.sum << " kou "
                                           << c.kou << "/" << c.flowers << "/" << c.used;
  }
}

class DeclaredLabels : public TableTest, public ::testing::WithParamInterface<float> {};

TEST_P(DeclaredLabels, StandByEachSeatInTheScalesFont) {
  const bool small = GetParam() < 1.0f;
  MainFormT& f = LayOutMainForm(GetParam());
  // The caption starts with extra characters and the label visible, to show that ResetRound cuts
  // the caption down and hides it.
  f.labRright(2).SetCaption("明东南");
  f.labRright(2).SetVisible(true);
  ResetRound();
  struct Case {
    double top, left;
    double fontSize;
  };
  const Case full[] = {{657, 110, 12}, {87, 143, 12}, {87, 436, 12}, {87, 773, 12}};
  // At kSmall the positions are the full values scaled, as in 657 × 0.78125 = 513.28125; the fonts
  // are 10 for seat 0 and 8 for the other seats.
  const Case reduced[] = {{513.28125, 85.9375, 10},
                          {67.96875, 111.71875, 8},
                          {67.96875, 340.625, 8},
                          {67.96875, 603.90625, 8}};
  for (int s = 0; s <= 3; ++s) {
    const Case& want = small ? reduced[s] : full[s];
    const plat::Label& label = f.labRright(s);
    EXPECT_DOUBLE_EQ(label.Top(), want.top) << s;
    EXPECT_DOUBLE_EQ(label.Left(), want.left) << s;
    EXPECT_EQ(label.GetFont().size, want.fontSize) << s;
    EXPECT_EQ(label.Caption(), "明") << s;
    EXPECT_FALSE(label.Visible()) << s;
  }
}

// Each label case runs at full scale and at kSmall.
INSTANTIATE_TEST_SUITE_P(BothScales, DeclaredLabels, ::testing::Values(1.0f, kSmall));

}  // namespace
