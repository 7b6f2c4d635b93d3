// A hand rebuilt after the link came back is a hand in play: the reconnect's answer, the
// hand's header and the four snapshot frames, then the player's own clicks on what the
// server offers again (the discard, the pass, the chow, pong and kong announced after it),
// the hall's question, and the deal's set-aside choice while the deal was still running.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/chat_windows.h"
#include "net/hall_link.h"
#include "net/rings.h"
#include "platform/platform.h"
#include "play/claim_requests.h"
#include "services/codes.h"
#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "support/dispatch_fixture.h"
#include "support/hand_fixture.h"
#include "support/sent_records.h"
#include "support/snapshot_frames.h"
#include "support/turn_fixture.h"
#include "wiring/main_form_events.h"

namespace {

// The own seat's fourteen at its turn, in no order, and the same without its drawn 2 of
// dots: three 1 of bamboo, a pair of 2 of characters, 3 4 6 of characters for the chows.
const std::vector<int> kFourteen = {0x42, 0x25, 0x43, 0x11, 0x42, 0x25, 0x86,
                                    0x44, 0x12, 0x25, 0x13, 0x84, 0x46, 0x82};
const std::vector<int> kThirteen = {0x42, 0x25, 0x43, 0x11, 0x42, 0x25, 0x86,
                                    0x44, 0x12, 0x25, 0x13, 0x84, 0x46};
constexpr int kPassMask = OP_PASS;
constexpr std::uint32_t kHandRuns = 0x465;

class RestoredHand : public DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    BindMainFormEvents(MainForm());
    MainForm().WindowProc = [](std::uint32_t m, std::uint32_t w, std::uint32_t l) {
      return HallWndProc(m, w, l);
    };
    MainForm().EnableWindowLink();
    for (int rel = 0; rel <= 3; ++rel)
      custom(rel).seat = kSeatBits[rel];
  }

  // The link is back: the reconnect's answer, the header (dealer right) and a frame per
  // seat, the own seat's codes in the frame's order, each other seat with `others`
  // concealed tiles and `discards` in its river.
  static void Rebuild(const std::vector<int>& own, int others = 13, int discards = 2,
                      int dealer = kRightSeat) {
    Dispatch(Frame(29).At(15, 1));
    Dispatch(Frame(41).Seat(dealer).Value(0, 3).Value(1, 4).Value(2, 0x47).Value(3, 0x46));
    for (int rel = 0; rel <= 3; ++rel) {
      const std::vector<int> backs(static_cast<std::size_t>(others), 0);
      Dispatch(Snap(kSeatBits[rel], {}, rel == 0 ? own : backs, 60, 2, discards));
    }
  }
  // What the server offers the own seat again, with 15 s to answer.
  static void Offer(int mask) { Dispatch(Frame(6).Seat(kOwnSeat).Value(0, mask).At(100, 15)); }
  // The own claim of the discard `claimed` granted, with its partners from the row.
  static void Grant(Integer op, Integer a, Integer b, Integer claimed, int split = 0) {
    Dispatch(Frame(7)
                 .Seat(kOwnSeat)
                 .Value(0, op)
                 .Value(1, a)
                 .Value(2, b)
                 .Value(3, claimed)
                 .At(17, split));
  }

  static plat::Image& OwnTile(Integer slot) {
    return MainForm().MJ_Image(custom(0).mj(slot).image);
  }
  static Integer LastSlot() {
    return static_cast<Integer>(custom(0).handStart + custom(0).sum - 1);
  }
  plat::Control* ClickOn(const plat::Control& c, int button = plat::kLeftButton) {
    const Point p = MiddleOf(c);
    return P().Click(MainForm(), p.x, p.y, button);
  }
  // The codes the own seat's queued frames carry: a discard as its tile, an answer as its
  // operation.
  static std::vector<std::string> Sent() {
    std::vector<std::string> out;
    for (const SentRecord& r : QueuedRecords()) {
      if (r.cmd == CMD_DISCARD) out.push_back("discard " + std::to_string(r.value(3) & 0xFF));
      if (r.cmd == CMD_ACTION) out.push_back("answer " + std::to_string(r.value(0)));
    }
    return out;
  }
  static std::string Discard(Integer code) { return "discard " + std::to_string(code); }
  static std::string Answer(Integer op) { return "answer " + std::to_string(op); }
};

