// The computer player's decisions: the discard, the chow or pong of a discard, the kong.
#include <gtest/gtest.h>

#include <vector>

#include "ai/decisions.h"
#include "state/table_state.h"
#include "support/game_fixture.h"

namespace {

using Codes = std::vector<Integer>;

// Fixture whose helpers load the own row and turn partner codes back into slot numbers, because
// the chow results are slot numbers.
class Decisions : public GameTest {
 protected:
  // Each call replaces the own row: the row always starts at slot 4 and sum restarts at 0, so four
  // codes fill slots 4 to 7 with picture 0.
  static void Row(const Codes& codes) {
    HandInfo& own = custom(0);
    own.handStart = 4;
    own.sum = 0;
    for (Integer code : codes)
      own.mj(own.handStart + own.sum++) = PaiInfo{TYP_HAND, code, 0};
  }
  // Searches only the live slots handStart to handStart + sum - 1 and returns the first match, or
  // -1 when no slot holds the code.
  static Integer SlotOf(Integer code) {
    const HandInfo& own = custom(0);
    for (Integer k = own.handStart; k < own.handStart + own.sum; ++k)
      if (own.mj(k).pai == code) return k;
    return -1;
  }
};

TEST_F(Decisions, TheDiscardIsTheTileWhoseGoingLeavesTheHandWorthMost) {
  struct Case {
    const char* what;
    Codes row;
    Integer discard;
  };
  // In the third case every removal leaves an equal total, so the tie goes to slot 4 (0x14), not
  // to the lowest code 0x11.
  const Case cases[] = {
      {"a lone honour beside sets and pairs",
       {0x89, 0x88, 0x87, 0x44, 0x45, 0x46, 0x42, 0x42, 0x23, 0x24, 0x25, 0x27, 0x27, 0x16},
       0x16},
      {"a lone 1 beside a run", {0x81, 0x45, 0x46, 0x47}, 0x81},
      {"equal totals: the first slot, not the lowest code", {0x14, 0x11, 0x12, 0x13}, 0x14},
  };
  for (const Case& c : cases) {
    Row(c.row);
    EXPECT_EQ(ChooseDiscard(), c.discard) << c.what;
  }
}

TEST_F(Decisions, AChosenCodeLeavesFromItsFirstSlotOrElseTheNewest) {
  // Slot 4 holds 0x4123 and is expected for 0x23, so the bits above the low byte do not stop the
  // match; a code no slot holds gives slot 7, the last of four.
  Row({0x4123, 0x23, 0x23, 0x35});
  EXPECT_EQ(DiscardSlotOf(0x23), 4);
  EXPECT_EQ(DiscardSlotOf(0x19), 7) << "no slot holds it";
}

TEST_F(Decisions, AChowTakesTheBestPartnersAsOwnSlots) {
  struct Case {
    const char* what;
    Codes row;
    Byte offered;
    bool claim;
    Integer first, second;  // partner codes; 0 when there is no chow
  };
  const Case cases[] = {
      {"no partners", {0x21, 0x29, 0x45, 0x46}, 0x25, false, 0, 0},
      {"below and above equal: below", {0x23, 0x24, 0x26, 0x27}, 0x25, true, 0x23, 0x24},
      {"above strictly better", {0x21, 0x23, 0x24, 0x26, 0x27}, 0x25, true, 0x26, 0x27},
      {"an honour is tried as any tile", {0x11, 0x12, 0x89, 0x89}, 0x13, true, 0x11, 0x12},
  };
  for (const Case& c : cases) {
    Row(c.row);
    EXPECT_EQ(DecideClaim(1, c.offered), c.claim) << c.what;
    // A chow leaves the two partner slots in g_aiClaim and g_aiClaim2, and both stay 0 when no
    // chow is taken.
    EXPECT_EQ(g_aiClaim, c.first == 0 ? 0 : SlotOf(c.first)) << c.what;
    EXPECT_EQ(g_aiClaim2, c.second == 0 ? 0 : SlotOf(c.second)) << c.what;
  }
}

TEST_F(Decisions, AClaimMustGainMoreThan150) {
  struct Case {
    const char* what;
    Codes row;
    Byte offered;
    Integer seenEights;
    bool claim;
  };
  const Case cases[] = {
      {"a gain of exactly 150", {0x22, 0x24, 0x24, 0x25, 0x25, 0x26, 0x28}, 0x27, 3, false},
      {"a gain of 151", {0x21, 0x22, 0x25, 0x25, 0x25, 0x26, 0x28}, 0x24, 0, true},
  };
  for (const Case& c : cases) {
    // Clearing every seen count first keeps one case's counts out of the next; only the seen
    // bamboo 8s are set, which changes the lone 0x28's value and brings the gain to exactly 150.
    g_aiSeen.Fill(0);
    g_aiSeen(1, 8) = c.seenEights;
    Row(c.row);
    EXPECT_EQ(DecideClaim(1, c.offered), c.claim) << c.what;
  }
}

TEST_F(Decisions, APongNeedsTwoCopiesInTheRow) {
  struct Case {
    const char* what;
    Codes row;
    bool claim;
    Integer claimed;
  };
  const Case cases[] = {
      {"two copies beside a run", {0x26, 0x26, 0x41, 0x42, 0x43, 0x89}, true, 0x26},
      {"one copy", {0x26, 0x41, 0x42, 0x43, 0x89}, false, 0},
      {"none", {0x41, 0x42, 0x43, 0x89}, false, 0},
  };
  for (const Case& c : cases) {
    Row(c.row);
    // Mode 2 is the pong of 0x26; unlike the chow, g_aiClaim holds the tile code itself and
    // g_aiClaim2 stays 0.
    EXPECT_EQ(DecideClaim(2, 0x26), c.claim) << c.what;
    EXPECT_EQ(g_aiClaim, c.claimed) << c.what;
    EXPECT_EQ(g_aiClaim2, 0) << c.what;
  }
}

TEST_F(Decisions, AKongIsTakenWhileTheLeftoverTilesScoreAboveMinus100) {
  struct Case {
    const char* what;
    Codes row;
    bool take;
  };
  const Case cases[] = {
      {"-99", {0x21, 0x25, 0x27}, true},
      {"-100: one lone honour", {0x15}, false},
      {"sets alone score nothing", {0x21, 0x22, 0x23, 0x11, 0x11, 0x11}, true},
  };
  for (const Case& c : cases) {
    Row(c.row);
    EXPECT_EQ(IsGangWorth(), c.take) << c.what;
  }
}

}  // namespace
