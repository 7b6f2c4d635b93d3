// Common helpers: the two waits, text wrapping by display width, padding, the action
// buttons and the wealth minimum.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/failure.h"
#include "services/helpers.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "support/game_fixture.h"

namespace {

using HelpersTest = GameTest;

// Now() starts at 0 here. WaitSeconds sleeps the whole time in one call, so the event due at 100
// ms stays queued while the clock passes it. Each sleep is logged in whole milliseconds, rounded
// half to even: 0.0025 s is 2.5 ms, which becomes 2.
TEST_F(HelpersTest, WaitSecondsBlocksEverything) {
  bool ran = false;
  P().Loop().Post(100, [&] { ran = true; });
  WaitSeconds(0.4f);
  EXPECT_EQ(P().Now(), 400);
  EXPECT_FALSE(ran) << "nothing is delivered during a blocking wait";
  EXPECT_EQ(P().sleeps, std::vector<plat::Ms>{400});
  WaitSeconds(2.0f);
  WaitSeconds(0.0025f);  // 2.5 ms: halves to even
  EXPECT_EQ(P().sleeps, (std::vector<plat::Ms>{400, 2000, 2}));
}

// Each case posts three events: one due now, one due exactly when the wait ends and one a
// millisecond later. DoEventsWait must run the first two, return with the clock at start + waited
// and leave the third queued.
TEST_F(HelpersTest, DoEventsWaitRunsEventsUntilTheTimeHasPassed) {
  struct Case {
    plat::Ms startAt;
    Single seconds;
    plat::Ms waited;
  };
  // The waits are 400, 2 and 0 ms. The second case runs from 86,399,800 to 86,400,200 ms, so it
  // passes 86,400,000 ms.
  const Case cases[] = {
      {0, 0.4f, 400},
      {86'399'800, 0.4f, 400},  // across what would be midnight on a time-of-day clock
      {86'500'000, 0.002f, 2},
      {86'600'000, 0.0f, 0},
  };
  std::vector<plat::Ms> ran;  // -1: an event due after the wait
  for (const Case& c : cases) {
    // Advance takes a difference, so subtracting Now() lands the clock on the case's start
    // wherever the previous case left it.
    P().Advance(c.startAt - P().Now());
    ran.clear();
    P().Loop().Post(P().Now(), [&] { ran.push_back(P().Now()); });
    P().Loop().Post(P().Now() + c.waited, [&] { ran.push_back(P().Now()); });
    P().Loop().Post(P().Now() + c.waited + 1, [&] { ran.push_back(-1); });
    DoEventsWait(c.seconds);
    EXPECT_EQ(P().Now(), c.startAt + c.waited) << c.seconds;
    EXPECT_EQ(ran, (std::vector<plat::Ms>{c.startAt, c.startAt + c.waited})) << c.seconds;
    // One more millisecond makes the third event due, which shows it was deferred and not dropped.
    P().Advance(1);
    EXPECT_EQ(ran.back(), -1);
  }
}

// An event run inside the wait blocks for a full second. DoEventsWait does not cut that short, so
// the clock ends at 10 + 1000 = 1010 rather than 400.
TEST_F(HelpersTest, DoEventsWaitEndsWhenAnEventInsideWaitedLonger) {
  P().Loop().Post(10, [&] { WaitSeconds(1.0f); });
  DoEventsWait(0.4f);
  EXPECT_EQ(P().Now(), 1010);
}

// Each item starts with a space and holds about width bytes, with a double-byte character counted
// as two. At width 4, "ab一" is 2 + 2 = 4, so "二三" starts the next item. An embedded NUL ends the
// text, and an empty text adds no items.
TEST_F(HelpersTest, AddWrappedTextCutsByDisplayBytes) {
  struct Case {
    std::string text;
    Integer width;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {"ab一二三", 4, {" ab一", " 二三"}},
      {"abc", 46, {" abc"}},
      {std::string("\0abc", 4), 46, {}},
      {std::string("ab\0cd", 5), 46, {" ab"}},
      {"", 46, {}},
      {"abc一", 4, {" abc一"}},  // a double-byte character may cross the limit by one
      {"abcdefgh", 4, {" abcd", " efgh"}},
      {"a一b二c", 3, {" a一", " b二", " c"}},
  };
  // A list box named Probe is added and cleared before each case, so Items() holds only that
  // case's output.
  MainFormT& f = MainForm();
  plat::ListBox& list = f.Add<plat::ListBox>("Probe");
  for (const Case& c : cases) {
    list.Clear();
    AddWrappedText(list, c.text, c.width);
    EXPECT_EQ(list.Items(), c.items) << c.text;
  }
}

// Only the first character decides, so "Ab中" counts as single-byte. Full-width punctuation counts
// as double-byte. An empty text is a run-time failure rather than false.
TEST_F(HelpersTest, SingleByteCharacters) {
  EXPECT_TRUE(IsSingleByteChar("A"));
  EXPECT_TRUE(IsSingleByteChar("Ab中"));
  EXPECT_FALSE(IsSingleByteChar("中"));
  EXPECT_FALSE(IsSingleByteChar("，"));
  EXPECT_THROW(IsSingleByteChar(""), plat::RuntimeFailure);
}

// Padding counts characters, not bytes: "中文" is two characters, so width 3 adds one space. A width
// at or below the length, including zero or a negative one, returns the text unchanged.
TEST_F(HelpersTest, PadLeftCountsCharacters) {
  struct Case {
    std::string text;
    Integer width;
    std::string padded;
  };
  const Case cases[] = {
      {"42", 5, "   42"}, {"42", 2, "42"}, {"42", 1, "42"},      {"42", 0, "42"},
      {"42", -3, "42"},   {"", 3, "   "},  {"中文", 3, " 中文"}, {"-1.5", 9, "     -1.5"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PadLeft(c.text, c.width), c.padded) << c.text << " in " << c.width;
}

// All eleven buttons are shown first: two declaration, three wind and six option buttons. That way
// the test proves HideActionButtons hides each one. Of these, only the option buttons are also
// disabled.
TEST_F(HelpersTest, HideActionButtonsHidesThemAndDisablesTheOptionButtons) {
  MainFormT& f = MainForm();
  std::vector<plat::Image*> all;
  for (int i = 0; i <= 1; ++i)
    all.push_back(&f.imgKoupai(i));
  for (int i = 0; i <= 2; ++i)
    all.push_back(&f.ImgWind(i));
  for (int i = 0; i <= 5; ++i)
    all.push_back(&f.Chi(i));
  for (plat::Image* image : all)
    image->SetVisible(true);

  HideActionButtons();

  for (plat::Image* image : all)
    EXPECT_FALSE(image->Visible()) << image->Name() << image->Index();
  for (int i = 0; i <= 5; ++i)
    EXPECT_FALSE(f.Chi(i).Enabled()) << i;
  EXPECT_TRUE(f.imgKoupai(0).Enabled()) << "the declaration buttons are only hidden";
}

// MinWealth ignores zero and negative entries among the four g_wealth values, so {7, -1, 2, 9}
// gives 2. When none is positive it returns 0, as for {-4, -1, 0, -9}.
TEST_F(HelpersTest, MinWealthIsTheSmallestPositiveValue) {
  struct Case {
    Long w[4];
    Long min;
  };
  const Case cases[] = {
      {{0, 5, 3, 0}, 3},    {{7, -1, 2, 9}, 2}, {{0, 0, 0, 0}, 0},
      {{-4, -1, 0, -9}, 0}, {{8, 8, 8, 8}, 8},
  };
  for (const Case& c : cases) {
    // g_wealth is shared state, so every case overwrites all four entries before the call.
    for (int i = 0; i < 4; ++i)
      g_wealth(i) = c.w[i];
    EXPECT_EQ(MinWealth(), c.min);
  }
}

}  // namespace
