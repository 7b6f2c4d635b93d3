// The props plug-in's displays on the table: text widths, messages into the ticker, the
// label with its time-out, the pictures put away at a deal, the bank and the video hot spot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/chat_windows.h"
#include "platform/text.h"
#include "props/props_display.h"
#include "props/props_input.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/props_state.h"
#include "support/recording_props.h"
#include "support/table_fixture.h"

namespace {

// The label timer's handler is wired here so that advancing the platform clock runs
// TimerPropLabel_Timer as the form would.
class PropDisplays : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    MainFormT& f = MainForm();
    f.TimerPropLabel.OnTimer = TimerPropLabel_Timer;
  }
  static MainFormT& F() { return MainForm(); }
  // Both ticker lists, upper first, in one vector.
  static std::vector<std::string> Ticker() {
    std::vector<std::string> lines = F().Sysmsg(0).Items();
    const std::vector<std::string>& lower = F().Sysmsg(1).Items();
    lines.insert(lines.end(), lower.begin(), lower.end());
    return lines;
  }
};

// Worked widths: nine Chinese characters give 18, and "金币 x2" gives 2 × 2 + 3 = 7. Both 40000 'a'
// and 20000 "金" (40000 bytes) clamp to 32767.
TEST_F(PropDisplays, TheDisplayWidthCountsTwoForADoubleByteCharacter) {
  struct Case {
    std::string text;
    Integer width;
  };
  const Case cases[] = {
      {"请选择一个宝箱打开", 18},
      {"abc", 3},
      {"", 0},
      {"金币 x2", 7},
      {"😀", 1},  // no character of the code page: one '?'
      {std::string(40000, 'a'), 32767},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    EXPECT_EQ(TextDisplayWidth(c.text), c.width);
  }
  std::string chinese;
  for (int i = 0; i < 20000; ++i)
    chinese += "金";
  EXPECT_EQ(TextDisplayWidth(chinese), 32767) << "stops at the largest 16-bit number";
}

// 60 characters alternate between 道 and x, 30 of each, for 90 display bytes. The first chat piece,
// characters 0–28, holds 15 道 and 14 x, exactly 44. The second reaches 45 only at character 58,
// which leaves character 59 for the third piece. Each piece starts with a space.
TEST_F(PropDisplays, AMessageGoesWholeToTheChatLogAndItsFirstFortyFiveCharactersToTheTicker) {
  std::string text;
  for (int i = 0; i < 60; ++i)
    text += i % 2 == 0 ? "道" : "x";
  std::string passed = text;
  ShowPropMessage(passed);
  EXPECT_EQ(plat::CharCount(passed), 45u) << "the caller's text is shortened";
  EXPECT_EQ(passed, plat::CharSub(text, 0, 45));
  EXPECT_EQ(Ticker(), std::vector<std::string>{passed});
  // 90 display bytes in pieces that stop at the first character reaching 44.
  const std::vector<std::string> log = plat::TheForm<Talk>().Text1.Items();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], " " + plat::CharSub(text, 0, 29));
  EXPECT_EQ(log[1], " " + plat::CharSub(text, 29, 30));
  EXPECT_EQ(log[2], " " + plat::CharSub(text, 59, 1));

  // After three messages the ticker holds only the last two.
  for (std::string m : {std::string("第二"), std::string("第三")})
    ShowPropMessage(m);
  EXPECT_EQ(Ticker(), (std::vector<std::string>{"第二", "第三"})) << "the first is gone";
}