TEST_F(RestoredHand, RunsAsAHandOnceItIsPastTheDealAndOnlyForAPlayer) {
  struct Case {
    const char* what;
    std::vector<int> own;
    int others, discards;
    bool watching;
    Integer phase;
  };
  const std::vector<int> twelve(kThirteen.begin(), kThirteen.begin() + 12);
  const Case cases[] = {
      {"at the own turn", kFourteen, 13, 2, false, 1},
      {"the others have drawn, the rivers empty", twelve, 13, 0, false, 1},
      {"a discard in the rivers", twelve, 12, 1, false, 1},
      {"within the deal", twelve, 12, 0, false, 0},
      {"a watcher's seating", kFourteen, 13, 2, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_bWatch = c.watching ? TRUE16 : FALSE16;
    g_bPlaying = TRUE16;
    Rebuild(c.own, c.others, c.discards);
    EXPECT_EQ(g_bPlaying, c.watching ? FALSE16 : TRUE16);
    EXPECT_EQ(g_handPhase, c.phase);
    platform->hallReceived.clear();
    P().HallPostToClient(kHandRuns);
    P().RunPending();
    EXPECT_EQ(HallPosts(), std::vector<std::uint32_t>{c.watching ? 0x400u : kHandRuns});
  }
}

TEST_F(RestoredHand, TheOwnRowShowsItsFacesInOrderAndTakesTheDiscardClick) {
  Rebuild(kFourteen);
  const HandInfo& own = custom(0);
  ASSERT_EQ(own.sum, 14);
  for (Integer j = own.handStart; j <= LastSlot(); ++j) {
    EXPECT_EQ(PictureOf(OwnTile(j)), TilePicture(PaiPictureIndex(own.mj(j).pai, 4))) << j;
    EXPECT_TRUE(OwnTile(j).Enabled()) << j;
  }

  Offer(kPassMask);
  ASSERT_EQ(g_bMayDiscard, TRUE16);
  const Integer third = own.mj(own.handStart + 2).pai;
  ClickOn(OwnTile(static_cast<Integer>(own.handStart + 2)));
  EXPECT_EQ(Sent(), (std::vector<std::string>{Answer(OP_PASS), Discard(third)}));
  EXPECT_EQ(own.sum, 13);
  EXPECT_FALSE(P().ended);
}

TEST_F(RestoredHand, ARightClickPassesAnOfferOnAnotherSeatsTile) {
  Rebuild(kThirteen);
  g_curPai = 0x45;
  Offer(OP_PENG | kPassMask);
  ASSERT_TRUE(MainForm().Operation(4).Visible());
  // The last discard the snapshot laid lies in a river, face down.
  ClickOn(MainForm().MJ_Image(g_curPaiImage), plat::kRightButton);
  EXPECT_EQ(Sent(), std::vector<std::string>{Answer(OP_PASS)});
}

// The own claims of the discard the link dropped at, each announced to the rebuilt table,
// then the discard the claim makes due, by click; the chow of two options chosen by click.
TEST_F(RestoredHand, OwnClaimsAnnouncedAfterItAreFollowedByADiscardClick) {
  struct Case {
    const char* what;
    Integer op, a, b, claimed;
    int split;
  };
  const Case cases[] = {
      {"pong", OP_PENG, 0x42, 0x42, 0x42, 2},
      {"chow", OP_CHI, 0x43, 0x44, 0x45, 0},
      {"kong", OP_GANG, 0x25, 0x25, 0x25, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetNetBuffers();
    Rebuild(kThirteen);
    g_curPai = c.claimed;
    Grant(c.op, c.a, c.b, c.claimed, c.split);
    ASSERT_FALSE(P().ended);
    if (c.op == OP_GANG) {
      // The kong's replacement comes from the wall's tail.
      Dispatch(Frame(INS_DRAW).Seat(kOwnSeat).Value(3, 0x17));
    }
    Offer(kPassMask);
    ASSERT_EQ(g_bMayDiscard, TRUE16);
    const HandInfo& own = custom(0);
    const Integer code = own.mj(own.handStart).pai;
    ClickOn(OwnTile(own.handStart));
    EXPECT_EQ(Sent(), (std::vector<std::string>{Answer(OP_PASS), Discard(code)}));
  }
}

TEST_F(RestoredHand, AChowOfTwoOptionsIsChosenByClick) {
  // 3 4 6 of characters: the 5 goes with 3 4 or with 4 6.
  Rebuild(kThirteen);
  g_curPai = 0x45;
  Offer(OP_CHI | kPassMask);
  MainFormT& f = MainForm();
  ClickOn(f.Operation(0));
  ASSERT_TRUE(f.Chi(2).Visible()) << "two options";
  ClickOn(f.Chi(2));
  const std::vector<SentRecord> sent = QueuedRecords();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].cmd, CMD_ACTION);
  EXPECT_EQ(sent[0].value(0), OP_CHI);
  EXPECT_FALSE(f.Chi(0).Visible());
}

