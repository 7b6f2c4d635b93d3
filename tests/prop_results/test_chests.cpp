// The treasure-chest draw on virtual time with seeded picks: the chests and the prompt, the
// own pick by a click or by the countdown, the other seats' picks, the flights, the prize
// label frame by frame, and the result shown once at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "chat/chat_windows.h"
#include "platform/headless/headless_platform.h"
#include "prop_results/prop_results.h"
#include "props/props_display.h"
#include "results/result_forms.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/props_state.h"
#include "support/recording_props.h"
#include "support/startup_fixture.h"
#include "support/temp_dir.h"

namespace {

// Tops of the three chest rows: chests 0 to 4 at 320, 5 to 9 at 160, 10 to 14 at 480.
constexpr Long kTops[3] = {320, 160, 480};
// Per seat, the left and top where a picked chest flies home.
constexpr Long kHomes[4][2] = {{100, 684}, {82, 20}, {425, 20}, {768, 20}};

class Chests : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    // Data goes to a fresh temporary directory, so the results stay within this test.
    P().environment["TARMJ_DATA_DIR"] = data_.Path();
    StartLoggedIn();
    props = &InstallRecordingProps(2);
    Geometry();
    // A drawn hand: the settlement is the result that follows.
    g_bPropSettle = TRUE16;
    // A fixed seed makes the other seats' picks and the countdown's pick repeat from run to run.
    P().SeedRandom(7);
  }
  // The sample plug-in's chests at full size, every chest picture loaded.
  static void Geometry() {
    for (Integer k = 0; k <= 14; ++k) {
      // Chest k sits at 288 + 96 * (k % 5) in row k / 5. Chest 3 lands at (576, 320), as the
      // own-pick test checks, and chest 7 at (480, 160).
      g_baoPos(k, 0) = 288 + 96 * (k % 5);
      g_baoPos(k, 1) = kTops[k / 5];
    }
    g_baoPosCount = 15;
    // A picked chest flies to this centre, less half its 64 size: (480, 352).
    g_baoCentre(0) = 512;
    g_baoCentre(1) = 384;
    g_baoLabelPos(0) = 512;
    g_baoLabelPos(1) = 240;
    // Entry 0 is the label frame interval in ms, matching the 50 ms ticks; entry 1 is the frame
    // count. The bad-data cases zero each one.
    g_baoAnim(0) = 50;
    g_baoAnim(1) = 20;
    for (Integer s = 0; s <= 3; ++s) {
      g_baoSeatPos(s, 0) = kHomes[s][0];
      g_baoSeatPos(s, 1) = kHomes[s][1];
    }
    g_baoPic = std::make_shared<plat::PictureData>(64, 64, "chest");
    g_baoOpenPic = std::make_shared<plat::PictureData>(64, 64, "chest-open");
    for (Integer i = 0; i <= 1; ++i)
      g_baoPicSize(i) = g_baoOpenPicSize(i) = 64;
    // Controls 1 to 14 are loaded only when missing, so calling Geometry again after a case that
    // unloads one restores it.
    for (int i = 1; i <= 14; ++i) {
      if (!F().ImgProp.Exists(i)) F().ImgProp.Load(i);
    }
  }

  static MainFormT& F() { return MainForm(); }
  static plat::Image& Chest(int k) { return F().ImgProp(k); }
  static int Results() { return plat::TheForm<Hero>().Num.ListCount(); }
  static std::vector<std::string> Log() { return plat::TheForm<Talk>().Text1.Items(); }
  // Counts the recorded plug-in calls equal to the whole line, arguments included.
  long Count(const std::string& call) const {
    return std::count(props->calls.begin(), props->calls.end(), call);
  }
  // The component's score data comes in on the next tick: per seat the prize, its caption
  // and its prize lines.
  void Draw(std::array<Double, 4> prizes, std::array<const char*, 4> captions,
            std::array<const char*, 4> lines = {"", "", "", ""}) {
    for (Integer s = 0; s <= 3; ++s) {
      props->prize(s) = prizes[static_cast<std::size_t>(s)];
      props->baoInfo(0, s) = captions[static_cast<std::size_t>(s)];
      props->baoInfo(1, s) = lines[static_cast<std::size_t>(s)];
    }
    // Both pending flags and the result 1 let the next tick take the score data, and Advance(50)
    // runs that tick.
    props->scoreInfoResult = 1;
    g_bScorePending = TRUE16;
    g_bPropScore = TRUE16;
    P().Advance(50);
  }
  // Clicks a chest picture where it stands, as the pointer does.
  void ClickChest(int k) { P().ClickControl(Chest(k)); }
  bool Shown(int k) const { return Chest(k).Visible(); }

  // The pointer refers to the component InstallRecordingProps returned; the fixture only reads and
  // clears its records.
  RecordingPropsComponent* props = nullptr;
  TempDir data_{"tarmj-chests"};
};

