// The receive task's pace under a steady stream of frames: arrivals never postpone a frame
// that already waits, so the scheduler's one frame a tick holds whatever the arrival rhythm,
// and a backlog beyond the ring waits in the socket, losing nothing, whatever the hand does
// meanwhile and whenever the server closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chat/chat_windows.h"
#include "net/exit_dialogs.h"
#include "net/rings.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "support/frame_builder.h"
#include "support/hand_frames.h"
#include "support/recording_props.h"
#include "support/startup_fixture.h"
#include "support/turn_fixture.h"

namespace {

// Instructions the dispatcher leaves to the props component, so each one dispatched is one
// Rec_MSG line in the order it was taken.
int StreamCmd(int i) {
  return 100 + i % 100;
}

class RecvPace : public StartupTest {
 protected:
  // Sends count frames, one every intervalMs, each as its own arrival; returns the
  // instruction numbers in the order they were sent.
  std::vector<std::string> SendSteadily(plat::HeadlessSocket& peer, int count,
                                        plat::Ms intervalMs) {
    std::vector<std::string> sent;
    for (int i = 0; i < count; ++i) {
      peer.PeerSend(Frame(StreamCmd(i)).Token(i >> 8 & 255, i & 255).ToBytes());
      sent.push_back("Rec_MSG " + std::to_string(StreamCmd(i)));
      P().Advance(intervalMs);
    }
    return sent;
  }
  static std::vector<std::string> Dispatched(const RecordingPropsComponent& props) {
    std::vector<std::string> out;
    for (const std::string& call : props.calls)
      if (call.rfind("Rec_MSG ", 0) == 0) out.push_back(call);
    return out;
  }
};

struct PaceCase {
  plat::Ms intervalMs;
  plat::Ms sendingMs;
};

class SteadyArrivals : public RecvPace, public ::testing::WithParamInterface<PaceCase> {};

// Faster than one frame a tick the backlog grows, beyond the ring's 127 frames at 30 ms.
const PaceCase kPaceCases[] = {{30, 10000}, {50, 10000}, {70, 10000}, {100, 10000}};

TEST_P(SteadyArrivals, EveryFrameIsDispatchedInOrder) {
  const PaceCase c = GetParam();
  plat::HeadlessSocket& peer = StartLoggedIn();
  RecordingPropsComponent& props = InstallRecordingProps(1);
  const int count = static_cast<int>(c.sendingMs / c.intervalMs);
  const std::vector<std::string> sent = SendSteadily(peer, count, c.intervalMs);

  if (c.intervalMs >= 50) {
    // At or below one frame a tick nothing piles up: at most the last frame is in flight.
    EXPECT_GE(Dispatched(props).size() + 1, sent.size());
  }
  ASSERT_TRUE(P().AdvanceUntil([&] { return Dispatched(props).size() == sent.size(); }, 10000));
  EXPECT_EQ(Dispatched(props), sent);
}

INSTANTIATE_TEST_SUITE_P(Intervals, SteadyArrivals, ::testing::ValuesIn(kPaceCases),
                         [](const auto& info) {
                           return "Every" + std::to_string(info.param.intervalMs) + "ms";
                         });

TEST_F(RecvPace, TwentyFiveFramesASecondBuildOnlyTheBacklogAndLoseNothing) {
  plat::HeadlessSocket& peer = StartLoggedIn();
  RecordingPropsComponent& props = InstallRecordingProps(1);
  Long mostWaiting = 0;
  std::vector<std::string> sent;
  for (int i = 0; i < 250; ++i) {
    peer.PeerSend(Frame(StreamCmd(i)).ToBytes());
    sent.push_back("Rec_MSG " + std::to_string(StreamCmd(i)));
    P().Advance(40);
    mostWaiting = std::max(mostWaiting, RecvBytesWaiting() / kFrameSize);
  }
  // 25 arrive and 20 leave each second: 50 left after 10 s, and never much more.
  EXPECT_LE(mostWaiting, 52);
  ASSERT_TRUE(P().AdvanceUntil([&] { return Dispatched(props).size() == sent.size(); }, 5000));
  EXPECT_EQ(Dispatched(props), sent);
}

TEST_F(RecvPace, ABacklogBeyondTheRingWaitsInTheSocketAndLosesNothing) {
  plat::HeadlessSocket& peer = StartLoggedIn();
  RecordingPropsComponent& props = InstallRecordingProps(1);
  std::vector<std::string> sent;
  Long mostWaiting = 0;
  for (int i = 0; i < 1000; ++i) {
    peer.PeerSend(Frame(StreamCmd(i)).Token(i >> 8 & 255, i & 255).ToBytes());
    sent.push_back("Rec_MSG " + std::to_string(StreamCmd(i)));
    P().Advance(20);
    mostWaiting = std::max(mostWaiting, RecvBytesWaiting());
  }
  EXPECT_EQ(mostWaiting, kRingSize - 1) << "the ring filled";
  ASSERT_TRUE(P().AdvanceUntil([&] { return Dispatched(props).size() == sent.size(); }, 40000));
  EXPECT_EQ(Dispatched(props), sent);
  EXPECT_FALSE(P().ended);
}

// A burst the ring cannot hold, the server's closing notice and its close: every whole frame
// is dispatched in order, the notice last, and the close reaches the program only after it
// has taken the last of them.
TEST_F(RecvPace, ABurstThenTheServersCloseLosesNoWholeFrame) {
  plat::HeadlessSocket& peer = StartLoggedIn();
  RecordingPropsComponent& props = InstallRecordingProps(1);
  std::vector<std::string> sent;
  plat::Bytes burst;
  auto add = [&](const Frame& f) {
    const plat::Bytes bytes = f.ToBytes();
    burst.insert(burst.end(), bytes.begin(), bytes.end());
  };
  for (int i = 0; i < 300; ++i) {
    add(Frame(StreamCmd(i)).Token(i >> 8 & 255, i & 255));
    sent.push_back("Rec_MSG " + std::to_string(StreamCmd(i)));
  }
  add(Frame(INS_QUIT_NOTICE).Text(16, "本桌游戏已结束"));
  burst.insert(burst.end(), 100, 0x5A);  // a frame the close cut short
  peer.PeerSend(burst);
  peer.PeerClose();
  P().Advance(2000);
  EXPECT_EQ(MainForm().Winsock1.State(), plat::kSockConnected) << "the close overtook frames";

  ASSERT_TRUE(P().AdvanceUntil(
      [] { return plat::FormRegistry::Instance().IsLoaded<frmOtherExit>(); }, 30000));
  EXPECT_EQ(plat::TheForm<frmOtherExit>().Label1.Caption(), "本桌游戏已结束");
  EXPECT_EQ(Dispatched(props), sent);
  EXPECT_EQ(MainForm().Winsock1.State(), plat::kSockClosed);
  EXPECT_EQ(RecvBytesWaiting(), 100);
  EXPECT_FALSE(P().ended);
}

// Chat from the other seats at 40 lines a second, over a hand's start whose pauses take no
// frame: the client stays, shows every line to the last, and plays the deal that follows.
TEST_F(RecvPace, FortyChatLinesASecondOverAHandStartAreAllShownAndTheHandIsPlayed) {
  plat::HeadlessSocket& peer = StartLoggedIn();
  peer.PeerSend(Frame(INS_LOGIN_RESULT).Value(3, 1).Value(1, 8).Token(1, 2).ToBytes());
  SeatPlayers(peer);
  P().Advance(500);
  const int seats[] = {kLeftSeat, kOppositeSeat, kRightSeat};
  for (int i = 0; i < 400; ++i) {
    const std::string line = "ann说道: 第" + std::to_string(i) + "句";
    peer.PeerSend(
        Frame(INS_CHAT).Seat(seats[i % 3]).Value(0, 5).Text(16, line).Token(1, 2).ToBytes(),
        25 * i);
  }
  // The hand starts a second into the chat; the own turn and its offer come after the last
  // line.
  std::vector<Frame> opening = OpeningToOwnTurn();
  opening.push_back(Frame(INS_ACTION_OFFER).Seat(kOwnSeat).At(100, 15));
  for (std::size_t k = 0; k < opening.size(); ++k) {
    const plat::Ms at = k + 2 < opening.size() ? 1000 + 100 * static_cast<plat::Ms>(k) : 10100;
    peer.PeerSend(opening[k].Token(1, 2).ToBytes(), at);
  }
  ASSERT_TRUE(P().AdvanceUntil(
      [] {
        return custom(0).sum == 14 && RecvBytesWaiting() == 0 &&
               MainForm().Winsock1.BytesReceived() == 0;
      },
      60000));
  EXPECT_FALSE(P().ended);
  const std::vector<std::string> log = plat::TheForm<Talk>().Text1.Items();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), " ann说道: 第399句");

  // A click on an own tile discards it.
  const HandInfo& own = custom(0);
  const Integer tile = own.mj(own.handStart).pai;
  peer.sends.clear();
  const Point middle = MiddleOf(MainForm().MJ_Image(own.mj(own.handStart).image));
  P().Click(MainForm(), middle.x, middle.y);
  P().Advance(200);
  std::vector<Integer> discarded;
  for (const plat::Bytes& frame : peer.sends)
    if (frame.size() == kFrameSize && frame[kCmdOffset] == CMD_DISCARD)
      discarded.push_back(frame[kValueOffset + 7]);
  EXPECT_EQ(discarded, std::vector<Integer>{tile});
  EXPECT_EQ(own.sum, 13);
}

}  // namespace
