// The claim limits of a hand with one or two concealed tiles left, and the hand lock.
#include <gtest/gtest.h>

#include <vector>

#include "play/claim_limits.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "support/hand_fixture.h"

namespace {

using Codes = std::vector<Integer>;

class ClaimLimits : public HandTest {
 protected:
  static void Row(const Codes& codes) {
    HandInfo& own = custom(0);
    own.sum = 0;
    for (Integer code : codes) {
      // Each tile's picture index is its place in the row, which the hand-lock checks rely on.
      own.mj(own.handStart + own.sum) = PaiInfo{TYP_HAND, code, own.sum};
      ++own.sum;
    }
  }
  // Own kou tiles: code and whether it can still go into a meld.
  struct Kou {
    Integer code;
    bool free;
  };
  static void KouTiles(const std::vector<Kou>& tiles) {
    // Both tables are cleared so that entries from a longer earlier case cannot linger past the
    // new count.
    g_kouPai.Fill(0);
    g_kouFree.Fill(false);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
      g_kouPai(0, static_cast<long>(i)) = tiles[i].code;
      g_kouFree(static_cast<long>(i)) = tiles[i].free;
    }
    g_kouTotalNum(0) = static_cast<Integer>(tiles.size());
  }
};

TEST_F(ClaimLimits, APongOnTheLastTilesNeedsUsableKouTilesOfTheClaimedTile) {
  struct Case {
    const char* what;
    Codes row;
    std::vector<Kou> kou;
    bool allowed;
  };
  // With two concealed tiles one free kou tile of the claimed code is needed, and with one tile
  // two are needed. Three tiles or none give false. Kou codes such as 0x825 match 0x25 by their
  // low byte.
  const Case cases[] = {
      {"two tiles, no kou tile of the claimed tile", {0x23, 0x47}, {{0x26, true}}, false},
      {"two tiles and one usable kou tile", {0x23, 0x47}, {{0x81, true}, {0x25, true}}, true},
      {"two tiles, the kou tile used in a meld", {0x23, 0x47}, {{0x25, false}}, false},
      {"one tile and one usable kou tile", {0x47}, {{0x25, true}}, false},
      {"one tile and two usable kou tiles", {0x47}, {{0x25, true}, {0x25, true}}, true},
      {"one tile, one of the two used", {0x47}, {{0x25, true}, {0x25, false}}, false},
      {"kou tiles compared by their low byte", {0x47}, {{0x825, true}, {0x25, true}}, true},
      {"three tiles: never asked", {0x23, 0x47, 0x48}, {{0x25, true}, {0x25, true}}, false},
      {"no tile", {}, {{0x25, true}, {0x25, true}}, false},
  };
  for (const Case& c : cases) {
    Row(c.row);
    KouTiles(c.kou);
    // Every case claims 0x25.
    g_curPai = 0x25;
    EXPECT_EQ(CheckPengLimit(), c.allowed) << c.what;
  }
}

TEST_F(ClaimLimits, AChowIsBarredWhenItWouldTakeEveryConcealedTile) {
  struct Case {
    const char* what;
    bool withKou;
    Codes row;
    Integer claimed;
    bool barred;
  };
  // With kou tiles and one or two concealed tiles, the chow is barred when those tiles and the
  // claimed one span at most two ranks. For example, 0x24 0x26 on 0x25 spans 2, while 0x24 0x29
  // spans 5. With no kou tile it is never barred, and an empty row always is.
  const Case cases[] = {
      {"4 and 6 of bamboo on a 5", true, {0x24, 0x26}, 0x25, true},
      {"4 and 9 of bamboo on a 5", true, {0x24, 0x29}, 0x25, false},
      {"the claimed tile lowest", true, {0x27, 0x28}, 0x26, true},
      {"3 and 3 of dots on a 5: the span alone decides", true, {0x83, 0x83}, 0x85, true},
      {"one tile equal to the claimed one", true, {0x25}, 0x25, true},
      {"one tile two away", true, {0x87}, 0x85, true},
      {"one tile three away", true, {0x88}, 0x85, false},
      {"three tiles with kou tiles", true, {0x24, 0x26, 0x47}, 0x25, false},
      {"two tiles without kou tiles", false, {0x24, 0x26}, 0x25, false},
      {"one tile without kou tiles", false, {0x25}, 0x25, false},
      {"no tile", false, {}, 0x25, true},
      {"no tile with kou tiles", true, {}, 0x25, true},
  };
  for (const Case& c : cases) {
    Row(c.row);
    // One unrelated free kou tile stands for having any; only its presence is varied.
    KouTiles(c.withKou ? std::vector<Kou>{{0x11, true}} : std::vector<Kou>{});
    g_curPai = c.claimed;
    EXPECT_EQ(CheckChiLimit(), c.barred) << c.what;
  }
}

TEST_F(ClaimLimits, TheHandLockTakesExactlyTheConcealedTiles) {
  MainFormT& f = MainForm();
  Row({0x23, 0x24, 0x25});  // pictures 0, 1, 2
  f.MJ_Image(3).SetEnabled(true);
  DisableHand();
  for (int i = 0; i <= 2; ++i)
    EXPECT_FALSE(f.MJ_Image(i).Enabled()) << i;
  EXPECT_TRUE(f.MJ_Image(3).Enabled()) << "past the row";
  // EnableHand turns the same three pictures back on.
  EnableHand();
  for (int i = 0; i <= 2; ++i)
    EXPECT_TRUE(f.MJ_Image(i).Enabled()) << i;

  Row({});
  f.MJ_Image(0).SetEnabled(true);
  DisableHand();
  EXPECT_TRUE(f.MJ_Image(0).Enabled()) << "an empty row locks nothing";
}

}  // namespace