// The rectangle (width, height, left, top) and style (interval, ticks, size, colour,
// alignment) of a label, and what the label is after 2 s.
TEST_F(PropDisplays, ALabelShowsWhereAndHowItsStyleSaysAndHidesAfterItsTicks) {
  struct Case {
    const char* name;
    std::vector<Long> rect, style;
    bool shown;       // right after
    bool shownLater;  // 2 s later
    int interval;     // of TimerPropLabel while it runs; 0: not running
    Integer ticks;    // g_propLabelTicks
  };
  // Interval 0 or ticks 0 shows the label with no timer, so it stays. A negative width or height
  // shows nothing. 100 ms × 5 hides it after 500 ms. The interval clamps to 65535 and the ticks to
  // 32767, both far longer than the 2 s checked.
  const Case cases[] = {
      {"no interval", {200, 40, 300, 260}, {0, 5, 14, 0xFF, 1}, true, true, 0, 0},
      {"no ticks", {200, 40, 300, 260}, {100, 0, 14, 0xFF, 1}, true, true, 0, 0},
      {"half a second", {200, 40, 300, 260}, {100, 5, 14, 0xFF, 1}, true, false, 100, 5},
      {"a negative width", {-1, 40, 300, 260}, {100, 5, 14, 0xFF, 1}, false, false, 0, 0},
      {"a negative height", {200, -40, 300, 260}, {100, 5, 14, 0xFF, 1}, false, false, 0, 0},
      {"a long interval", {200, 40, 300, 260}, {1000000, 1, 14, 0xFF, 1}, true, true, 65535, 1},
      {"many ticks", {200, 40, 300, 260}, {1, 1000000, 14, 0xFF, 1}, true, true, 1, 32767},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::Label& label = F().LbProp;
    label.SetVisible(false);
    label.SetCaption("");
    // Zeroed so that the tick count read below comes only from this case's label.
    g_propLabelTicks = 0;
    ShowPropLabel("道具标签", c.rect, c.style);
    EXPECT_EQ(label.Visible(), c.shown);
    if (c.shown) {
      EXPECT_EQ(label.Caption(), "道具标签");
      EXPECT_EQ(label.Left(), 300);
      EXPECT_EQ(label.Top(), 260);
      EXPECT_EQ(label.Width(), 200);
      EXPECT_EQ(label.Height(), 40);
      EXPECT_EQ(label.GetFont().size, 14);
      EXPECT_EQ(label.ForeColor(), 0xFFu);
      EXPECT_EQ(label.Alignment(), 1);
    }
    EXPECT_EQ(F().TimerPropLabel.Enabled(), c.interval != 0);
    if (c.interval != 0) {
      EXPECT_EQ(F().TimerPropLabel.Interval(), c.interval);
    }
    EXPECT_EQ(g_propLabelTicks, c.ticks);
    P().Advance(2000);
    EXPECT_EQ(label.Visible(), c.shownLater);
    if (c.shown && !c.shownLater) {
      EXPECT_EQ(label.Caption(), "");
    }
    // Stops the timer and clears the flag so a leftover time-out cannot hide the next case's
    // label.
    F().TimerPropLabel.SetEnabled(false);
    g_bPropLabel = 0;
  }
}

// Font sizes 0 and 100000 and alignment 7 are out of the label's range, so its own 12 and 2 stay.
TEST_F(PropDisplays, AStyleTheLabelCannotTakeLeavesItsOwn) {
  plat::Label& label = F().LbProp;
  label.SetFontSize(12);
  label.SetAlignment(2);
  ShowPropLabel("x", {100, 30, 10, 10}, {0, 0, 0, -1, 7});
  EXPECT_EQ(label.GetFont().size, 12);
  EXPECT_EQ(label.Alignment(), 2);
  EXPECT_EQ(label.ForeColor(), 0xFFFFFFu) << "the colour's low 24 bits";
  ShowPropLabel("x", {100, 30, 10, 10}, {0, 0, 100000, 0, 0});
  EXPECT_EQ(label.GetFont().size, 12);
}

// A label without a time-out, shown 200 ms into the first one's 500 ms, stops the old count. A
// label with its own time-out restarts the count: 300 ms after the fourth it is still shown, and
// 600 ms after it is gone.
TEST_F(PropDisplays, OnlyTheLastLabelsTimeOutCounts) {
  plat::Label& label = F().LbProp;
  ShowPropLabel("第一", {100, 30, 10, 10}, {100, 5, 12, 0, 0});
  P().Advance(200);
  ShowPropLabel("第二", {100, 30, 10, 10}, {0, 0, 12, 0, 0});
  P().Advance(2000);
  EXPECT_TRUE(label.Visible()) << "the first label's time-out must not hide the second";
  EXPECT_EQ(label.Caption(), "第二");

  ShowPropLabel("第三", {100, 30, 10, 10}, {100, 5, 12, 0, 0});
  P().Advance(200);
  ShowPropLabel("第四", {100, 30, 10, 10}, {100, 5, 12, 0, 0});
  P().Advance(300);
  EXPECT_TRUE(label.Visible()) << "the count starts again";
  P().Advance(300);
  EXPECT_FALSE(label.Visible());
}