TEST(ChestPick, TheMiddleChestsComeTwiceAsOftenAsTheOuterOnes) {
  struct Case {
    double random;
    Integer chest;
  };
  // Times 4, to the nearest, halves to the even chest.
  const Case cases[] = {{0.0, 0},   {0.125, 0},   {0.12501, 1}, {0.37499, 1}, {0.375, 2},
                        {0.625, 2}, {0.62501, 3}, {0.87499, 3}, {0.875, 4},   {0.99999, 4}};
  // 0.625 times 4 is 2.5, which goes to 2, and 0.875 is 3.5, which goes to 4. The end chests each
  // cover half the width of a middle one.
  for (const Case& c : cases)
    EXPECT_EQ(PickChest(c.random), c.chest) << c.random;

  // 16000 draws seeded with 11 must each come within 0.015 of the shares 1/8, 1/4, 1/4, 1/4, 1/8.
  plat::HeadlessPlatform p;
  p.SeedRandom(11);
  std::array<int, 5> counts{};
  constexpr int kDraws = 16000;
  for (int i = 0; i < kDraws; ++i)
    ++counts[static_cast<std::size_t>(PickChest(p.Random()))];
  const double expected[5] = {1.0 / 8, 1.0 / 4, 1.0 / 4, 1.0 / 4, 1.0 / 8};
  for (std::size_t k = 0; k < 5; ++k)
    EXPECT_NEAR(counts[k] / static_cast<double>(kDraws), expected[k], 0.015) << k;
}

TEST_F(Chests, NoSeatWithChestTextsShowsTheResultAtOnce) {
  // No seat has a chest caption, so no chest is shown, the result comes on the same tick and the
  // countdown stays at 0.
  Draw({40, 0, 0, 0}, {"", "", "", ""});
  for (int k = 0; k <= 14; ++k)
    EXPECT_FALSE(Shown(k)) << k;
  EXPECT_EQ(Results(), 1);
  EXPECT_EQ(Count("InitShowNext 0"), 1);
  EXPECT_EQ(g_bBaoCountdown, 0);
}

