// The settlement of a drawn hand while the props component is active: the component's lines
// and prizes in the score sheet's windows, the hand saved, and the table left waiting for the
// next hand.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text.h"
#include "prop_results/prop_results.h"
#include "results/hand_records.h"
#include "results/sheet_fixture.h"
#include "state/link_state.h"
#include "state/props_state.h"
#include "support/recording_props.h"

namespace {

// Each test starts from four seats that each show and hold 1000 coins and have seat scores 0, 100,
// 200 and 300 (100 × s). A score that is left alone therefore reads back as its seat's own 100 ×
// s, and a booked prize shows as a change from 1000.
class Settlement : public SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    for (Integer s = 0; s <= 3; ++s) {
      MainForm().Cash(s).SetCaption("1000金币");
      Detail(s).ucoin = 1000;
      g_seatScore(s) = 100 * s;
    }
    g_juNum = 4;
    g_resultPhase = 1;
  }
  // Reads the hand record in binary mode, so newlines are not translated, and converts its GBK
  // bytes to UTF-8 so that the UTF-8 literals in the tests can be searched for in it.
  static std::string RecordFile() {
    std::ifstream in(HandRecordFile(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string bytes = text.str();
    return plat::GbkToUtf8(plat::Bytes(bytes.begin(), bytes.end()));
  }
};

// With no component texts, every seat gets the draw line in window s and a zero final score in
// window s + 4. Cash, coins, grade and the running sums stay as SetUp left them, and only the
// per-case flags differ.
TEST_F(Settlement, WithoutTextsEverySeatIsADrawAndNothingIsBooked) {
  struct Case {
    const char* name;
    Integer watch, exitPending;
    Integer countDown;  // 0: no countdown
    Integer phase;
    Integer state;  // the component's afterwards
  };
  // Only the exit-pending case ends with phase 0 and component state 0. That case keeps the 15 s
  // countdown, while watching has none.
  const Case cases[] = {
      {"playing", 0, 0, 15, 2, 1},
      {"watching", -1, 0, 0, 2, 1},
      {"the plug-in closes after the settlement", 0, -1, 15, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both forgetting and deleting the record file mean the final search finds only this case's
    // settlement, not one left from an earlier case.
    ForgetHandRecordFile();
    std::remove(HandRecordFile().c_str());
    // Windows 0–3 hold the seat lines and windows 4–7 hold the final scores. All eight are cleared
    // so that each case's exact line lists can be compared.
    for (Integer s = 0; s <= 7; ++s)
      S().State(s).Clear();
    S().Hide();
    RecordingPropsComponent& props = InstallRecordingProps(1);
    g_bWatch = c.watch;
    g_bHosted = TRUE16;  // the settlement's countdown is 15 s all the same
    g_bPropExitPending = c.exitPending;
    g_bReadyCount = false;
    g_countDown = 0;
    g_bPlaying = -1;
    g_bDeskInit = -1;
    // Pressed beforehand so the check below shows that the settlement releases the next-hand
    // button.
    g_anNiuDown(kNextHandButton) = true;
    ShowPropSettlement();
    for (Integer s = 0; s <= 3; ++s) {
      EXPECT_EQ(Lines(s), std::vector<std::string>{"      黄  庄"});
      EXPECT_EQ(Lines(s + 4), std::vector<std::string>{"最终分：0金币"});
      EXPECT_EQ(MainForm().Cash(s).Caption(), "1000金币");
      EXPECT_EQ(Detail(s).ucoin, 1000);
      EXPECT_EQ(H().Grade(s).Items().back(), "        0金币");
      EXPECT_EQ(H().sumScore(s).Caption(), std::to_string(100 * s) + "金币");
    }
    EXPECT_EQ(H().Num.Items().back(), "           4");
    EXPECT_TRUE(S().Visible());
    EXPECT_EQ(g_bPlaying, 0);
    EXPECT_EQ(g_bDeskInit, 0);
    EXPECT_FALSE(g_anNiuDown(kNextHandButton));
    EXPECT_EQ(MainForm().Sysmsg(0).Items(),
              std::vector<std::string>{"请点击【继续】按钮继续游戏！"});
    EXPECT_EQ(MainForm().Sysmsg(1).Items(), std::vector<std::string>{"游戏将在15秒内开始"});
    EXPECT_EQ(g_bReadyCount, c.countDown != 0);
    EXPECT_EQ(g_countDown, c.countDown);
    EXPECT_EQ(g_resultPhase, c.phase);
    EXPECT_EQ(Prop_GameDllState, c.state);
    // The recording component sees a call only when the state drops to 0.
    EXPECT_EQ(props.calls.empty(), c.state != 0) << "InitExit only for the deferred close";
    EXPECT_NE(RecordFile().find("最终分：0金币"), std::string::npos);
  }
}

// Seat 0's text splits at '|' into three lines inside blank lines, and its 50 is added: cash 1000
// → 1050, seat score 0 → 50. Seat 2's −20 gives 980, and seat 3's prize is dropped for lack of
// text. Afterwards the texts, prizes and chest entries are cleared, and g_propLines holds only
// seat 2's one line.
TEST_F(Settlement, TheComponentsLinesStandBetweenTwoEmptyLinesAndItsPrizeIsBooked) {
  InstallRecordingProps(1);
  g_propScoreText(0) = "道具结算|奖励 50 金币|00FF0000";
  g_propPrize(0) = 50;
  g_propScoreText(2) = "输了";
  g_propPrize(2) = -20;
  g_propPrize(3) = 99;  // no text: no prize either
  g_baoInfo(1, 2) = "宝箱";
  ShowPropSettlement();
  EXPECT_EQ(Lines(0), (std::vector<std::string>{"      黄  庄", "", "道具结算", "奖励 50 金币",
                                                "00FF0000", ""}))
      << "no colour is read from the lines";
  EXPECT_EQ(Lines(4), std::vector<std::string>{"最终分：50金币"});
  EXPECT_EQ(MainForm().Cash(0).Caption(), "1050金币");
  EXPECT_EQ(Detail(0).ucoin, 1050);
  EXPECT_EQ(g_seatScore(0), 50);
  EXPECT_EQ(H().Grade(0).Items().back(), "       50金币");
  // Window 6 is seat 2's final score (2 + 4).
  EXPECT_EQ(Lines(6), std::vector<std::string>{"最终分：-20金币"});
  EXPECT_EQ(Detail(2).ucoin, 980);
  EXPECT_EQ(Lines(3), std::vector<std::string>{"      黄  庄"});
  EXPECT_EQ(Detail(3).ucoin, 1000);
  EXPECT_EQ(g_propPrize(0), 0);
  EXPECT_EQ(g_propScoreText(0), "");
  EXPECT_EQ(g_baoInfo(1, 2), "");
  EXPECT_EQ(g_propLines, std::vector<std::string>{"输了"});
  const std::string record = RecordFile();
  EXPECT_NE(record.find("奖励 50 金币"), std::string::npos);
  EXPECT_NE(record.find("最终分：50金币"), std::string::npos);
}

}  // namespace
