// The dispatcher's frame: the token rule, the props routing and the fault handler.
#include <gtest/gtest.h>

#include "net/rings.h"
#include "state/link_state.h"
#include "state/props_state.h"
#include "state/table_state.h"
#include "support/dispatch_fixture.h"
#include "support/recording_props.h"

namespace {

class Dispatcher : public DispatchTest {};

TEST_F(Dispatcher, EveryFrameButTheReconnectAnswerTakesTheToken) {
  struct Case {
    Frame frame;
    int t0, t1;  // the token afterwards
  };
  const Case cases[] = {
      {Frame(0).Token(0xAB, 0xCD), 0xAB, 0xCD},
      {Frame(200).Token(0x01, 0x02), 0x01, 0x02},
      {Frame(44).Token(0x03, 0x04), 0x03, 0x04},  // props component off: dropped, token taken
      {Frame(19).Token(0, 0), 0, 0},              // zero bytes are copied too
      {Frame(29).At(15, 1).Token(0x12, 0x34), 0x77, 0x88},
  };
  for (const Case& c : cases) {
    g_token(0) = 0x77;
    g_token(1) = 0x88;
    Dispatch(c.frame);
    EXPECT_EQ(g_token(0), c.t0) << "instruction " << int{c.frame.Wire()(kCmdOffset)};
    EXPECT_EQ(g_token(1), c.t1) << "instruction " << int{c.frame.Wire()(kCmdOffset)};
  }
}

TEST_F(Dispatcher, UnhandledNumbersReachThePropsComponentOnlyWhileItIsActive) {
  for (Integer state : {-1, 0, 1, 2}) {
    RecordingPropsComponent& props = InstallRecordingProps(state);
    for (int cmd : {0, 10, 44, 45, 93, 255})
      Dispatch(Frame(cmd));
    if (state > 0) {
      EXPECT_EQ(props.calls, (std::vector<std::string>{"Rec_MSG 0", "Rec_MSG 10", "Rec_MSG 44",
                                                       "Rec_MSG 45", "Rec_MSG 93", "Rec_MSG 255"}));
    } else {
      EXPECT_TRUE(props.calls.empty()) << "state " << state;
    }
  }
}

TEST_F(Dispatcher, PropsSettlementWaitsForScoreDataOnlyWhileActive) {
  for (Integer state : {-1, 0, 1}) {
    RecordingPropsComponent& props = InstallRecordingProps(state);
    g_bPropScore = 0;
    Dispatch(Frame(46));
    EXPECT_EQ(g_bPropScore, state > 0 ? -1 : 0) << "state " << state;
    EXPECT_EQ(props.calls.size(), state > 0 ? 1u : 0u) << "state " << state;
  }
}

TEST_F(Dispatcher, AFailingArmRestoresTheHallEndsAndQueuesNothing) {
  plat::HeadlessSocket& peer = Connect();
  // The name counter has nowhere left to count: the arm fails on its first step that
  // overflows.
  g_startStep = 32767;
  EXPECT_THROW(Dispatch(Frame(3).Seat(1).Text(16, "Tom").Token(5, 6)), plat::ProgramEnded);
  EXPECT_TRUE(P().failed);
  EXPECT_EQ(P().failureLine.rfind("tarmj: DispatchInstruction: ", 0), 0u) << P().failureLine;
  EXPECT_TRUE(HallRestored());
  EXPECT_EQ(g_token(0), 5);  // taken before the arm ran
  EXPECT_EQ(SendBytesWaiting(), 0);
  EXPECT_TRUE(peer.sent.empty());
}

}  // namespace
