// The receive task's pace under a steady stream of frames: arrivals never postpone a frame
// that already waits, so the scheduler's one frame a tick holds whatever the arrival rhythm,
// and a backlog beyond the ring still ends the program as it must.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "net/rings.h"
#include "platform/failure.h"
#include "state/link_state.h"
#include "support/frame_builder.h"
#include "support/recording_props.h"
#include "support/startup_fixture.h"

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

// Faster than one frame a tick the backlog grows; the 30 ms stream stops while the ring
// still holds it (at that pace 10 s would exceed the 127 frames it can hold).
const PaceCase kPaceCases[] = {{30, 5000}, {50, 10000}, {70, 10000}, {100, 10000}};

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

TEST_F(RecvPace, ABacklogBeyondTheRingStillEndsTheProgram) {
  plat::HeadlessSocket& peer = StartLoggedIn();
  InstallRecordingProps(1);
  EXPECT_THROW(
      {
        for (int i = 0; i < 2000; ++i) {
          peer.PeerSend(Frame(StreamCmd(i)).ToBytes());
          P().Advance(20);
        }
      },
      plat::ProgramEnded);
  EXPECT_TRUE(HallRestored());
}

}  // namespace
