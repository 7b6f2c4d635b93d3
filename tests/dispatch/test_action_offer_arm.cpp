// The claim offer (instruction 6): the claim buttons, the answer state, the discard
// permission and the turn countdown.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "support/dispatch_fixture.h"
#include "support/hand_fixture.h"

namespace {

// The offer test first sets the digits to another colour, so finding this value afterwards shows
// the offer itself set the colour.
constexpr plat::Colour kGreen = 0xFF00;
// Resource ids of the buttons' pictures: idle 141, 144, 147, 153, 156; offered 142, 145,
// 148, 154, 157; the win offered without the pass 159. Written out, not computed.
constexpr std::array<int, 5> kIdle = {141, 144, 147, 153, 156};
// Indexed by button number 0 to 4, like kIdle. ExpectButtons never checks button 3's offered
// picture, because it is 157 or kWinWithoutPass depending on the mask's pass bit.
constexpr std::array<int, 5> kOffered = {142, 145, 148, 154, 157};
constexpr int kWinWithoutPass = 159;

// Each test starts with every relative seat given its seat bit, a new hand, the five buttons idle,
// disabled and hidden, and an own hand of 13 concealed tiles.
class ActionOffer : public DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    for (int rel = 0; rel <= 3; ++rel)
      custom(rel).seat = kSeatBits[rel];
    NewHand();
    IdleButtons();
    Hand(13);
  }
  // As the hand start leaves them: idle, disabled, hidden.
  void IdleButtons() {
    for (int k = 0; k <= 4; ++k) {
      plat::Image& b = MainForm().Operation(k);
      b.SetPicture(Gif(kIdle[static_cast<std::size_t>(k)]));
      b.SetEnabled(false);
      b.SetVisible(false);
    }
  }
  // The lightweight controls of the canvas, back to front.
  static std::vector<const plat::Control*> Pictures() {
    std::vector<const plat::Control*> out;
    for (const plat::Control* c : MainForm().Pic1.Children())
      if (c->IsLightweight()) out.push_back(c);
    return out;
  }
  // Builds an instruction 6 frame: the offered seat, the claim mask as value 0, and the countdown
  // byte at offset 100 (15 unless given).
  static Frame Offer(int seat, int mask, int seconds = 15) {
    return Frame(6).Seat(seat).Value(0, mask).At(100, seconds);
  }
  plat::Picture Gif(int id) { return P().ResourcePicture(id, "GIF"); }
  // n own concealed tiles (codes do not matter here).
  static void Hand(Integer n) {
    custom(0).sum = n;
    for (Integer i = 0; i < n; ++i)
      custom(0).mj(custom(0).handStart + i) = PaiInfo{TYP_HAND, 0x81, i};
  }
  // Per button: offered (2) or not (0), as g_claimOffer and the buttons show it.
  void ExpectButtons(const std::array<Integer, 5>& offered, bool visible, const char* what) {
    for (int k = 0; k <= 4; ++k) {
      const auto at = static_cast<std::size_t>(k);
      const plat::Image& b = MainForm().Operation(k);
      EXPECT_EQ(g_claimOffer(k), offered[at]) << what << ", button " << k;
      EXPECT_EQ(b.Enabled(), offered[at] == 2) << what << ", button " << k;
      EXPECT_EQ(b.Visible(), visible) << what << ", button " << k;
      // The win button's offered picture depends on the pass bit: the cases check it.
      const int picture = offered[at] == 0 ? kIdle[at] : k == 3 ? 0 : kOffered[at];
      if (picture != 0) {
        EXPECT_EQ(b.GetPicture(), Gif(picture)) << what << ", button " << k;
      }
    }
  }
};

// Every value is primed non-zero, so the one that drops to 0 (g_bPassAdded) shows what an offer
// for another seat touches. No countdown starts, and the buttons stay hidden and disabled.
TEST_F(ActionOffer, AnOfferForAnotherSeatOnlyClearsThePassMark) {
  g_bPassAdded = TRUE16;
  g_bAnswered = TRUE16;
  g_actState = 1;
  g_countDown = 3;
  g_claimOffer(4) = 2;
  Dispatch(Offer(kLeftSeat, 0x81));
  EXPECT_EQ(g_bPassAdded, 0);
  EXPECT_EQ(g_bAnswered, TRUE16);
  EXPECT_EQ(g_actState, 1);
  EXPECT_EQ(g_countDown, 3);
  EXPECT_EQ(g_claimOffer(4), 2);
  EXPECT_FALSE(g_bTurnCount);
  EXPECT_FALSE(MainForm().Number.Visible());
  for (int k = 0; k <= 4; ++k) {
    EXPECT_FALSE(MainForm().Operation(k).Visible()) << k;
    EXPECT_FALSE(MainForm().Operation(k).Enabled()) << k;
  }
}

