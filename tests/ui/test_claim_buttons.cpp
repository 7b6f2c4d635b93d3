// The claim buttons through the window's own events: which presses act, what each sends,
// the buttons and countdown they leave, the chow and kong option buttons and the
// right-button pass on the empty canvas.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "services/codes.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "support/turn_fixture.h"

namespace {

// A queued record is cut down to its command and four values. The printer shows values 1 to 3 in
// hex, like the expected codes.
struct Record {
  Integer cmd, value0, value1, value2, value3;
  bool operator==(const Record&) const = default;
};
[[maybe_unused]] std::ostream& operator<<(std::ostream& os, const Record& r) {
  return os << "{" << r.cmd << ", " << r.value0 << std::hex << ", " << r.value1 << ", " << r.value2
            << ", " << r.value3 << std::dec << "}";
}
std::vector<Record> Queued() {
  std::vector<Record> out;
  for (const SentRecord& r : QueuedRecords())
    out.push_back({r.cmd, r.value(0), r.value(1), r.value(2), r.value(3)});
  return out;
}
// The pass request is command 7 with OP_PASS and no tile values.
const Record kPass = {7, OP_PASS, 0, 0, 0};

class ClaimButtons : public TurnTest {
 protected:
  static void Thirteen() {
    LayOwnRow({0x81, 0x83, 0x85, 0x47, 0x48, 0x49, 0x21, 0x22, 0x24, 0x25, 0x11, 0x15, 0x16});
  }
  // The fourteenth tile 0x42 makes a discard due, which decides whether a pass stops the
  // countdown.
  static void Fourteen() {
    LayOwnRow({0x81, 0x83, 0x85, 0x47, 0x48, 0x49, 0x21, 0x22, 0x24, 0x25, 0x11, 0x15, 0x16, 0x42});
  }
  // An offer of mask on a fresh send ring, the countdown mid-way.
  static void Offer(Integer mask) {
    ResetNetBuffers();
    OfferToOwnSeat(mask);
    // Countdown 9 of 15 with 4 ticks lets a stopped countdown show as 15 and 0 and a running one
    // as 9 and 4.
    g_countDownLen = 15;
    g_countDown = 9;
    g_turnTicks = 4;
  }
  static void Press(int k) { MainForm().Operation.OnClick(k); }
  static bool AnyClaimButtonShows() {
    for (int k = 0; k <= 4; ++k)
      if (MainForm().Operation(k).Visible()) return true;
    return false;
  }
};

// Presses button 4, the pass, under each guard in turn. Nothing may be queued, and the button,
// g_actState and running countdown must stay as set.
TEST_F(ClaimButtons, APressThatMayNotActDoesNothing) {
  struct Case {
    const char* what;
    Integer offered;
    Integer atTable;
    Integer state;
  };
  const Case cases[] = {
      {"the button not offered", 0, TRUE16, 0},
      {"away from the table", 2, FALSE16, 0},
      {"another button already pressed", 2, TRUE16, 2},
      {"the offer already answered", 2, TRUE16, 1},
  };
  for (const Case& c : cases) {
    Thirteen();
    Offer(OP_PASS | OP_PENG);
    // An offered value of 0 withdraws button 4 alone, while the other cases leave it at 2.
    g_claimOffer(4) = c.offered;
    g_bAtTable = c.atTable;
    g_actState = c.state;
    Press(4);
    EXPECT_TRUE(Queued().empty()) << c.what;
    EXPECT_TRUE(MainForm().Operation(4).Visible()) << c.what;
    EXPECT_EQ(g_actState, c.state) << c.what;
    EXPECT_TRUE(g_bTurnCount) << c.what;
  }
}

// Every pass hides and disables all five buttons and sets g_actState to 1. Only the thirteen-tile
// hand resets the countdown, and g_bMayDiscard is left as it was.
TEST_F(ClaimButtons, ThePassSendsOnceAndStopsTheCountdownOnlyWithoutADiscardDue) {
  struct Case {
    const char* what;
    bool fourteen;
    bool answered;
    std::vector<Record> want;
    bool stops;
  };
  const Case cases[] = {
      {"an offer on another seat's discard", false, false, {kPass}, true},
      {"an offer with the own draw", true, false, {kPass}, false},
      {"the answer already sent", false, true, {}, true},
  };
  MainFormT& f = MainForm();
  for (const Case& c : cases) {
    c.fourteen ? Fourteen() : Thirteen();
    Offer(c.fourteen ? OP_ANGANG : OP_PASS | OP_PENG);
    // An answer already sent still clears the buttons and stops the countdown, but queues no
    // second pass.
    if (c.answered) g_bAnswered = TRUE16;
    const Integer mayDiscard = g_bMayDiscard;
    Press(4);
    EXPECT_EQ(Queued(), c.want) << c.what;
    EXPECT_FALSE(AnyClaimButtonShows()) << c.what;
    for (int k = 0; k <= 4; ++k)
      EXPECT_FALSE(f.Operation(k).Enabled()) << c.what << " button " << k;
    EXPECT_EQ(g_actState, 1) << c.what;
    EXPECT_EQ(g_bTurnCount, !c.stops) << c.what;
    EXPECT_EQ(g_countDown, c.stops ? 15 : 9) << c.what;
    EXPECT_EQ(g_turnTicks, c.stops ? 0 : 4) << c.what;
    EXPECT_EQ(f.Number.Visible(), !c.stops) << c.what;
    EXPECT_EQ(g_bMayDiscard, mayDiscard) << c.what;
  }
}

// Pong is button 1 and win is button 3. Unlike the pass, they keep g_turnTicks at 4 while
// resetting g_countDown to 15, and they clear the g_bMayDiscard set just before.
TEST_F(ClaimButtons, PongAndWinSendTheirRequestAndHideEveryButton) {
  struct Case {
    const char* what;
    int button;
    Integer mask;
    Record want;
  };
  const Case cases[] = {
      {"pong", 1, OP_PASS | OP_PENG, {7, OP_PENG, 0x2024, 0x2024, 0x2024}},
      {"win", 3, OP_PASS | OP_HU, {7, OP_HU, 0, 0, 0}},
  };
  MainFormT& f = MainForm();
  for (const Case& c : cases) {
    // The row holds two 0x24 tiles beside the claimed 0x24, and the pong request repeats 0x2024
    // three times.
    LayOwnRow({0x81, 0x83, 0x85, 0x47, 0x48, 0x49, 0x21, 0x24, 0x24, 0x25, 0x11, 0x15, 0x16});
    Offer(c.mask);
    g_curPai = 0x24;
    g_bMayDiscard = TRUE16;
    Press(c.button);
    EXPECT_EQ(Queued(), std::vector<Record>{c.want}) << c.what;
    EXPECT_FALSE(AnyClaimButtonShows()) << c.what;
    EXPECT_EQ(g_bMayDiscard, 0) << c.what;
    EXPECT_EQ(g_actState, 1) << c.what;
    EXPECT_FALSE(g_bTurnCount) << c.what;
    EXPECT_EQ(g_countDown, 15) << c.what;
    EXPECT_EQ(g_turnTicks, 4) << c.what;
    EXPECT_FALSE(f.Number.Visible()) << c.what;
    // A second press on the same offer is ignored.
    Press(c.button);
    EXPECT_EQ(Queued().size(), 1u) << c.what;
  }
}

// Button 0 only opens the options: it stays visible but disabled, and option 5 appears. Option
// buttons 2 and 3 then send the same run 0x2022 0x2024 0x2023 and leave g_countDown at 0, not 15
// as a pass does.
TEST_F(ClaimButtons, EitherButtonOfAChowOptionSendsThatOption) {
  MainFormT& f = MainForm();
  for (int clicked : {2, 3}) {
    Thirteen();
    Offer(OP_PASS | OP_CHI);
    g_curPai = 0x23;
    Press(0);
    ASSERT_TRUE(Queued().empty()) << clicked;
    EXPECT_TRUE(f.Operation(0).Visible()) << clicked;
    EXPECT_FALSE(f.Operation(0).Enabled()) << clicked;
    EXPECT_TRUE(f.Chi(5).Visible()) << clicked;
    EXPECT_EQ(g_actState, 1) << clicked;
    f.Chi.OnClick(clicked);
    EXPECT_EQ(Queued(), std::vector<Record>({{7, OP_CHI, 0x2022, 0x2024, 0x2023}})) << clicked;
    for (int k = 0; k <= 5; ++k)
      EXPECT_FALSE(f.Chi(k).Visible()) << clicked << " option button " << k;
    EXPECT_FALSE(f.Operation(0).Visible()) << clicked;
    EXPECT_EQ(g_countDown, 0) << clicked;
    EXPECT_FALSE(f.Number.Visible()) << clicked;
  }
}

TEST_F(ClaimButtons, AChowOptionOutsidePlayHidesTheOptionsAndSendsNothing) {
  MainFormT& f = MainForm();
  Thirteen();
  Offer(OP_PASS | OP_CHI);
  g_curPai = 0x23;
  Press(0);
  // A g_handPhase of 0 means the hand is out of play, so the option click only hides things and
  // stops the count.
  g_handPhase = 0;
  f.Chi.OnClick(0);
  EXPECT_TRUE(Queued().empty());
  EXPECT_FALSE(f.Chi(0).Visible());
  EXPECT_FALSE(g_bTurnCount);
  EXPECT_FALSE(f.Number.Visible());
}

// Each case sets g_gangFlags and chooses entry 2 of g_gangList, and the request depends on both. A
// refused choice still hides the buttons. After any kong click g_countDown stays 9 while
// g_turnTicks drops to 0 and Number stays visible.
TEST_F(ClaimButtons, AKongOptionSendsTheKindItsTileAllows) {
  struct Case {
    const char* what;
    Integer flags;
    Integer option;  // offset from handStart, or 21
    Integer slot21, slot23;
    std::vector<Record> want;
  };
  // The row: 0x47 0x31 0x31 0x31 0x31 0x45, sorted.
  const Case cases[] = {
      {"added kong of a single tile", 0x40, 5, 0, 0, {{7, OP_BUGANG, 0, 0, 0x2045}}},
      {"a twin beside it makes it the concealed kong",
       0x60,
       1,
       0,
       0,
       {{7, OP_ANGANG, 0x2031, 0x2031, 0x2031}}},
      {"the twin alone offers nothing else", 0x40, 1, 0, 0, {}},
      {"entry 21 with slots 21 and 23 equal",
       0x10,
       21,
       0x31,
       0x31,
       {{7, OP_GANG, 0x2031, 0x2031, 0x2031}}},
      {"entry 21 with slots 21 and 23 apart", 0x10, 21, 0x31, 0x32, {}},
  };
  MainFormT& f = MainForm();
  for (const Case& c : cases) {
    NewHand();
    LayOwnRow({0x47, 0x31, 0x31, 0x31, 0x31, 0x45});
    Offer(OP_PASS | OP_GANG);
    // g_kouRule is 1 only for the entry-21 cases, whose kong compares own slots 21 and 23.
    g_kouRule = c.option == 21 ? 1 : 0;
    g_curPai = 0x31;
    g_gangFlags = c.flags;
    // Entry 2 holds either a slot index, handStart plus the offset, or the literal 21.
    g_gangList(2) =
        c.option == 21 ? Integer{21} : static_cast<Integer>(custom(0).handStart + c.option);
    g_gangKou(2) = 0;
    custom(0).mj(21).pai = c.slot21;
    custom(0).mj(23).pai = c.slot23;
    // Shown first so the click can be seen to hide it.
    f.Gang(2).SetVisible(true);
    f.Gang.OnClick(2);
    EXPECT_EQ(Queued(), c.want) << c.what;
    EXPECT_FALSE(f.Gang(2).Visible()) << c.what;
    EXPECT_FALSE(AnyClaimButtonShows()) << c.what;
    EXPECT_FALSE(g_bTurnCount) << c.what;
    EXPECT_EQ(g_countDown, 9) << c.what;
    EXPECT_EQ(g_turnTicks, 0) << c.what;
    EXPECT_TRUE(f.Number.Visible()) << c.what;
    if (!c.want.empty()) {
      // A sent kong copies the chosen entry into entry 0 of g_gangList.
      EXPECT_EQ(g_gangList(0), g_gangList(2)) << c.what;
    }
  }
}

// The right button on Pic1 or Pic2 passes while button 4 shows and the offer is unanswered. The
// left button, a hidden pass button or a g_actState of 1 leave the state as it was.
TEST_F(ClaimButtons, TheRightButtonReleasedOnTheCanvasPassesWhileThePassButtonShows) {
  struct Case {
    const char* what;
    int button;
    bool passShows;
    Integer state;
    std::vector<Record> want;
  };
  const Case cases[] = {
      {"the right button", plat::kRightButton, true, 0, {kPass}},
      {"the left button", plat::kLeftButton, true, 0, {}},
      {"the pass button hidden", plat::kRightButton, false, 0, {}},
      {"the offer already answered", plat::kRightButton, true, 1, {}},
  };
  MainFormT& f = MainForm();
  for (bool overPic2 : {false, true}) {
    for (const Case& c : cases) {
      Thirteen();
      Offer(OP_PASS | OP_PENG);
      f.Operation(4).SetVisible(c.passShows);
      // Sets the state, then releases c.button at 5, 5 on Pic1 or, in the second round, on Pic2.
      g_actState = c.state;
      (overPic2 ? f.Pic2 : f.Pic1).OnMouseUp(c.button, 0, 5, 5);
      EXPECT_EQ(Queued(), c.want) << c.what << (overPic2 ? " over Pic2" : "");
      if (!c.want.empty()) {
        EXPECT_EQ(g_actState, 1) << c.what;
        EXPECT_FALSE(AnyClaimButtonShows()) << c.what;
        EXPECT_FALSE(g_bTurnCount) << c.what;
      } else {
        EXPECT_EQ(g_actState, c.state) << c.what;
      }
    }
  }
}

}  // namespace