TEST_F(Chests, TheOwnSeatPicksFromItsFiveAndOnlyItsPickIsAnimated) {
  Draw({30, 0, 12, 0}, {"我的宝箱", "", "对家宝箱", ""});
  for (int k = 0; k <= 14; ++k) {
    // Only the own five chests, 0 to 4, are shown and clickable, though seat 2 has a caption and a
    // prize.
    EXPECT_EQ(Shown(k), k < 5) << k;
    EXPECT_EQ(Chest(k).Enabled(), k < 5) << k;
  }
  EXPECT_EQ(Chest(3).Left(), 576);
  EXPECT_EQ(Chest(3).Top(), 320);
  EXPECT_EQ(Chest(3).GetPicture(), g_baoPic);
  const plat::Label& label = F().LbProp;
  EXPECT_EQ(label.Caption(), "请选择一个宝箱打开\r\n5");
  EXPECT_EQ(label.ForeColor(), 0xFFu);
  // The prompt's width is 18 units of 14, and its left is 512 - 126 = 386, centred on the label x.
  // The waiting prompt uses 22 units.
  EXPECT_EQ(label.Width(), 18 * 14);
  EXPECT_EQ(label.Left(), 512 - 18 * 7);
  EXPECT_EQ(label.Top(), 240);
  EXPECT_EQ(label.Height(), 50);

  P().Advance(1000);
  ClickChest(3);
  // The click records only the own pick; the other seats stay at -1.
  EXPECT_EQ(Prop_BaoChs(0), 3);
  EXPECT_EQ((std::array{Prop_BaoChs(1), Prop_BaoChs(2), Prop_BaoChs(3)}),
            (std::array<Integer, 3>{-1, -1, -1}));
  for (int k = 0; k <= 4; ++k)
    EXPECT_FALSE(Shown(k)) << k;
  // The picked chest flies to the centre less half its 64 size: 480, 352. The component hears
  // ShowGif 1 -1 once.
  EXPECT_EQ(Chest(3).Left(), 512 - 32) << "flown to the middle";
  EXPECT_EQ(Chest(3).Top(), 384 - 32);
  EXPECT_EQ(Count("ShowGif 1 -1"), 1);

  // The chest comes home opened, the result follows once, and ShowGif 1 0 follows once. Three more
  // seconds must add no second result, and the label is put away.
  ASSERT_TRUE(P().AdvanceUntil([] { return Results() == 1; }, 5000));
  EXPECT_TRUE(Shown(3)) << "home, opened";
  EXPECT_EQ(Chest(3).GetPicture(), g_baoOpenPic);
  EXPECT_EQ(Chest(3).Left(), kHomes[0][0]);
  EXPECT_EQ(Chest(3).Top(), kHomes[0][1]);
  EXPECT_EQ(Count("ShowGif 1 0"), 1);
  P().Advance(3000);
  EXPECT_EQ(Results(), 1);
  EXPECT_EQ(Count("InitShowNext 0"), 1);
  EXPECT_FALSE(F().LbProp.Visible());
  EXPECT_FALSE(P().ended);
}

TEST_F(Chests, WithoutAClickTheCountdownOpensAChestAtFiveSeconds) {
  Draw({30, 0, 0, 0}, {"我的宝箱", "", "", ""});
  for (int s : {4, 3, 2, 1}) {
    P().Advance(1000);
    // One second per tick counts the prompt down from 5. At the fifth second the countdown picks
    // one of chests 0 to 4 and sets the chosen flag.
    EXPECT_EQ(F().LbProp.Caption(), "请选择一个宝箱打开\r\n" + std::to_string(s));
    EXPECT_EQ(Prop_BaoChs(0), -1);
  }
  P().Advance(1000);
  EXPECT_GE(Prop_BaoChs(0), 0);
  EXPECT_LE(Prop_BaoChs(0), 4);
  EXPECT_NE(g_bBaoChosen, 0);
  EXPECT_EQ(Count("ShowGif 1 -1"), 1);
}