// With g_bPropLabel cleared mid-count, the next tick stops the timer without hiding the label or
// touching the caption another display set.
TEST_F(PropDisplays, ATimeOutTakenOverByTheChestDrawLeavesTheLabelAlone) {
  plat::Label& label = F().LbProp;
  ShowPropLabel("道具", {100, 30, 10, 10}, {100, 5, 12, 0, 0});
  P().Advance(200);
  g_bPropLabel = 0;
  label.SetCaption("请选择一个宝箱打开");
  P().Advance(1000);
  EXPECT_FALSE(F().TimerPropLabel.Enabled());
  EXPECT_TRUE(label.Visible());
  EXPECT_EQ(label.Caption(), "请选择一个宝箱打开");
}

// Pictures 1–14 are loaded next to 0. One HidePropImages hides and disables all 15, clears the
// label, the texts, the prizes and the lines, and sends InitShowNext -1. A second call in the same
// hand changes nothing.
TEST_F(PropDisplays, TheDealPutsTheLastHandsPropPicturesAwayOnce) {
  RecordingPropsComponent& props = InstallRecordingProps(2);
  MainFormT& f = F();
  for (int i = 1; i <= 14; ++i)
    f.ImgProp.Load(i);
  f.ImgProp(0).SetEnabled(true);
  f.ImgProp(7).SetVisible(true);
  f.LbProp.SetCaption("宝箱");
  f.LbProp.SetVisible(true);
  g_propScoreText(1) = "a|b";
  g_propPrize(1) = 5;
  g_propLines = {"a", "b"};
  HidePropImages();
  for (int i = 0; i <= 14; ++i) {
    EXPECT_FALSE(f.ImgProp(i).Visible()) << i;
    EXPECT_FALSE(f.ImgProp(i).Enabled()) << i;
  }
  EXPECT_FALSE(f.LbProp.Visible());
  EXPECT_EQ(f.LbProp.Caption(), "");
  EXPECT_EQ(g_propScoreText(1), "");
  EXPECT_EQ(g_propPrize(1), 0);
  EXPECT_TRUE(g_propLines.empty());
  f.ImgProp(7).SetVisible(true);
  HidePropImages();
  EXPECT_TRUE(f.ImgProp(7).Visible()) << "once per hand";
  EXPECT_EQ(props.calls, std::vector<std::string>{"InitShowNext -1"});
}

// States −1 and 0 send nothing; states 1 and 2 send exactly one setbankstate 0.
TEST_F(PropDisplays, TheBankOpensThePropStoreOnlyWhileTheComponentIsActive) {
  for (Integer state : {-1, 0, 1, 2}) {
    SCOPED_TRACE(state);
    RecordingPropsComponent& props = InstallRecordingProps(state);
    Bank_Click();
    EXPECT_EQ(props.calls.size(), state > 0 ? 1u : 0u);
    if (state > 0) {
      EXPECT_EQ(props.calls[0], "setbankstate 0");
    }
  }
}

// On the 72 × 72 spot a point on any edge, 0 or 72, does not count, while 71.4 does. After one
// showing, further moves send nothing until the hover flag is reset, and with state 0 nothing is
// sent even then.
TEST_F(PropDisplays, TheHotSpotShowsTheVideoOnceWhileThePointerStaysInside) {
  RecordingPropsComponent& props = InstallRecordingProps(1);
  props.videoResult = true;
  plat::Image& spot = F().Proponeself;
  spot.Move(100, 680, 72, 72);
  struct Case {
    Single x, y;
    bool shows;
  };
  const Case cases[] = {
      {0, 10, false}, {10, 0, false}, {72, 10, false}, {10, 72, false}, {71.4f, 71.4f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y));
    props.calls.clear();
    g_bVideoHover = 0;
    g_videoShown = 0;
    Proponeself_MouseMove(0, 0, c.x, c.y);
    EXPECT_EQ(props.calls.size(), c.shows ? 1u : 0u);
    EXPECT_EQ(g_videoShown, c.shows ? 1 : 0);
  }
  props.calls.clear();
  Proponeself_MouseMove(0, 0, 10, 10);
  EXPECT_TRUE(props.calls.empty()) << "latched";
  Prop_GameDllState = 0;
  g_bVideoHover = 0;
  Proponeself_MouseMove(0, 0, 10, 10);
  EXPECT_TRUE(props.calls.empty()) << "closed";
}

}  // namespace
