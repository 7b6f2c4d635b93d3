// The middle of the score sheet: the pattern and point rows as one grid over the four
// lists, and the claimed winning tile laid beside the winner's revealed hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "results/hu_types.h"
#include "results/sheet_fixture.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"

namespace {

// Runs ShowHuTypes on a seated table and reads the score lists it fills, where lists 0..3 belong
// to the four seats.
class HuTypes : public SheetTest {
 protected:
  static bool Has(Integer list, const std::string& text) {
    for (const std::string& line : Lines(list))
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  // Lists 1..3 must be as long as list 0, so each row stands at the same index in all four seat
  // lists.
  static void ExpectGrid() {
    for (Integer s = 1; s <= 3; ++s)
      EXPECT_EQ(Lines(s).size(), Lines(0).size()) << "list " << s;
  }
};

// One cell of g_resultTab: seat, row, value.
struct RowValue {
  Integer seat, row, value;
};
struct PatternCase {
  const char* name;
  std::vector<RowValue> rows;
  std::vector<std::pair<Integer, std::string>> present;  // list, whole line
  std::vector<std::pair<Integer, std::string>> absent;   // list (-1 any), part of a line
};

TEST_F(HuTypes, EveryRowKindAddsOneLineToEachListAndTheWinnersLinesAreMatchedByFillers) {
  // Seat 2 wins in every case. Row 5 is a bit set: 64 alone gives the plain win, while 66 adds a
  // bit and the plain win disappears. Row 10 with 127 sets seven bits, yet only four exposed
  // honours are shown.
  const PatternCase cases[] = {
      {"plain win", {{2, 5, 64}}, {{2, " 屁胡"}}, {}},
      {"all pongs is no plain win", {{2, 5, 66}}, {{2, " 碰碰胡 100分"}}, {{-1, "屁胡"}}},
      {"fourteen-tile pairs",
       {{2, 4, 1}, {2, 5, 8}, {0, 11, 1}, {2, 11, 1}},
       {{2, " 14张七对 1600"}},
       {{-1, "清一色"}, {-1, "缺门"}}},
      {"a missing suit", {{0, 11, 1}}, {{0, " 缺门 20分"}}, {}},
      {"seven-pairs bits beyond four take slot 0 while four are left",
       {{2, 4, 15}},
       {{2, " 12七对 800分12七对 800分12七对 800分"}, {2, " 10七对 400分"}},
       {{-1, "七对 200分"}}},
      {"five and thirteen orphans on one line",
       {{2, 6, 128}, {2, 4, 16}},
       {{2, " 捉五魁 100分十三幺 2600分"}},
       {}},
      {"four exposed honours at most",
       {{2, 10, 127}},
       {{2, " 明白板 200分"}, {2, " 明发财 200分"}, {2, " 明红中 200分"}, {2, " 明北风 200分"}},
       {{-1, "明西风"}, {-1, "明南风"}, {-1, "明东风"}}},
      {"a chase of one leaves the honour exposed",
       {{2, 55, 1}, {2, 10, 1}},
       {{2, " 明东风 200分"}},
       {{-1, "追"}}},
      {"a chased honour spends its pass",
       {{2, 59, 3}, {2, 10, 16}},
       {{2, " 追红中 300分"}},
       {{-1, "明红中"}}},
      {"counts in the texts",
       {{1, 12, 3}, {3, 13, 2}, {0, 9, 2}},
       {{1, " 毛毛3个 60分"}, {3, " 白砣2个 ×4"}, {0, " 扣2张牌 40分"}, {2, " 底胡 40分"}},
       {}},
      {"how each seat took part",
       {{2, 8, 1}, {3, 8, 2}, {0, 14, 1}, {2, 17, 1}},
       {{2, " 吃炮"}, {3, " 提溜 × 2"}, {0, " 点炮 -50分"}, {2, " 庄家"}},
       {}},
      {"a kong draw cancels the 提溜 multiple",
       {{3, 8, 2}, {0, 19, 1}},
       {{0, " 杠滋 × 4"}},
       {{-1, "提溜"}}},
      {"the sea bottom is no claimed discard",
       {{2, 8, 1}, {2, 20, 1}},
       {{2, " 海捞 × 4"}},
       {{-1, "吃炮"}}},
      {"the payer of a straight",
       {{2, 5, 1}, {0, 18, 1}, {2, 18, 1}},
       {{2, " 一条龙 200分"}, {0, " 包龙胡"}},
       {{2, "包"}, {-1, "包胡"}}},
      {"a false win shows in the winner's list only",
       {{2, 62, 1}, {0, 62, 1}},
       {{2, " 诈胡 胡牌基数120起胡"}},
       {{0, "诈胡"}}},
      {"the winner robbed the right seat's kong",
       {{2, 63, 8}},
       {{2, " 抢杠胡 × 2 "}, {3, " 被抢杠"}, {0, " "}},
       {}},
      {"a robbing seat that is not the winner keeps the grid",
       {{1, 63, 1}},
       {{1, " 抢杠胡 × 2 "}, {2, " 被抢杠"}},
       {}},
      {"no robbed kong, no row", {{2, 8, 1}}, {}, {{-1, "抢杠"}}},
  };
  // g_resultTab and all eight lists are reset, so no row left over from an earlier case is
  // counted.
  for (const PatternCase& c : cases) {
    SCOPED_TRACE(c.name);
    g_resultTab = {};
    for (Integer s = 0; s <= 7; ++s)
      S().State(s).Clear();
    g_huSeat = 2;
    for (const RowValue& r : c.rows)
      g_resultTab(r.seat, r.row) = r.value;
    ShowHuTypes();
    ExpectGrid();
    for (const auto& [list, line] : c.present) {
      const std::vector<std::string>& lines = Lines(list);
      // Lines are matched whole, leading blank included.
      EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << list << ": " << line;
    }
    for (const auto& [list, part] : c.absent) {
      // A list of -1 checks all four seat lists.
      for (Integer s = 0; s <= 3; ++s)
        if (list < 0 || list == s) {
          EXPECT_FALSE(Has(s, part)) << s << ": " << part;
        }
    }
  }
}

// Winner seat 1 with three pattern bits, a chase and an exposed honour; seat 3 is the dealer
// through row 17.
TEST_F(HuTypes, TheWinnersBlocksStandOnTheSameRowsAsTheFillers) {
  g_huSeat = 1;
  g_resultTab(1, 5) = 0x8A;  // 风一色 and 清一色 and 碰碰胡
  g_resultTab(1, 59) = 2;
  g_resultTab(1, 10) = 32;
  g_resultTab(3, 17) = 1;
  ShowHuTypes();
  const std::vector<std::string> winner = {" ",
                                           " 风一色 1000分",
                                           " 清一色 300分",
                                           " 碰碰胡 100分",
                                           " ",
                                           " 底胡 40分",
                                           " ",
                                           " ",
                                           " ",
                                           " ",
                                           " ",
                                           " ",
                                           " 追红中 200分",
                                           " 明发财 200分",
                                           " ",
                                           " "};
  // Opposite the winner's pattern lines the dealer gets four blanks, and opposite the chase and
  // exposed-honour lines it gets empty strings.
  const std::vector<std::string> dealer = {" 庄家", "    ", "    ", "    ", " ", " ", " ", " ",
                                           " ",     " ",    " ",    " ",    "",  "",  " ", " "};
  EXPECT_EQ(Lines(1), winner);
  EXPECT_EQ(Lines(3), dealer);
  ExpectGrid();
}

TEST_F(HuTypes, WithoutAWinnerEveryRowStillTakesOneLineAndNoTileMoves) {
  // -1 and 4 are both outside the seats 0..3, so neither counts as a winner.
  for (Integer huSeat : {-1, 4}) {
    SCOPED_TRACE(huSeat);
    for (Integer s = 0; s <= 7; ++s)
      S().State(s).Clear();
    g_huSeat = huSeat;
    for (Integer s = 0; s <= 3; ++s) {
      // Every seat gets all bits of rows 4, 5 and 10 plus the others, yet no winner-only line may
      // appear.
      g_resultTab(s, 4) = 0xFF;
      g_resultTab(s, 5) = 0xFF;
      g_resultTab(s, 8) = 1;
      g_resultTab(s, 10) = 0xFF;
      g_resultTab(s, 18) = 1;
      g_resultTab(s, 55) = 9;
      g_resultTab(s, 62) = 1;
    }
    g_curPaiImage = 130;
    // The discard's position is recorded first, so any move made by ShowHuTypes can be seen.
    const double left = MainForm().MJ_Image(130).Left();
    ShowHuTypes();
    ExpectGrid();
    // The dealer row, the six point rows, how each took part, the set-aside tiles, the
    // payer and the false win.
    EXPECT_EQ(Lines(0).size(), 11u);
    for (Integer s = 0; s <= 3; ++s) {
      EXPECT_FALSE(Has(s, "底胡"));
      EXPECT_FALSE(Has(s, "包"));
      EXPECT_FALSE(Has(s, "诈胡"));
    }
    EXPECT_EQ(MainForm().MJ_Image(130).Left(), left);
  }
}

// The winner's revealed hand: five tiles on pictures 100..104, the last one at (300, 200).
class WinningTile : public HuTypes {
 protected:
  // Gives seat w n revealed tiles of 0x41 on pictures 100..100+n-1, puts the last one at (300,
  // 200), marks w as the winner on a claimed discard (row 8 = 1), and places the discard 0x15 on
  // picture 130.
  void Reveal(Integer w, Integer n = 5) {
    HandInfo& hand = custom(w);
    for (Integer i = 0; i < n; ++i) {
      hand.mj(hand.handStart + i) = PaiInfo{TYP_HAND, 0x41, static_cast<Integer>(100 + i)};
      g_revealPai(w, i) = 0x41;
    }
    MainForm().MJ_Image(100 + n - 1).Move(300, 200, 30, 30);
    g_huSeat = w;
    g_resultTab(w, 8) = 1;
    g_curPai = 0x15;  // 红中
    g_curPaiImage = 130;
  }
  static plat::Image& Tile() { return MainForm().MJ_Image(130); }
  struct Place {
    double left, top, width, height;
    std::string picture;
  };
  // Snapshot of picture 130's box and picture, compared after ShowHuTypes.
  static Place Where() {
    return {Tile().Left(), Tile().Top(), Tile().Width(), Tile().Height(), PictureOf(Tile())};
  }
  static void ExpectUnmoved(const Place& before) {
    const Place after = Where();
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.picture, before.picture);
  }
};

class WinningTileAtScale : public WinningTile, public testing::WithParamInterface<float> {
 protected:
  float Scale() const override { return GetParam(); }
};

TEST_P(WinningTileAtScale, TheClaimedTileContinuesTheWinnersRevealedHand) {
  struct Case {
    float scale;
    Integer w;
    double left, top, width, height;
    int stacking;  // 1 in front of the last revealed tile, -1 behind it, 0 as it was
  };
  // At scale 1, seat 1: left 300-5 = 295, top 200+35-13 = 222, laid sideways at 45x35; seat 3
  // mirrors that to 200-35+13 = 178. At 0.78125 the 5 and 13 become 3.90625 and 10.15625. Seat 2
  // does not depend on (300, 200): its left is 842-9*36-5 = 513.
  const Case cases[] = {
      {1.0f, 1, 295, 222, 45, 35, 1},
      {1.0f, 2, 842 - 9 * 36 - 5, 122, 36, 39, 0},
      {1.0f, 3, 295, 178, 45, 35, -1},
      {0.78125f, 1, 300 - 3.90625, 200 + 27 - 10.15625, 35, 27, 1},
      {0.78125f, 2, 658 - 9 * 28 - 3.90625, 95, 28, 30, 0},
      {0.78125f, 3, 300 - 3.90625, 200 - 27 + 10.15625, 35, 27, -1},
  };
  for (const Case& c : cases) {
    // Each instance runs only the rows for its own scale.
    if (c.scale != GetParam()) continue;
    SCOPED_TRACE(testing::Message() << "winner " << c.w);
    // A fresh hand for each winner, so tiles revealed for the previous winner do not stay.
    NewHand();
    Reveal(c.w);
    const std::size_t depthBefore = Depth(130);
    ShowHuTypes();
    EXPECT_DOUBLE_EQ(Tile().Left(), c.left);
    EXPECT_DOUBLE_EQ(Tile().Top(), c.top);
    EXPECT_EQ(Tile().Width(), c.width);
    EXPECT_EQ(Tile().Height(), c.height);
    // The picture index goes up by 36 per seat: seat 1 gives 40, seat 3 gives 112.
    EXPECT_EQ(PictureOf(Tile()), TilePicture(36 * c.w + 4));
    EXPECT_TRUE(Tile().Visible());
    if (c.stacking > 0) {
      EXPECT_GT(Depth(130), Depth(104));
    } else if (c.stacking < 0) {
      EXPECT_LT(Depth(130), Depth(104));
    } else {
      EXPECT_EQ(Depth(130), depthBefore);
    }
    EXPECT_EQ(g_paiWidth(0), RoundToInteger(48 * c.scale));
    // At 0.78125 the height is 78*0.78125 = 60.9375, which rounds to 61.
    EXPECT_EQ(g_paiHeight(0), RoundToInteger(78 * c.scale));
  }
}

INSTANTIATE_TEST_SUITE_P(BothScales, WinningTileAtScale, testing::Values(1.0f, 0.78125f));

TEST_F(WinningTile, StaysWhereItIsUnlessAnotherSeatWonOnASoundDiscard) {
  struct Case {
    const char* name;
    void (*spoil)();
    bool sizesSet;
  };
  // Only "the own seat won" and "no winner" leave the tile sizes untouched; every other spoil
  // still sets the sizes but leaves the tile where it is.
  const Case cases[] = {
      {"the own seat won", [] { g_huSeat = 0; }, false},
      {"no winner", [] { g_huSeat = -1; }, false},
      {"won by drawing", [] { g_resultTab(2, 8) = 2; }, true},
      {"fished from the sea bottom", [] { g_resultTab(2, 20) = 1; }, true},
      {"a discard without a picture", [] { g_curPaiImage = -1; }, true},
      {"a picture beyond the tiles", [] { g_curPaiImage = 146; }, true},
      {"a suit that is none", [] { g_curPai = 0x35; }, true},
      {"a rank beyond nine", [] { g_curPai = 0x4A; }, true},
      {"a bonus tile", [] { g_curPai = 0x03; }, true},
      {"nothing revealed in front of the row",
       [] {
         // With no revealed tiles and handStart 0, there is no revealed tile in front of the row
         // to lay the discard beside.
         g_revealPai = {};
         custom(2).handStart = 0;
       },
       true},
      {"a revealed slot without a picture", [] { custom(2).mj(8).image = -1; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewHand();
    g_resultTab = {};
    for (Integer s = 0; s <= 7; ++s)
      S().State(s).Clear();
    Reveal(2);
    c.spoil();
    // 7 is a marker value: if it survives, ShowHuTypes did not set the tile sizes.
    g_paiWidth.Fill(7);
    g_paiHeight.Fill(7);
    const Place before = Where();
    ShowHuTypes();
    ExpectUnmoved(before);
    ExpectGrid();
    // At scale 1 seat 2's width becomes 36 and seat 0's height 78.
    EXPECT_EQ(g_paiWidth(2), c.sizesSet ? 36 : 7);
    EXPECT_EQ(g_paiHeight(0), c.sizesSet ? 78 : 7);
  }
}

}  // namespace
