// The tail of the tick with a props component: its items pumped and checked, the hand
// result that waits for its score data, and the treasure-chest countdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "net/rings.h"
#include "props/props_component.h"
#include "results/result_forms.h"
#include "services/hall_window.h"
#include "state/link_state.h"
#include "state/props_state.h"
#include "state/table_state.h"
#include "support/frame_builder.h"
#include "support/recording_props.h"
#include "support/startup_fixture.h"

namespace {

using Item = RecordingPropsComponent::Item;

class PropsTail : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    // The player logs in before the recording component is installed, so login calls don't appear
    // in its record.
    StartLoggedIn();
    props = &InstallRecordingProps(1);
  }
  // Hands the items to the pump and runs one tick.
  void Pump(std::vector<Item> items) {
    props->items.assign(items.begin(), items.end());
    // The count tells the tick how many items to fetch. It is reset afterwards so that later ticks
    // fetch nothing.
    props->sendBuffCount = static_cast<Long>(items.size());
    g_bPropPump = TRUE16;
    // 50 ms of advance runs exactly one tick.
    P().Advance(50);
    props->sendBuffCount = 0;
  }
  long Count(const std::string& call) const {
    return std::count(props->calls.begin(), props->calls.end(), call);
  }
  // The plug-in's settlement and the hand's four results, the own seat winning 50, with the
  // plug-in active: the result waits for the plug-in's score data.
  void AwaitAResult(plat::HeadlessSocket& peer) {
    // The own seat is bit 1 and the other three players hold 8, 4 and 2.
    const Byte seats[4] = {1, 8, 4, 2};
    for (int k = 0; k <= 3; ++k)
      custom(k).seat = seats[k];
    constexpr int kScoreLowByte = 36;  // the result row that holds the score's lowest byte
    // Because the settlement comes first, the results that follow wait for the plug-in's score
    // data instead of showing at once.
    peer.PeerSend(Frame(INS_PROP_SETTLE).ToBytes());
    for (Byte seat : seats)
      peer.PeerSend(
          Frame(INS_SEAT_RESULT).Seat(seat).At(kScoreLowByte, seat == 1 ? 50 : 0).ToBytes());
    // The wait ends as soon as the result is pending, with at most 2000 ms allowed.
    P().AdvanceUntil([] { return g_bScorePending != 0; }, 2000);
  }
  RecordingPropsComponent* props = nullptr;
};

// A label needs exactly four rectangle values and five style values. The shape tests drop one
// value to break each.
const std::vector<Long> kRect = {200, 40, 300, 200};
const std::vector<Long> kStyle = {100, 20, 12, 255, 2};

Item Text(Integer kind, const std::string& text) {
  Item item;
  item.kind = kind;
  item.text = text;
  return item;
}
Item Label(const std::string& text, std::vector<Long> rect, std::vector<Long> style) {
  // A label is item kind 1, which also carries a rectangle and a style.
  Item item = Text(1, text);
  item.rect = std::move(rect);
  item.style = std::move(style);
  return item;
}
Item FrameItem(std::vector<Byte> frame) {
  // A frame item is kind 2 with empty text. Its payload is the byte vector.
  Item item = Text(2, "");
  item.frame = std::move(frame);
  return item;
}

TEST_F(PropsTail, EveryReportedItemIsFetchedAndHandledOnTheSameTick) {
  Pump({Text(0, "道具消息"), Text(0, ""), Label("标签", kRect, kStyle)});
  // There is one check per tick and one fetch per reported item, including the empty text.
  EXPECT_EQ(Count("CheckSendBuff"), 1);
  EXPECT_EQ(Count("GetSendBuff"), 3);
  EXPECT_EQ(g_propText, "") << "the label's text was taken";
  // Once the label is handled, its rectangle and style are cleared along with its text.
  EXPECT_TRUE(g_propRect.empty());
  EXPECT_TRUE(g_propStyle.empty());
}

TEST_F(PropsTail, ItemsThatBreakTheirShapeAreDropped) {
  struct Case {
    Item item;
    bool taken;  // the text was taken (kinds 0 and 1 clear it)
  };
  const Case cases[] = {
      {Label("标签", kRect, kStyle), true},
      {Label("标签", {200, 40, 300}, kStyle), false},
      {Label("标签", kRect, {100, 20, 12, 255}), false},
      {Label("", kRect, kStyle), false},
      {Text(0, "消息"), true},
      {Text(3, "99999999"), false},
      {Text(4, "99999999"), false},
      {Text(4, "F1"), false},
      {Text(4, "112"), false},  // kinds 3 to 5 keep their text
      {Text(5, "-40000"), false},
      {Text(9, "其它"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.item.kind) + " " + c.item.text);
    g_propText.clear();
    Pump({c.item});
    // The text is found empty when it was taken, or when it was empty to begin with.
    EXPECT_EQ(g_propText.empty(), c.taken || c.item.text.empty());
    // No malformed item ends the program; it is only dropped.
    EXPECT_FALSE(P().ended);
  }
}

