// The action bubble beside another seat.
#include <gtest/gtest.h>

#include <string>

#include "platform/failure.h"
#include "play/action_bubble.h"
#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "support/hand_fixture.h"

namespace {

class ActionBubble : public TableTest {};

TEST_F(ActionBubble, EachSeatHasItsPlaceAtBothScales) {
  struct Case {
    float scale;
    Integer seat;
    double left, top;  // canvas pixels; the opposite seat's from Tou(2) at (500, 20) 70 x 62
  };
  // At scale 1 seat 2 lands at 496, 134.6. The 56 and 49.6 are 0.8 of the 70 x 62 box and keep
  // their values at 0.78125. The 60 and 65 offsets and the side seats' places scale with it: 60 *
  // 0.78125 = 46.875 and 280 * 0.78125 = 218.75.
  const Case cases[] = {
      {1.0f, 1, 8, 280},
      {1.0f, 2, 500 + 56 - 60, 20 + 49.6 + 65},
      {1.0f, 3, 936, 280},
      {0.78125f, 1, 6.25, 218.75},
      {0.78125f, 2, 500 + 56 - 46.875, 20 + 49.6 + 50.78125},
      {0.78125f, 3, 731.25, 218.75},
  };
  MainFormT& f = LayOutMainForm();
  // Seat 2's bubble is placed from this box, so the box is set before any case runs.
  f.Tou(2).Move(500, 20, 70, 62);
  for (const Case& c : cases) {
    // Both scales are set before each call, so each place comes from the scale current at that
    // call.
    g_scaleX = g_scaleY = c.scale;
    ShowSpeak(c.seat, g_speakGif(0));
    // Seats 1 to 3 use bubbles 0 to 2.
    const plat::Image& bubble = f.tsSpeak(c.seat - 1);
    EXPECT_DOUBLE_EQ(bubble.Left(), c.left) << c.seat << " at " << c.scale;
    EXPECT_DOUBLE_EQ(bubble.Top(), c.top) << c.seat << " at " << c.scale;
    // g_speakGif(0) must give resource 556 whatever the seat or scale.
    EXPECT_EQ(bubble.GetPicture(), P().ResourcePicture(556, "GIF"));
  }
}

TEST_F(ActionBubble, OneBubbleShowsAtATimeUntilTheSchedulerHidesIt) {
  MainFormT& f = LayOutMainForm();
  for (int i = 0; i <= 2; ++i) {
    f.Speak(i).SetVisible(true);
    f.tsSpeak(i).SetVisible(true);
  }
  f.Words.SetVisible(true);
  // A nonzero tick count shows that the call resets it to 0.
  g_speakTicks = 17;
  // Seat 2 uses bubble 1, so bubbles 0 and 2, every claim bubble and Words must all end hidden.
  ShowSpeak(2, g_speakGif(3));
  EXPECT_TRUE(f.tsSpeak(1).Visible());
  const plat::Control* front = nullptr;
  // The last lightweight child in Pic1's list is taken to be the one drawn in front.
  for (const plat::Control* c : f.Pic1.Children())
    if (c->IsLightweight()) front = c;
  EXPECT_EQ(front, &f.tsSpeak(1)) << "in front of every picture";
  for (int i : {0, 2}) {
    EXPECT_FALSE(f.Speak(i).Visible()) << i;
    EXPECT_FALSE(f.tsSpeak(i).Visible()) << i;
  }
  EXPECT_FALSE(f.Speak(1).Visible()) << "the claim bubble of the same seat goes too";
  EXPECT_FALSE(f.Words.Visible());
  EXPECT_EQ(g_bSpeakShow, TRUE16);
  EXPECT_EQ(g_speakTicks, 0);
  EXPECT_EQ(g_speakIndex, 1);
}

TEST_F(ActionBubble, AMissingPictureLeavesTheOldOneAndShowsIt) {
  MainFormT& f = LayOutMainForm();
  const plat::Picture before = f.tsSpeak(0).GetPicture();
  f.tsSpeak(0).SetVisible(false);
  // No resource goes by this name, so the bubble keeps its old picture but is still made visible.
  ShowSpeak(1, "99999");
  EXPECT_EQ(f.tsSpeak(0).GetPicture(), before);
  EXPECT_TRUE(f.tsSpeak(0).Visible());
}

TEST_F(ActionBubble, ASeatWithoutABubbleIsARunTimeFailure) {
  LayOutMainForm();
  // Only seats 1 to 3 have a bubble, so seats 0 and 4 fall outside it.
  for (Integer seat : {0, 4})
    EXPECT_THROW(ShowSpeak(seat, g_speakGif(0)), plat::RuntimeFailure) << seat;
}

}  // namespace
