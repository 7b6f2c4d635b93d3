// A server that closes the link between the login frame and its answer: the client treats
// it as a refused connection and tells the hall again, so the hall can order a new one.
#include <gtest/gtest.h>

#include "net/hall_link.h"
#include "state/link_state.h"
#include "support/startup_fixture.h"

namespace {

class LoginClose : public StartupTest {
 protected:
  int HallPostsOf(std::uint32_t msg) const {
    int n = 0;
    for (const plat::HallMessage& m : platform->hallReceived)
      if (!m.sent && m.msg == msg) ++n;
    return n;
  }
};

TEST_F(LoginClose, AClosedLinkBeforeTheAnswerResumesTheHallsConnectMessages) {
  plat::HeadlessSocket& peer = StartLoggedIn();
  ASSERT_NE(g_bConnecting, 0);
  platform->hallReceived.clear();
  peer.PeerClose();
  // The watchdog looks every 2 s; then the login task posts again every 200 ms.
  P().Advance(3000);
  EXPECT_GE(HallPostsOf(HALL_CONNECT), 2);
  EXPECT_EQ(g_bConnecting, 0);
  EXPECT_TRUE(g_bLoginPending);

  // The hall's leave order is no longer answered with "a login answer is pending".
  platform->hallReceived.clear();
  P().HallPostToClient(HALL_LEAVE_ASK);
  P().RunPending();
  EXPECT_EQ(HallPostsOf(HALL_CONNECTING), 0);
}

TEST_F(LoginClose, AnOpenLinkWaitingForTheAnswerKeepsWaiting) {
  StartLoggedIn();
  platform->hallReceived.clear();
  P().Advance(5000);
  EXPECT_EQ(HallPostsOf(HALL_CONNECT), 0);
  EXPECT_NE(g_bConnecting, 0);
}

}  // namespace