TEST_F(PropsTail, AFrameGoesToTheServerOnlyWhenItIsAWholeFrame) {
  plat::HeadlessSocket& peer = P().LastSocket();
  std::vector<Byte> frame(kFrameSize, 0);
  frame[kCmdOffset] = 45;
  g_token(0) = 0xAB;
  // The 100-byte item is dropped. Only the full-size frame is queued.
  Pump({FrameItem(std::vector<Byte>(100, 1)), FrameItem(frame)});
  // Bytes still waiting plus bytes already sent add up to one frame, whether or not it has left
  // yet.
  EXPECT_EQ(SendBytesWaiting() + static_cast<Long>(peer.sent.size()), kFrameSize);
  P().Advance(100);
  ASSERT_EQ(peer.sends.size(), 1u);
  EXPECT_EQ(peer.sends[0][kCmdOffset], 45);
  // The token is written into the queued frame when it goes out, not taken from the item.
  EXPECT_EQ(peer.sends[0][kTokenOffset], 0xAB) << "the echo token is written in";
}

TEST_F(PropsTail, AComponentClosedByAnItemEndsTheTail) {
  // The first fetch closes the component. The remaining two items are not fetched, and the pending
  // result is skipped on this tick.
  props->onCall = [](const std::string& line) {
    if (line == "GetSendBuff") Prop_GameDllState = 0;
  };
  g_bScorePending = TRUE16;
  Pump({Text(0, "a"), Text(0, "b"), Text(0, "c")});
  EXPECT_EQ(Count("GetSendBuff"), 1);
  EXPECT_EQ(g_bScorePending, TRUE16) << "the pending result waits for the next tick";
  P().Advance(50);
  EXPECT_EQ(g_bScorePending, 0) << "shown without the component";
}

TEST_F(PropsTail, APendingResultWaitsForTheComponentsScoreData) {
  for (Integer state : {1, 2}) {
    SCOPED_TRACE(state);
    props->calls.clear();
    Prop_GameDllState = state;
    g_bScorePending = TRUE16;
    g_bPropScore = TRUE16;
    g_bBaoChosen = TRUE16;
    props->scoreInfoResult = 0;
    // 200 ms is four ticks, and with the data not ready the component is asked once on each of
    // them.
    P().Advance(200);
    EXPECT_EQ(Count("GetScoreInfo"), 4) << "asked on every tick";
    EXPECT_EQ(g_bScorePending, TRUE16);

    // Once the data is ready, the prize and texts are copied, and the three waiting flags clear on
    // that same tick.
    props->scoreInfoResult = 1;
    props->prize(0) = 25;
    props->scoreText(1) = "第二家";
    P().Advance(50);
    EXPECT_EQ(g_bScorePending, 0);
    EXPECT_EQ(g_bPropScore, 0);
    EXPECT_EQ(g_bBaoChosen, 0);
    EXPECT_EQ(g_propPrize(0), 25);
    // The sheet that follows at once takes the text off into its lines: with state 2 too,
    // since no seat won chests.
    EXPECT_EQ(g_propLines, std::vector<std::string>{"第二家"});
    EXPECT_EQ(Count("InitShowNext 0"), 1);
  }
}

TEST_F(PropsTail, AResultNotWaitingForDataIsShownAtOnce) {
  g_bScorePending = TRUE16;
  P().Advance(50);
  EXPECT_EQ(g_bScorePending, 0);
  // Without g_bPropScore the component is never asked. The result is shown on the first tick.
  EXPECT_EQ(Count("GetScoreInfo"), 0);
  EXPECT_EQ(Count("InitShowNext 0"), 1);
}

