// The computer player's hand evaluation: the count of the own row and a suit's value.
#include <gtest/gtest.h>

#include <vector>

#include "ai/evaluation.h"
#include "services/codes.h"
#include "state/table_state.h"
#include "support/game_fixture.h"

namespace {

using Codes = std::vector<Integer>;

// These codes name the suit to value; in the counts, bamboo 0x2n is suit 1 and characters 0x4n
// suit 2, while honours and the 0x08 bonus tile share suit 0.
constexpr Byte kBamboo = 0x21, kCharacters = 0x41, kHonours = 0x11;
// A dots tile in every row below: a suit is valued on its own tiles only.
constexpr Integer kOtherSuit = 0x89;

// Fixture whose Row replaces the own row from slot 4 on, as in the decision tests.
class Evaluation : public GameTest {
 protected:
  static void Row(const Codes& codes) {
    HandInfo& own = custom(0);
    own.handStart = 4;
    own.sum = 0;
    for (Integer code : codes)
      own.mj(own.handStart + own.sum++) = PaiInfo{TYP_HAND, code, 0};
  }
  // Recounting first matters: EvaluateSuit reads the counts CountHandPai builds, and the recount
  // also clears the sets an earlier evaluation marked.
  static Integer Value(Integer mode, Byte pai) {
    CountHandPai();
    return EvaluateSuit(mode, pai);
  }
};

// Mode 0 adds 1000 for each set and mode 4 adds nothing for it, so a run gives 1000 against 0, and
// three east winds with a red dragon give 1000 - 100 against -100.
TEST_F(Evaluation, ASuitIsWorthItsSetsAndItsLeftoverTiles) {
  struct Case {
    const char* what;
    Codes suit;
    Byte pai;
    Integer mode0, mode4;
  };
  const Case cases[] = {
      {"no tile of the suit", {}, kBamboo, 0, 0},
      {"a run", {0x21, 0x22, 0x23}, kBamboo, 1000, 0},
      {"a single 5", {0x25}, kBamboo, -23, -23},
      {"a pair is no set", {0x22, 0x22}, kBamboo, 25, 25},
      {"1 and 9", {0x21, 0x29}, kBamboo, -90, -90},
      {"the lightest rank's run, not the three 5s",
       {0x23, 0x24, 0x25, 0x25, 0x25},
       kBamboo,
       1041,
       41},
      {"three east winds and a red dragon", {0x11, 0x11, 0x11, 0x15}, kHonours, 900, -100},
      {"the run 1-2-3, not the three 1s", {0x41, 0x41, 0x41, 0x42, 0x43}, kCharacters, 983, -17},
      {"two runs", {0x21, 0x22, 0x23, 0x24, 0x25, 0x26}, kBamboo, 2000, 0},
      {"a bonus tile counts with rank 8 of the honours and scores nothing", {0x08}, kHonours, 0, 0},
  };
  for (const Case& c : cases) {
    Codes row = c.suit;
    // The dots tile added to each row shows that tiles of other suits leave the value unchanged.
    row.push_back(kOtherSuit);
    Row(row);
    EXPECT_EQ(Value(0, c.pai), c.mode0) << c.what;
    EXPECT_EQ(Value(4, c.pai), c.mode4) << c.what;
  }
}

TEST_F(Evaluation, EachSeenCopyOfALeftoverTileCostsTwo) {
  struct Case {
    const char* what;
    Codes row;
    Byte pai;
    Byte seenSuit;
    Integer seenRank, seen, value;
  };
  // Three seen bamboo 5s cost 2 each, so the single 5 falls from -23 to -29; seen copies of a tile
  // inside a set cost nothing.
  const Case cases[] = {
      {"a single bamboo 5", {0x25}, kBamboo, 1, 5, 3, -23 - 6},
      {"a single red dragon", {0x15}, kHonours, 0, 5, 2, -100 - 4},
      {"a tile taken into a set is no leftover", {0x21, 0x22, 0x23}, kBamboo, 1, 2, 4, 1000},
  };
  for (const Case& c : cases) {
    g_aiSeen.Fill(0);
    g_aiSeen(c.seenSuit, c.seenRank) = c.seen;
    Row(c.row);
    EXPECT_EQ(Value(0, c.pai), c.value) << c.what;
  }
}

TEST_F(Evaluation, WithoutOneCopyTheSuitIsValuedAndTheSetsStayTakenOut) {
  Row({0x23, 0x24, 0x25, 0x25, 0x25});
  const Integer withoutOne = Value(1, 0x25);
  // Mode 1 takes out one 5 and then puts it back: the run 3-4-5 stays marked in g_aiSets and
  // removed from the counts, leaving two 5s.
  EXPECT_EQ(g_aiCount(1, 5), 2) << "the copy is back, the run's 5 is not";
  EXPECT_EQ(g_aiCount(1, 3), 0);
  EXPECT_EQ(g_aiCount(1, 4), 0);
  for (Integer r = 3; r <= 5; ++r)
    EXPECT_EQ(g_aiSets(1, r), 1) << r;

  Row({0x23, 0x24, 0x25, 0x25});
  // That value equals valuing the same row with one 5 fewer in mode 0.
  EXPECT_EQ(withoutOne, Value(0, 0x25));
}

TEST_F(Evaluation, TheCountCutsEachCodeToItsLowByteAndSkipsRanksOutsideOneToNine) {
  // 0x2125 is cut to 0x25, 0x10 has rank 0 and 0x1A rank 10, so only 0x25 twice, 0x08 and 0x89 are
  // counted, a total of 4.
  Row({0x2125, 0x25, 0x08, 0x10, 0x1A, 0x89});
  g_aiSets(2, 2) = 3;
  CountHandPai();
  EXPECT_EQ(custom(0).mj(4).pai, 0x25) << "written back";
  EXPECT_EQ(g_aiCount(1, 5), 2);
  EXPECT_EQ(g_aiCount(0, 8), 1) << "a bonus tile";
  EXPECT_EQ(g_aiCount(3, 9), 1);
  int total = 0;
  for (Integer s = 0; s <= 3; ++s)
    for (Integer r = 1; r <= 9; ++r)
      total += g_aiCount(s, r);
  EXPECT_EQ(total, 4) << "ranks 0 and 10 are not counted";
  EXPECT_EQ(g_aiSets(2, 2), 0) << "cleared";
}

}  // namespace
