// The hall's window commands and notices.
#include <gtest/gtest.h>

#include "net/hall_link.h"
#include "state/link_state.h"
#include "support/game_fixture.h"

namespace {

class HallLink : public GameTest {};

TEST_F(HallLink, RestoreAndMinimiseSendTheirCommandToTheHall) {
  P().windows.insert("Vexel山庄");
  g_hallCaption = "Vexel山庄";
  RestoreHall();
  MinimizeHall();
  ASSERT_EQ(P().hallReceived.size(), 2u);
  EXPECT_TRUE(P().hallReceived[0].sent);
  EXPECT_EQ(P().hallReceived[0].msg, 0x112u);
  EXPECT_EQ(P().hallReceived[0].wParam, 0xF120u);
  EXPECT_EQ(P().hallReceived[1].wParam, 0xF020u);
}

TEST_F(HallLink, BlankCaptionCommandsNothingAndAMissingHallEnds) {
  for (const char* caption : {"", "   "}) {
    g_hallCaption = caption;
    RestoreHall();
    MinimizeHall();
  }
  EXPECT_TRUE(P().hallReceived.empty());
  EXPECT_FALSE(P().ended);

  g_hallCaption = "gone";
  EXPECT_THROW(RestoreHall(), plat::ProgramEnded);
}

TEST_F(HallLink, NoticesArePostedOnlyToAnExistingHall) {
  P().windows.insert("");
  P().windows.insert("Vexel山庄");
  g_hallCaption = "";
  PostToHall(0x303);
  g_hallCaption = "other";
  PostToHall(0x303);
  EXPECT_TRUE(P().hallReceived.empty());

  g_hallCaption = "Vexel山庄";
  PostToHall(0x16);
  ASSERT_EQ(P().hallReceived.size(), 1u);
  EXPECT_FALSE(P().hallReceived[0].sent);
  EXPECT_EQ(P().hallReceived[0].msg, 0x16u);
}

}  // namespace