TEST_F(Chests, OnlyOtherSeatsPicksOpenByThemselvesAfterThreeSeconds) {
  Draw({0, 20, 0, 15}, {"", "左家", "", "右家"}, {"", "", "", "右家的道具|再来一次"});
  for (int k = 0; k <= 14; ++k) {
    // Seat 1 picks from chests 0 to 4 and seat 3 from 5 to 9. All ten are shown, none clickable,
    // and the own and opposite seats stay at -1.
    EXPECT_EQ(Shown(k), k < 10) << k;
    EXPECT_FALSE(Chest(k).Enabled()) << k;
  }
  EXPECT_GE(Prop_BaoChs(1), 0);
  EXPECT_LE(Prop_BaoChs(1), 4);
  EXPECT_GE(Prop_BaoChs(3), 5);
  EXPECT_LE(Prop_BaoChs(3), 9);
  EXPECT_EQ(Prop_BaoChs(0), -1);
  EXPECT_EQ(Prop_BaoChs(2), -1);
  EXPECT_EQ(F().LbProp.Caption(), "请等待其他玩家打开宝箱\r\n5");
  EXPECT_EQ(F().LbProp.Width(), 22 * 14);
  const Integer left = Prop_BaoChs(1);
  const Integer right = Prop_BaoChs(3);
  for (int s : {4, 3}) {
    P().Advance(1000);
    EXPECT_EQ(F().LbProp.Caption(), "请等待玩家打开宝箱\r\n" + std::to_string(s));
  }
  // A click on another seat's pick must not open it; the countdown opens the picks after the third
  // second.
  ClickChest(left);
  EXPECT_EQ(Count("ShowGif 1 -1"), 0) << "not the player's to click";
  P().Advance(1000);
  EXPECT_EQ(Count("ShowGif 1 -1"), 1) << "opened at 3 s with 2 left";
  ASSERT_TRUE(P().AdvanceUntil([] { return Results() == 1; }, 5000));
  EXPECT_EQ(Chest(left).Left(), kHomes[1][0]);
  EXPECT_EQ(Chest(right).Left(), kHomes[3][0]);
  EXPECT_EQ(Chest(right).Top(), kHomes[3][1]);
  // After the flights only the two picked chests stay shown, each at its seat's home.
  for (int k = 0; k <= 9; ++k)
    EXPECT_EQ(Shown(k), k == left || k == right) << k;
}

TEST_F(Chests, OneChestOpensPerDraw) {
  struct Case {
    const char* name;
    const char* caption;  // the own seat's
    Double prize;
  };
  // With only a caption the countdown opens the other seats' picks at 3 s while the own
  // chests stay shown: a click then must not open one of them.
  for (const Case& c : {Case{"a second click", "宝箱", 30}, Case{"only a caption", "宝箱", 0}}) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so results are counted from the round's start and the plug-in
    // calls are cleared.
    const int before = Results();
    props->calls.clear();
    Draw({c.prize, 0, 0, 0}, {c.caption, "", "", ""});
    if (c.prize > 0) {
      ClickChest(1);
    } else {
      P().Advance(3000);
    }
    ClickChest(2);
    ClickChest(4);
    // Whatever the clicks, one opening call and one end call per draw, and one result added.
    EXPECT_EQ(Count("ShowGif 1 -1"), 1);
    ASSERT_TRUE(P().AdvanceUntil([&] { return Results() == before + 1; }, 6000));
    P().Advance(3000);
    EXPECT_EQ(Results(), before + 1);
    EXPECT_EQ(Count("ShowGif 1 0"), 1);
  }
}

TEST_F(Chests, AClickDuringTheCountdownsOwnFlightOpensNothingMore) {
  Draw({30, 0, 0, 0}, {"宝箱", "", "", ""});
  P().Advance(4950);
  // The countdown's pick flies inside the next tick; a click the window raised before the
  // chests were put away reaches the handler during the flight's first wait.
  bool clicked = false;
  P().Loop().Post(P().Now() + 80, [&] {
    clicked = true;
    // The click hits whichever of chests 1 and 2 the countdown did not pick, so it would be a
    // second opening.
    ImgProp_Click(Prop_BaoChs(0) == 1 ? 2 : 1);
  });
  ASSERT_TRUE(P().AdvanceUntil([] { return Results() == 1; }, 6000));
  EXPECT_TRUE(clicked);
  EXPECT_EQ(Count("ShowGif 1 -1"), 1);
  P().Advance(3000);
  EXPECT_EQ(Results(), 1);
}