TEST_F(PropsTail, AResultAwaitedWhenTheHallTakesThePlayerAwayIsNotShownAtTheNextTable) {
  for (const bool pluginThere : {false, true}) {
    SCOPED_TRACE(pluginThere ? "a plug-in at the new table" : "no plug-in at the new table");
    // For the plug-in round, a fresh recording component is installed at the old table before the
    // result is awaited.
    if (pluginThere) props = &InstallRecordingProps(1);
    AwaitAResult(P().LastSocket());
    ASSERT_EQ(g_bScorePending, TRUE16);
    ASSERT_EQ(g_bPropScore, TRUE16);

    // The hall's leave order resets the table while the result is still waiting for score data.
    P().HallPostToClient(HALL_LEFT);
    P().RunPending();
    if (pluginThere) {
      // The new table's player records load a plug-in whose data is ready at once.
      props = &InstallRecordingProps(1);
      props->scoreInfoResult = 1;
    }
    // The totals are zeroed so that a result booked at the new table would show up.
    g_seatScore.Fill(0);
    props->calls.clear();
    P().HallPostToClient(HALL_CONNECT);
    // The connect delay plus 500 ms is long enough for the new connection to log in.
    P().Advance(P().connectDelay + 500);

    EXPECT_EQ(g_bScorePending, 0);
    EXPECT_EQ(g_bPropScore, 0);
    EXPECT_EQ(Count("GetScoreInfo"), 0);
    EXPECT_EQ(plat::TheForm<Hero>().Num.ListCount(), 0) << "no row on the hand board";
    EXPECT_EQ(plat::TheForm<Score>().State(0).ListCount(), 0) << "no sheet";
    EXPECT_EQ(Detail(0).ucoin, 0) << "no coins booked";
    EXPECT_EQ(g_seatScore(0), 0) << "no total booked";
    EXPECT_FALSE(g_bReadyCount) << "no ready countdown before any hand";
    // The plug-in is closed so that the next round starts without one.
    ExitGameDll(0);
  }
}

// Closing the plug-in is no table reset: the result that waited for it is shown without it.
TEST_F(PropsTail, AResultAwaitedWhenThePluginClosesAtTheSameTableIsStillShown) {
  AwaitAResult(P().LastSocket());
  // Closing the plug-in at the same table leaves the pending result in place. The next tick shows
  // it without the plug-in.
  ExitGameDll(0);
  P().Advance(50);
  EXPECT_EQ(g_bScorePending, 0);
  EXPECT_EQ(plat::TheForm<Hero>().Num.ListCount(), 1);
  // The own seat's 50 is booked into its coins, and the ready countdown starts.
  EXPECT_EQ(Detail(0).ucoin, 50);
  EXPECT_TRUE(g_bReadyCount);
}

TEST_F(PropsTail, TheChestCountdownPromptsEachSecondAndOpensAtTheEnd) {
  struct Case {
    Double prize;
    const char* prizeLines;
    const char* prompt;
    std::vector<int> seconds;  // shown before the chests open
  };
  // With a prize of its own or prize lines for seat 1, the player is asked to choose, and all five
  // seconds from 4 to 0 show. With neither, a waiting prompt shows, and the chests open after 2.
  const Case cases[] = {
      {25, "", "请选择一个宝箱打开", {4, 3, 2, 1, 0}},
      {0, "金币|100", "请选择一个宝箱打开", {4, 3, 2, 1, 0}},
      {0, "", "请等待玩家打开宝箱", {4, 3, 2}},
  };
  MainFormT& f = MainForm();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prompt);
    g_propPrize(0) = c.prize;
    g_baoInfo(1, 0) = c.prizeLines;
    g_bBaoChosen = 0;
    g_baoSecs = 5;
    g_baoTicks = 0;
    g_bBaoCountdown = TRUE16;
    for (int s : c.seconds) {
      EXPECT_NE(g_bBaoCountdown, 0);
      P().Advance(1000);
      // The caption is the prompt, a line break, then the seconds left.
      EXPECT_EQ(f.LbProp.Caption(), std::string(c.prompt) + "\r\n" + std::to_string(s));
    }
    EXPECT_EQ(g_bBaoCountdown, 0) << "the chests were opened";
  }
}

TEST_F(PropsTail, AChosenChestStopsTheCountdown) {
  g_propPrize(0) = 25;
  g_baoSecs = 5;
  g_bBaoCountdown = TRUE16;
  P().Advance(1000);
  // The chest is chosen after the first second. The next tick stops the countdown without writing
  // the caption again.
  g_bBaoChosen = TRUE16;
  MainForm().LbProp.SetCaption("");
  P().Advance(1000);
  EXPECT_EQ(g_bBaoCountdown, 0);
  EXPECT_EQ(MainForm().LbProp.Caption(), "");
}

}  // namespace