// Dealer left, whose fourteenth tile came with its first draw: the hand is past its deal
// though the own seat holds thirteen and no river holds a discard yet.
TEST_F(RestoredHand, AfterTheDealersFirstDrawAPongAndADiscardClickWork) {
  Dispatch(Frame(29).At(15, 1));
  Dispatch(Frame(41).Seat(kLeftSeat).Value(0, 3).Value(1, 4).Value(2, 0x47).Value(3, 0x46));
  Dispatch(Snap(kOwnSeat, {}, kThirteen, 53));
  Dispatch(Snap(kLeftSeat, {}, std::vector<int>(14, 0), 53));
  Dispatch(Snap(kOppositeSeat, {}, std::vector<int>(13, 0), 53));
  Dispatch(Snap(kRightSeat, {}, std::vector<int>(13, 0), 53));
  EXPECT_EQ(g_handPhase, 1);
  // The dealer's first discard, then the pong of it.
  Dispatch(Frame(INS_DISCARD).Seat(kLeftSeat).Value(3, 0x42));
  g_curPai = 0x42;
  Offer(OP_PENG | kPassMask);
  ClickOn(MainForm().Operation(1));
  Grant(OP_PENG, 0x42, 0x42, 0x42, 2);
  Offer(kPassMask);
  const HandInfo& own = custom(0);
  const Integer code = own.mj(LastSlot()).pai;
  ClickOn(OwnTile(LastSlot()));
  EXPECT_EQ(Sent(), (std::vector<std::string>{Answer(OP_PENG), Answer(OP_PASS), Discard(code)}));
}

TEST_F(RestoredHand, WithinTheDealAClickStillChoosesATileToSetAside) {
  Rebuild(std::vector<int>(kThirteen.begin(), kThirteen.begin() + 8), 8, 0);
  ASSERT_EQ(g_handPhase, 0);
  plat::Image& tile = OwnTile(5);
  const double top = tile.Top();
  ClickOn(tile);
  EXPECT_LT(tile.Top(), top) << "raised for the choice";
  EXPECT_TRUE(QueuedRecords().empty());
}

// The header disables the send, chat-log and next-hand buttons; a player gets them back.
TEST_F(RestoredHand, TheToolbarsChatAndNextHandButtonsAnswerClicks) {
  Rebuild(kThirteen);
  MainFormT& f = MainForm();
  for (int i = 0; i <= 2; ++i)
    EXPECT_TRUE(f.AnNiu(i).Enabled()) << i;
  ClickOn(f.AnNiu(1));
  EXPECT_TRUE(plat::TheForm<Talk>().Visible()) << "the chat log";
  // The hand's end frees the next-hand button; a click on it is the ready.
  g_anNiuDown(kNextHandButton) = false;
  ClickOn(f.AnNiu(kNextHandButton));
  const std::vector<SentRecord> sent = QueuedRecords();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].cmd, CMD_READY);
}

// A kong of a discard with three set-aside copies earlier in the run left its count behind;
// the own kong of a discard granted after a reconnect takes its count from the grant.
TEST_F(RestoredHand, AnOwnKongAfterItTakesItsKouCountFromTheGrant) {
  for (bool afterTheReset : {false, true}) {
    SCOPED_TRACE(afterTheReset ? "a count left after the reset" : "the count of the request");
    g_kouRule = 1;
    g_kouTotalNum(0) = 3;
    for (Integer i = 0; i <= 2; ++i)
      g_kouPai(0, i) = 0x33;
    g_curPai = 0x33;
    Send_GangPai_1(21);
    ASSERT_EQ(kouGangNum, 3);
    Rebuild(kThirteen);
    if (afterTheReset) kouGangNum = 3;
    g_curPai = 0x25;
    EXPECT_NO_THROW(Grant(OP_GANG, 0x25, 0x25, 0x25, 0));
    EXPECT_FALSE(P().ended);
    EXPECT_EQ(kouGangNum, 0);
    const HandInfo& own = custom(0);
    EXPECT_EQ(own.sum, 10);
    for (Integer j = own.handStart; j <= LastSlot(); ++j)
      EXPECT_NE(own.mj(j).pai, 0x25) << j;
  }
}

}  // namespace