TEST_F(Chests, AFlightTakesFiveStepsWithEventsDeliveredBetween) {
  plat::Image& chest = Chest(0);
  chest.Move(0, 0, 64, 64);
  g_bBaoPhase = TRUE16;
  std::vector<std::pair<plat::Ms, double>> steps;
  plat::Timer& probe = F().TimerKeepAlive;
  int ticks = 0;
  probe.OnTimer = [&] { ++ticks; };
  probe.SetInterval(20);
  probe.SetEnabled(true);
  const plat::Ms start = P().Now();
  // A 100-by-50 flight goes in five steps with a 37 ms wait after each, 185 ms in all. The 20 ms
  // probe must tick at least 8 times in those waits.
  EXPECT_TRUE(MoveStepwise(0, 0, 100, 50, chest));
  EXPECT_EQ(P().Now() - start, 5 * 37);
  EXPECT_EQ(chest.Left(), 100);
  EXPECT_EQ(chest.Top(), 50);
  EXPECT_GE(ticks, 8) << "timers run inside the flight";
  probe.SetEnabled(false);

  // The draw ends inside a wait: the flight stops there.
  P().Loop().Post(P().Now() + 50, [] { g_bBaoPhase = 0; });
  // The phase ends at 50 ms, during the second wait, after two steps of 20 from 100: the chest
  // stops at 60 and MoveStepwise returns false.
  EXPECT_FALSE(MoveStepwise(100, 50, 0, 0, chest));
  EXPECT_EQ(chest.Left(), 60) << "two steps of 20";
}

TEST_F(Chests, TheComponentClosedDuringAFlightEndsTheDraw) {
  Draw({30, 0, 0, 0}, {"宝箱", "", "", ""});
  // The plug-in is closed 60 ms into the flight of chest 4. Control 4 must be unloaded, the
  // animation flag cleared, and no result shown, without ending the program.
  P().Loop().Post(P().Now() + 60, [] { ExitGameDll(0); });
  ClickChest(4);
  EXPECT_FALSE(F().ImgProp.Exists(4)) << "unloaded by the close";
  EXPECT_EQ(g_bBaoAnim, 0);
  P().Advance(5000);
  EXPECT_EQ(Results(), 0);
  EXPECT_FALSE(P().ended);
}

// The prize label: its size from the widest caption and number, then the count frame by frame
// and the prizes and prize lines at the last frame.
TEST_F(Chests, ThePrizesCountUpInTheLabelAndStandInTheTickerAtTheEnd) {
  g_baoAnim(1) = 4;
  Draw({400, 0, 0, 25}, {"我的奖励", "", "", "右家"}, {"", "", "右家的奖品|一张卡", ""});
  const plat::Label& label = F().LbProp;
  ClickChest(0);
  // Names 8 wide, numbers 3 wide; lines: 2 + 2 for the prizes, 2 prize lines.
  EXPECT_EQ(label.Width(), (8 + 3 + 4) * 14);
  EXPECT_EQ(label.Height(), 6 * 30);
  EXPECT_EQ(label.Left(), 512 - (8 + 3 + 4) * 7);
  EXPECT_EQ(label.ForeColor(), 0xFFFFu);
  EXPECT_EQ(label.Caption(), "");
  const std::vector<std::string> frames = {
      "我的奖励  0金币\r\n右家  0金币",
      "我的奖励100金币\r\n右家  6金币",
      "我的奖励200金币\r\n右家 12金币",
  };
  for (const std::string& frame : frames) {
    // Each 50 ms frame adds a quarter of each prize: 400 reads 0, 100, 200 and 25 reads 0, 6, 12,
    // padded to three places.
    P().Advance(50);
    EXPECT_EQ(label.Caption(), frame);
  }
  // The last frame is followed by the flights home and the result in the same tick: the
  // ticker is looked at as the component hears that the prizes are shown.
  std::vector<std::string> ticker;
  props->onCall = [&](const std::string& line) {
    if (line == "ShowGif 1 0") ticker = F().Sysmsg(1).Items();
  };
  // The fourth frame shows the full prizes, with seat 3's prize lines set under the own line
  // before its prize.
  P().Advance(50);
  const std::string last = "我的奖励400金币\r\n右家的奖品\r\n一张卡\r\n右家 25金币";
  EXPECT_EQ(label.Caption(), last);
  EXPECT_EQ(ticker, std::vector<std::string>{last}) << "whole, to the ticker";
  EXPECT_EQ(Log(),
            (std::vector<std::string>{" 我的奖励400金币", " 右家的奖品", " 一张卡", " 右家 25"}))
      << "only the first prize logged keeps its 金币";
}