// Before each case the buttons are reset and the hand resized, because the previous dispatch
// changed them. g_gangFlags is primed to 0x7777, so the last check can tell whether the offer
// stored its mask.
TEST_F(ActionOffer, TheMaskLightsItsButtonsAndThePassIsAlwaysOffered) {
  struct Case {
    const char* what;
    int mask;
    Integer sum;
    std::array<Integer, 5> offered;
    bool visible;
    Integer passAdded;
    int winPicture;  // 0: no win offered
  };
  // Across these cases, g_bPassAdded ends TRUE16 exactly when the mask's lowest bit is clear (0,
  // 2, 128) and 0 when it is set (129, 81, 13). The buttons stay hidden only with no concealed
  // tile and no win.
  const Case cases[] = {
      {"mask 0: the pass alone", 0, 13, {0, 0, 0, 0, 2}, true, TRUE16, 0},
      {"bit 2 means nothing", 2, 13, {0, 0, 0, 0, 2}, true, TRUE16, 0},
      {"the win without the pass bit", 128, 13, {0, 0, 0, 2, 2}, true, TRUE16, kWinWithoutPass},
      {"the win with the pass bit", 129, 13, {0, 0, 0, 2, 2}, true, 0, kOffered[3]},
      {"two kong bits make one kong button", 81, 13, {0, 0, 2, 0, 2}, true, 0, 0},
      {"no concealed tile: only a kong or win shows", 13, 0, {0, 0, 0, 0, 2}, false, 0, 0},
      {"no concealed tile with the win", 129, 0, {0, 0, 0, 2, 2}, true, 0, kOffered[3]},
  };
  for (const Case& c : cases) {
    IdleButtons();
    Hand(c.sum);
    g_bAnswered = TRUE16;
    g_actState = 2;
    g_gangFlags = 0x7777;
    Dispatch(Offer(kOwnSeat, c.mask));
    ExpectButtons(c.offered, c.visible, c.what);
    EXPECT_EQ(g_bPassAdded, c.passAdded) << c.what;
    EXPECT_EQ(g_bAnswered, 0) << c.what;
    EXPECT_EQ(g_actState, 0) << c.what;
    if (c.winPicture != 0) {
      EXPECT_EQ(MainForm().Operation(3).GetPicture(), Gif(c.winPicture)) << c.what;
    }
    // Only an offered kong button stores the mask. Mask 81 leaves g_gangFlags at 81, while every
    // other case keeps 0x7777.
    EXPECT_EQ(g_gangFlags, c.offered[2] == 2 ? c.mask : 0x7777) << c.what;
  }
}

// With hand 0x24 and 0x26 and the claimed 0x25, the chow would empty the hand, so it is turned
// off. The pong is not offered because the only kou tile is 0x11. Neither is counted as offered.
TEST_F(ActionOffer, WithTwoTilesLeftTheLimitsDecide) {
  // Two concealed tiles 4 and 6 of bamboo, a kou tile, the claimed 5 of bamboo: the chow
  // would take both tiles, and no kou tile is a 5 for the pong.
  Hand(2);
  custom(0).mj(custom(0).handStart).pai = 0x24;
  custom(0).mj(custom(0).handStart + 1).pai = 0x26;
  g_kouTotalNum(0) = 1;
  g_kouPai(0, 0) = 0x11;
  g_kouFree(0) = true;
  g_curPai = 0x25;
  plat::Image& chow = MainForm().Operation(0);
  plat::Image& pong = MainForm().Operation(1);
  // Both buttons are pre-enabled, and the pong is given its offered picture. This shows the
  // refusal disables the chow but leaves the pong's enabled state and picture untouched.
  chow.SetEnabled(true);
  pong.SetEnabled(true);
  pong.SetPicture(Gif(kOffered[1]));
  Dispatch(Offer(kOwnSeat, 0x0D));
  EXPECT_FALSE(chow.Enabled()) << "the chow is barred";
  EXPECT_EQ(g_claimOffer(0), 0);
  EXPECT_TRUE(pong.Enabled()) << "a pong not offered keeps its state";
  EXPECT_EQ(pong.GetPicture(), Gif(kOffered[1]));
  EXPECT_EQ(g_claimOffer(1), 0);

  // One usable kou 5 lets the pong through.
  g_kouPai(0, 1) = 0x25;
  g_kouFree(1) = true;
  Dispatch(Offer(kOwnSeat, 0x09));
  EXPECT_EQ(g_claimOffer(1), 2);
}