TEST_F(Chests, ALabelTimeOutEndingDuringTheAnimationLeavesTheResult) {
  Draw({30, 0, 0, 0}, {"宝箱", "", "", ""});
  ClickChest(2);
  // A prop label is shown during the flight. Its time-out ends after 300 ms while the chest
  // animation goes on, and the result must still come once.
  ShowPropLabel("道具", {100, 30, 10, 10}, {50, 3, 12, 0, 0});
  P().Advance(300);
  EXPECT_EQ(g_bPropLabel, 0) << "the label's time-out has ended";
  EXPECT_NE(g_bBaoAnim, 0) << "the animation goes on";
  ASSERT_TRUE(P().AdvanceUntil([] { return Results() == 1; }, 6000));
  P().Advance(3000);
  EXPECT_EQ(Results(), 1);
  EXPECT_EQ(Count("ShowGif 1 0"), 1);
}

TEST_F(Chests, BadChestDataStillEndsWithTheResult) {
  struct Case {
    const char* name;
    std::function<void()> set;
    Double prize;
    const char* lines;
  };
  // 3000 bytes wrap at 44 into 68 full lines and one of 8, the 69 log lines checked below.
  const std::string longLine(3000, 'x');
  const Case cases[] = {
      {"no frames", [] { g_baoAnim(1) = 0; }, 30, ""},
      {"no interval", [] { g_baoAnim(0) = 0; }, 30, ""},
      {"a prize that is no number", [] {}, std::numeric_limits<double>::quiet_NaN(), ""},
      {"a prize past 32 bits", [] {}, 1e12, ""},
      {"a long prize line", [] {}, 0, longLine.c_str()},
      {"a negative chest size", [] { g_baoPicSize(0) = -64; }, 30, ""},
      {"fewer positions", [] { F().ImgProp.Unload(3); }, 30, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = Results();
    plat::TheForm<Talk>().Text1.Clear();
    // c.set() breaks one value before the draw. The call to Geometry at the end of the round
    // restores the chest data for the next case.
    c.set();
    std::vector<std::string> ticker;
    props->onCall = [&](const std::string& line) {
      if (line == "ShowGif 1 0") ticker = F().Sysmsg(1).Items();
    };
    Draw({c.prize, 0, 0, 0}, {"宝箱", "", "", ""}, {c.lines, "", "", ""});
    ASSERT_TRUE(P().AdvanceUntil([&] { return Results() == before + 1; }, 10000));
    EXPECT_FALSE(P().ended);
    if (c.prize != 30) {
      // NaN fails the self-comparison and 1e12 passes the 1e10 bound, so both must be stored as 0.
      // The long-line case's prize 0 must come through unchanged.
      EXPECT_EQ(g_propPrize(0), c.prize == c.prize && c.prize < 1e10 ? c.prize : 0);
    }
    if (c.lines[0] != '\0') {
      EXPECT_EQ(ticker, std::vector<std::string>{longLine});
      const std::vector<std::string> log = Log();
      ASSERT_EQ(log.size(), 69u) << "wrapped at 44 bytes into the chat log";
      EXPECT_EQ(log.back(), " " + std::string(8, 'x'));
    }
    P().Advance(3000);
    EXPECT_EQ(Results(), before + 1);
    Geometry();
    props->calls.clear();
  }
}

}  // namespace