// Cases: byte 0 or 1 gives 8 seconds, 2 gives 2, and 20 gives 20. Any non-zero g_bHidden (TRUE16
// or 1) gives 1 whatever the byte. Each dispatch also restarts the turn count, zeroes g_turnTicks
// (primed to 9) and sets g_bTimeOutAct.
TEST_F(ActionOffer, TheCountdownLengthComesFromByte100) {
  struct Case {
    int byte100;
    Integer hidden;
    Integer seconds;
  };
  const Case cases[] = {{0, 0, 8}, {1, 0, 8}, {2, 0, 2}, {20, 0, 20}, {20, TRUE16, 1}, {0, 1, 1}};
  for (const Case& c : cases) {
    g_bHidden = c.hidden;
    g_bTurnCount = false;
    g_turnTicks = 9;
    g_bTimeOutAct = 0;
    Dispatch(Offer(kOwnSeat, 1, c.byte100));
    EXPECT_EQ(g_countDown, c.seconds) << c.byte100 << " hidden " << c.hidden;
    EXPECT_EQ(MainForm().Number.Caption(), std::to_string(c.seconds));
    EXPECT_TRUE(g_bTurnCount);
    EXPECT_EQ(g_turnTicks, 0);
    EXPECT_EQ(g_bTimeOutAct, TRUE16);
  }
}

// In these cases the permission is granted when sum + kou − flowers − used comes to 14. For
// example, 12 + 3 − 0 − 1 = 14 grants it, and 11 + 3 − 1 − 0 = 13 does not. A permission already
// held at 13 stays.
TEST_F(ActionOffer, TheDiscardPermissionIsGivenOnADiscardTurnAndNeverTakenHere) {
  struct Case {
    const char* what;
    Integer sum, kou, flowers, used;
    Integer before, after;
  };
  const Case cases[] = {
      {"fourteen tiles", 14, 0, 0, 0, 0, TRUE16},
      {"thirteen tiles", 13, 0, 0, 0, 0, 0},
      {"thirteen tiles keep a permission", 13, 0, 0, 0, TRUE16, TRUE16},
      {"eleven and three kou tiles", 11, 3, 0, 0, 0, TRUE16},
      {"a kou flower does not count", 11, 3, 1, 0, 0, 0},
      {"a kou tile used in a meld does not count", 12, 3, 0, 1, 0, TRUE16},
  };
  for (const Case& c : cases) {
    Hand(c.sum);
    g_kouTotalNum(0) = c.kou;
    g_kouFlowerNum(0) = c.flowers;
    useInkou(0) = c.used;
    g_bMayDiscard = c.before;
    Dispatch(Offer(kOwnSeat, 0x21));
    EXPECT_EQ(g_bMayDiscard, c.after) << c.what;
  }
}

// The clock sits at the badge's left, 200 × scale lower, and the digits sit 48 × scale right and
// 205 × scale lower. At 0.78125 that gives a clock top of 306.25, and digits at left 937.5 and top
// 310.15625.
TEST_F(ActionOffer, TheCountdownStandsBelowTheWealthBadgeInGreenAtBothScales) {
  MainFormT& f = MainForm();
  for (float scale : {1.0f, 0.78125f}) {
    g_scaleX = g_scaleY = scale;
    f.Imgwealth.Move(900, 150, 80, 29);
    f.Number.SetForeColor(0xFF);
    Dispatch(Offer(kOwnSeat, 1, 12));
    EXPECT_DOUBLE_EQ(f.Time_Img.Left(), 900) << scale;
    EXPECT_DOUBLE_EQ(f.Time_Img.Top(), 150 + 200 * double{scale}) << scale;
    EXPECT_DOUBLE_EQ(f.Number.Left(), 900 + 48 * double{scale}) << scale;
    EXPECT_DOUBLE_EQ(f.Number.Top(), 150 + 205 * double{scale}) << scale;
    EXPECT_EQ(f.Number.Caption(), "12");
    EXPECT_EQ(f.Number.ForeColor(), kGreen);
    EXPECT_TRUE(f.Number.Visible());
    EXPECT_TRUE(f.Time_Img.Visible());
    // In front of every other picture: the five buttons, then the clock and its digits.
    const std::vector<const plat::Control*> order = Pictures();
    // The ASSERT guarantees at least seven pictures before the last seven are sliced off the end.
    ASSERT_GE(order.size(), 7u);
    const std::vector<const plat::Control*> front(order.end() - 7, order.end());
    const std::vector<const plat::Control*> want = {
        &f.Operation(0), &f.Operation(1), &f.Operation(2), &f.Operation(3),
        &f.Operation(4), &f.Time_Img,     &f.Number};
    EXPECT_EQ(front, want) << scale;
  }
}

}  // namespace
