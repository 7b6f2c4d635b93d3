// The score sheet of a hand with a winner: the four lists as one grid, the hand booked into
// the player records and the table, the prop texts, the sheet saved and the table left
// waiting for the next hand.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "results/hand_records.h"
#include "results/score_sheet.h"
#include "results/sheet_fixture.h"
#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/props_state.h"
#include "state/table_state.h"
#include "support/interrupt_after.h"
#include "support/recording_props.h"

namespace {

class ScoreSheet : public SheetTest {
 protected:
  // Every seat starts with 1000 coins on the table's cash label and in its record, with a score of
  // 100. Its avatar index is s + 5, so seat 2 uses "7". Hand number 3 is what the saved record is
  // later searched for.
  void SetUp() override {
    SheetTest::SetUp();
    for (Integer s = 0; s <= 3; ++s) {
      g_juPlayer(s).name = "p" + std::to_string(s);
      g_juPlayer(s).picIndex = std::to_string(s + 5);
      MainForm().Cash(s).SetCaption("1000金币");
      Detail(s).ucoin = 1000;
      Detail(s).score = 100;
    }
    g_juNum = 3;
  }
  static MainFormT& F() { return MainForm(); }
  // Reads the whole record file as raw bytes, so searches see the exact saved text, CR and LF
  // included.
  static std::string RecordFile() {
    std::ifstream in(HandRecordFile(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Where the line stands in the list, -1 when it is not there.
  static int At(Integer list, const std::string& line) {
    // Lines(list) gives the lines of one sheet list; lists 0 to 3 are the seats' columns.
    const std::vector<std::string>& lines = Lines(list);
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == line) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(ScoreSheet, TheSheetOfAWonHandIsOneGridFromTheCoinsToTheFinalScore) {
  FillWonHand();
  // A rate of 20 produces the "抽水20%" row of the winner's column.
  g_rate = 20;
  g_rateText = "抽水" + std::string(16, '\0');  // its field's padding, as the hand's end reads it
  g_bCapped(2) = true;
  g_bCapped(1) = true;  // a loser's cap is not shown
  // A dice multiple of 2 adds "骰子加倍 ×2" to every column, yet "胡牌总分" and the final score stay 800.
  // The shown totals come from the final score and are not multiplied out.
  g_diceMultiple = 2;
  F().lblDifen.SetCaption("2");
  const Integer level[] = {0xB8, 0xDF, 0xCA, 0xD6};  // 高手
  // Rows 31 to 34 of seat 2 carry its level text, read back into the table's Level label and the
  // seat's record.
  for (Integer i = 0; i < 4; ++i)
    g_resultTab(2, 31 + i) = level[i];
  ShowScore();

  // Every column has the same 28 rows, so a given row is the same item for each seat, and blank "
  // " or "" rows hold the place of items a seat lacks. The discarder's column leaves the rate and
  // cap rows blank even though its cap flag is set.
  const std::vector<std::string> winner = {
      "初始：1000金币",
      "房间底金:  100",
      " ",
      " 混一色 100分",
      " ",
      " 底胡 40分",
      " ",
      " ",
      " ",
      " ",
      " 吃炮",
      " ",
      " 追南风 200分",
      " 明西风 200分",
      " ",
      " ",
      " 西风暗杠 40分",
      "------------------------------",
      "",
      " ",
      "====================",
      "小计:800",
      "骰子加倍 ×2",
      "胡牌总分：800金币",
      "",
      "抽水20%",
      "金币封顶",
      "最终分：800金币",
  };
  const std::vector<std::string> discarder = {
      "初始：1000金币",
      "房间底金:  100",
      " ",
      "    ",
      " ",
      " ",
      " ",
      " ",
      " ",
      " ",
      " 点炮 -50分",
      " 扣2张牌 40分",
      "",
      "",
      " ",
      " ",
      " ",
      "------------------------------",
      "",
      " ",
      "====================",
      "小计:-500",
      "骰子加倍 ×2",
      "胡牌总分：-500金币",
      "",
      " ",
      " ",
      "最终分：-500金币",
  };
  EXPECT_EQ(Lines(2), winner);
  EXPECT_EQ(Lines(1), discarder);
  // The third seat's dealer and flower items sit on the same rows the other columns fill with " ".
  EXPECT_EQ(Lines(3)[2], " 庄家");
  EXPECT_EQ(Lines(3)[6], " 毛毛1个 20分");
  for (Integer s : {0, 3})
    EXPECT_EQ(Lines(s).size(), winner.size()) << s;
  // Lists 4 to 7 each hold only the final line of seat 0 to 3 in turn: list 6 is seat 2 and list 5
  // is seat 1.
  EXPECT_EQ(Lines(6), std::vector<std::string>{"最终分：800金币"});
  EXPECT_EQ(Lines(5), std::vector<std::string>{"最终分：-500金币"});
  // Without a prop text no list is coloured.
  for (Integer s = 0; s <= 3; ++s)
    EXPECT_EQ(S().State(s).ForeColor(), 0u) << s;

  // The board gets one row per hand, with the hand number and each seat's score padded to a fixed
  // width.
  EXPECT_EQ(H().Num.Items(), std::vector<std::string>{"           3"});
  EXPECT_EQ(H().Grade(2).Items(), std::vector<std::string>{"      800金币"});
  EXPECT_EQ(H().Grade(1).Items(), std::vector<std::string>{"     -500金币"});
  EXPECT_EQ(H().sumScore(2).Caption(), "800金币");
  // The table's cash labels take the final score: 1000 + 800 = 1800 and 1000 - 500 = 500.
  EXPECT_EQ(F().Cash(2).Caption(), "1800金币");
  EXPECT_EQ(F().Cash(1).Caption(), "500金币");
  EXPECT_EQ(F().Level(2).Caption(), "高手");
  EXPECT_EQ(Detail(2).extraText, "高手");
  EXPECT_EQ(S().ID(2).Caption(), "p2");
  // Seat 2's avatar index "7" from SetUp selects g_touGif(7) for its picture on the sheet.
  EXPECT_EQ(PictureOf(S().Tou(2)), "GIF/" + std::to_string(GifId(g_touGif(7))));
}

TEST_F(ScoreSheet, RowThirtyTwoIsTheOnlySignOfTheScoreAndTheSubtotal) {
  struct Case {
    Integer sign;
    const char* finalLine;
    const char* subTotal;
  };
  // Only a sign of 2 makes the score and the subtotal negative; 1 and 0 both read as positive.
  for (const Case c :
       {Case{2, "最终分：-300金币", "小计:-300"}, Case{1, "最终分：300金币", "小计:300"},
        Case{0, "最终分：300金币", "小计:300"}}) {
    SCOPED_TRACE(c.sign);
    for (Integer s = 0; s <= 7; ++s)
      S().State(s).Clear();
    // Clearing the table makes every other seat's score zero. Row 1 set to 1 makes the unit 金币, as
    // the unit test below shows.
    g_resultTab = {};
    g_huSeat = 0;
    g_resultTab(2, 1) = 1;
    SetFinal(2, 300);
    g_resultTab(2, 30) = c.sign;
    // The subtotal is stored unsigned as 300; its minus sign comes from row 30 alone.
    g_subTotal(2) = 300;
    ShowScore();
    EXPECT_GE(At(2, c.finalLine), 0);
    EXPECT_GE(At(2, c.subTotal), 0);
    EXPECT_EQ(Lines(6), std::vector<std::string>{c.finalLine});
  }
}

TEST_F(ScoreSheet, AnAllZeroHandHasNoSubtotalNorMultipliersAndBlankRateAndCap) {
  g_huSeat = 2;
  g_diceMultiple = 2;
  isWealthMutiple = 3;
  g_wealthText = "3";
  g_rateText = "抽水";
  // The cap flags, the rate text and both multipliers are all set, to show that an all-zero hand
  // blanks them anyway.
  g_bCapped.Fill(true);
  for (Integer s = 0; s <= 3; ++s) {
    g_resultTab(s, 30) = 2;
    g_subTotal(s) = 40;
  }
  ShowScore();
  for (Integer s = 0; s <= 3; ++s) {
    SCOPED_TRACE(s);
    const std::vector<std::string>& lines = Lines(s);
    for (const std::string& line : lines) {
      EXPECT_EQ(line.find("小计"), std::string::npos);
      EXPECT_EQ(line.find("加倍"), std::string::npos);
    }
    const int total = At(s, "胡牌总分：0金条");
    ASSERT_GE(total, 0);
    // The total line follows the "====" row directly. The two rows after the one below it, where
    // the rate and the cap would go, stay " ".
    EXPECT_EQ(lines[static_cast<std::size_t>(total) - 1], "====================");
    EXPECT_EQ(lines[static_cast<std::size_t>(total) + 2], " ");
    EXPECT_EQ(lines[static_cast<std::size_t>(total) + 3], " ");
    // The stored subtotal is left at 40: ShowScore only omits the line.
    EXPECT_EQ(g_subTotal(s), 40);
  }
  // A multiplier line in a hand that was not all zero.
  for (Integer s = 0; s <= 7; ++s)
    S().State(s).Clear();
  // One non-zero final makes the hand no longer all zero. Seat 3 then shows its wealth multiplier,
  // and seat 0, still signed 2 with subtotal 40, shows "小计:-40".
  SetFinal(3, 10);
  ShowScore();
  EXPECT_GE(At(3, "财富加倍 ×3"), 0);
  EXPECT_GE(At(0, "小计:-40"), 0);
}

TEST_F(ScoreSheet, TheUnitIsCoinsOnlyForALowByteOfOneAndTheCapIsAlwaysInCoins) {
  struct Case {
    Integer unit;
    const char* word;
  };
  // 257 is 0x101, whose low byte is 1, so it reads as 金币 like 1; 0 and 2 give 金条.
  for (const Case c : {Case{257, "金币"}, Case{1, "金币"}, Case{0, "金条"}, Case{2, "金条"}}) {
    SCOPED_TRACE(c.unit);
    for (Integer s = 0; s <= 7; ++s)
      S().State(s).Clear();
    g_huSeat = 1;
    g_resultTab(1, 1) = c.unit;
    SetFinal(1, 50);
    g_bCapped(1) = true;
    ShowScore();
    EXPECT_GE(At(1, std::string("最终分：50") + c.word), 0);
    // The cap line says 金币 whatever the unit.
    EXPECT_GE(At(1, "金币封顶"), 0);
    // The last 6 bytes are the two-character unit word in UTF-8, at 3 bytes a character, so the
    // cash label uses the same unit as the sheet.
    EXPECT_EQ(F().Cash(1).Caption().substr(F().Cash(1).Caption().size() - 6), c.word);
  }
}

TEST_F(ScoreSheet, TheHandIsBookedIntoThePlayerRecordsAndTheRunningTotals) {
  struct Seat {
    double ucoin, score;
    std::int64_t final;
    double prize;
    const char* propText;
    double ucoinAfter, scoreAfter, finalAfter;
    Long wins, losses;
  };
  // Seat 0 traces as follows. Its coins 100 - 300 go below zero and are floored to 0, then the
  // prize of 50 gives 50. Its final score -300 + 50 gives -250. Its score drops below zero and
  // ends at 1. Seat 1 wins 200: coins and score each go from 100 to 300, with one win. The running
  // seat score is 1000 plus each final.
  const Seat seats[4] = {
      {100, 100, -300, 50, "奖励", 50, 1, -250, 0, 1},  // coins floored before the prize
      {100, 100, 200, 0, "", 300, 300, 200, 1, 0},
      {100, 100, -100, 0, "", 0, 0, -100, 0, 1},  // a score of exactly 0 stays 0
      {100, 100, 0, 30, "", 100, 100, 0, 0, 0},   // no prop text: the prize waits
  };
  g_huSeat = 1;
  for (Integer s = 0; s <= 3; ++s) {
    const Seat& c = seats[s];
    Detail(s).ucoin = c.ucoin;
    Detail(s).score = c.score;
    SetFinal(s, c.final);
    g_propPrize(s) = c.prize;
    g_propScoreText(s) = c.propText;
    g_seatScore(s) = 1000;
  }
  ShowScore();
  for (Integer s = 0; s <= 3; ++s) {
    SCOPED_TRACE(s);
    const Seat& c = seats[s];
    EXPECT_EQ(Detail(s).ucoin, c.ucoinAfter);
    EXPECT_EQ(Detail(s).score, c.scoreAfter);
    EXPECT_EQ(g_finalScore(s), c.finalAfter);
    EXPECT_EQ(g_seatScore(s), 1000 + c.finalAfter);
    EXPECT_EQ(Detail(s).winCount, c.wins);
    EXPECT_EQ(Detail(s).loseCount, c.losses);
  }
  // Seat 3's prize is left untouched because it has no prop text, and a zero score counts as
  // neither a win nor a loss.
  EXPECT_EQ(g_propPrize(3), 30);
  EXPECT_EQ(Lines(4), std::vector<std::string>{"最终分：-250金条"});
}

TEST_F(ScoreSheet, APropTextAddsItsPartsBetweenTwoEmptyLinesAndItsLastColourColoursTheList) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
    plat::Colour colour;
  };
  // Parts are split at '|' and each becomes one line, with an empty line before and after them. An
  // eight-digit ending is cut off the part and, as the cases show, sets the list colour; 99999999
  // leaves the colour at 0. Eight letters stay as text. Across several parts the last colour wins,
  // and empty parts give empty lines.
  const Case cases[] = {
      {"奖励00000255|x", {"", "奖励", "x", ""}, 255},
      {"奖励abcdefgh", {"", "奖励abcdefgh", ""}, 0},
      {"00000255", {"", "", ""}, 255},
      {"255", {"", "255", ""}, 255},
      {"奖励99999999", {"", "奖励", ""}, 0},
      {"a|奖励00000255|b00000128||", {"", "a", "奖励", "b", "", "", ""}, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    for (Integer s = 0; s <= 7; ++s)
      S().State(s).Clear();
    g_huSeat = 0;
    SetFinal(2, 10);
    g_propScoreText(2) = c.text;
    g_propPrize(2) = 5;
    g_baoInfo(0, 1) = "chest";
    ShowScore();
    const std::vector<std::string>& lines = Lines(2);
    const int last = At(2, "最终分：10金条");
    ASSERT_GE(last, 0);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + last + 1, lines.end()), c.lines);
    EXPECT_EQ(S().State(2).ForeColor(), c.colour);
    // The winner's final line shows 10 plus the prize of 5. Once shown, the prop text, the prize
    // and g_baoInfo(0, 1) are all cleared.
    EXPECT_EQ(Lines(6), std::vector<std::string>{"最终分：15金条"});
    EXPECT_EQ(g_propScoreText(2), "");
    EXPECT_EQ(g_propPrize(2), 0);
    EXPECT_EQ(g_baoInfo(0, 1), "");
  }
}

TEST_F(ScoreSheet, TheLevelTextIsReadInPairsOfTheCodePage) {
  struct Case {
    std::vector<Integer> bytes;
    const char* text;
  };
  // The level bytes come from rows 31 onward. A zero opening a pair ends the text, as "ab" shows.
  // A plain byte paired with zero is kept ("ABC"), while the 0xB8, 0 pair is dropped and reading
  // goes on to "xy". All 16 rows from 31 to 46 can be read.
  const Case cases[] = {
      {{0xB8, 0xDF, 0xCA, 0xD6}, "高手"},
      {{'A', 'B', 'C', 0}, "ABC"},
      {{0xB8, 0, 'x', 'y'}, "xy"},
      {{'a', 'b', 0, 'c', 'd'}, "ab"},
      {std::vector<Integer>(16, 'z'), "zzzzzzzzzzzzzzzz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    g_resultTab = {};
    g_huSeat = 0;
    for (std::size_t i = 0; i < c.bytes.size(); ++i)
      g_resultTab(3, static_cast<Integer>(31 + i)) = c.bytes[i];
    ShowScore();
    EXPECT_EQ(F().Level(3).Caption(), c.text);
    EXPECT_EQ(Detail(3).extraText, c.text);
  }
}

TEST_F(ScoreSheet, TheScoreIsAnUnsignedSixtyFourBitNumber) {
  g_huSeat = 0;
  // Row 22 is the lowest byte and row 29 the highest. All eight rows at 0xFF with sign 2 give
  // -(2^64 - 1).
  for (Integer r = 22; r <= 29; ++r)
    g_resultTab(0, r) = 0xFF;
  g_resultTab(0, 30) = 2;
  // Only the top bit set gives +2^63: the magnitude is unsigned, so the top bit is not a sign.
  g_resultTab(1, 29) = 0x80;
  ShowScore();
  EXPECT_EQ(g_finalScore(0), -18446744073709551615.0);
  EXPECT_EQ(g_finalScore(1), 9223372036854775808.0);
}

TEST_F(ScoreSheet, OnlyTheWinnersOwnKongsAreWrittenOutAndEveryRecordTakesOneRow) {
  g_huSeat = 2;
  // Each kong record's kind is stored at (record, seat). Records 0 to 2 belong to the winner, seat
  // 2, and record 3 belongs to seat 0.
  g_mingGangNum = 4;
  g_mingGangKind(0, 2) = 1;
  g_mingGangTile(0) = 0x23;
  g_mingGangKind(1, 2) = 2;
  g_mingGangTile(1) = 0x15;
  g_mingGangKind(2, 2) = 3;
  g_mingGangTile(2) = 0x89;
  g_mingGangKind(3, 0) = 3;  // the own seat's kong
  g_mingGangTile(3) = 0x11;
  ShowScore();
  // The winner's three records become three consecutive lines in record order, followed by " " and
  // the dash line; seat 0's record is not written.
  const int first = At(2, " 3条杠 20分");
  ASSERT_GE(first, 0);
  EXPECT_EQ(Lines(2)[static_cast<std::size_t>(first) + 1], " 红中开杠 20分");
  EXPECT_EQ(Lines(2)[static_cast<std::size_t>(first) + 2], " 9筒暗杠 40分");
  EXPECT_EQ(Lines(2)[static_cast<std::size_t>(first) + 3], " ");
  EXPECT_EQ(Lines(2)[static_cast<std::size_t>(first) + 4], "------------------------------");
  // The other columns fill the same rows with " ", so the columns stay aligned.
  for (Integer s : {0, 1, 3}) {
    for (int i = first; i < first + 4; ++i)
      EXPECT_EQ(Lines(s)[static_cast<std::size_t>(i)], " ") << s << " " << i;
  }
}

TEST_F(ScoreSheet, AfterTheSheetTheTableWaitsForTheNextHandWithTheSheetSaved) {
  struct Case {
    const char* name;
    Integer watch, hosted, exitPending;
    bool minimised;
    Integer countDown;  // 0: no countdown
    Integer phase;
  };
  const Case cases[] = {
      {"playing", 0, 0, 0, false, 15, 2},
      {"hosted", 0, -1, 0, false, 3, 2},
      {"watching", -1, 0, 0, false, 0, 2},
      {"the plug-in closes after the sheet", 0, 0, -1, false, 15, 0},
      {"minimised", 0, 0, 0, true, 15, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cached record path is forgotten and the file deleted, so each case must write the record
    // afresh.
    ForgetHandRecordFile();
    std::remove(HandRecordFile().c_str());
    for (Integer s = 0; s <= 7; ++s)
      S().State(s).Clear();
    S().Hide();
    F().SetWindowState(c.minimised ? 1 : 0);
    g_bWatch = c.watch;
    g_bHosted = c.hosted;
    g_bPropExitPending = c.exitPending;
    InstallRecordingProps(1);
    // Every flag starts at the opposite of what ShowScore must leave, so each reset is visible.
    g_bReadyCount = false;
    g_countDown = 0;
    g_bRoundEnd = -1;
    g_bPlaying = -1;
    g_bDeskInit = -1;
    g_bTurnCount = true;
    g_anNiuDown(kNextHandButton) = true;
    g_huSeat = 1;
    SetFinal(1, 40);
    ShowScore();
    EXPECT_EQ(g_bRoundEnd, 0);
    EXPECT_EQ(g_bPlaying, 0);
    EXPECT_EQ(g_bDeskInit, 0);
    EXPECT_FALSE(g_bTurnCount);
    EXPECT_FALSE(g_anNiuDown(kNextHandButton));
    // Both messages are the same in every case, even the hosted one, whose countdown is 3.
    EXPECT_EQ(F().Sysmsg(0).Items(), std::vector<std::string>{"请点击【继续】按钮继续游戏！"});
    EXPECT_EQ(F().Sysmsg(1).Items(), std::vector<std::string>{"游戏将在15秒内开始"});
    // Watching gives no countdown; hosting gives 3 instead of 15. A pending plug-in exit sets the
    // result phase to 0 and leaves its flag at -1.
    EXPECT_EQ(g_bReadyCount, c.countDown != 0);
    EXPECT_EQ(g_countDown, c.countDown);
    if (c.countDown != 0) {
      EXPECT_EQ(F().Number.Caption(), std::to_string(c.countDown));
    }
    // A minimised table still counts down, but the sheet is not shown.
    EXPECT_EQ(S().Visible(), !c.minimised);
    EXPECT_EQ(g_resultPhase, c.phase);
    EXPECT_EQ(g_bPropExitPending, c.exitPending);
    EXPECT_NE(RecordFile().find("[juNum:3]"), std::string::npos);
    EXPECT_NE(RecordFile().find("count( 1 )=23"), std::string::npos);
  }
}

// Something else at the record's path: a pipe is not waited on, a link to another file is
// neither read nor written through, a folder is left alone. The sheet shows and the table
// goes on to the next hand; the pipe and the link give way to the record, and the other
// file never changes.
TEST_F(ScoreSheet, APipeALinkOrAFolderAtTheRecordsPathNeitherStopsTheSheetNorReachesAnother) {
  const std::string other = data_.File("other.ini");
  const std::string otherBytes = "[juNum:3]\r\ncount( 1 )=0\r\nsecret=1\r\n";
  struct Case {
    const char* what;
    std::function<int(const std::string& path)> make;
    bool saved;
  };
  const Case cases[] = {
      {"a pipe", [](const std::string& path) { return mkfifo(path.c_str(), 0600); }, true},
      {"a link to another file",
       [&other](const std::string& path) { return symlink(other.c_str(), path.c_str()); }, true},
      {"a folder", [](const std::string& path) { return mkdir(path.c_str(), 0700); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The other file is rewritten each round, so a write through the link would show as changed
    // bytes.
    std::ofstream(other, std::ios::binary) << otherBytes;
    // remove_all also clears the folder left by an earlier round before the next path is made.
    std::filesystem::remove_all(HandRecordFile());
    ASSERT_EQ(c.make(HandRecordFile()), 0);
    for (Integer list = 0; list <= 7; ++list)
      S().State(list).Clear();
    S().Hide();
    g_bReadyCount = false;
    g_huSeat = 1;
    SetFinal(1, 40);
    {
      const InterruptAfter guard(std::chrono::seconds(5));
      ShowScore();
    }
    EXPECT_TRUE(S().Visible());
    EXPECT_TRUE(g_bReadyCount);
    std::ifstream in(other, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), otherBytes);
    // lstat examines the path itself, not a link's target. For the pipe and the link the path must
    // end up a regular file with the record and without the other file's "secret" line.
    struct stat st {};
    ASSERT_EQ(lstat(HandRecordFile().c_str(), &st), 0);
    if (c.saved) {
      ASSERT_TRUE(S_ISREG(st.st_mode));
      EXPECT_NE(RecordFile().find("count( 1 )=23"), std::string::npos);
      EXPECT_EQ(RecordFile().find("secret"), std::string::npos);
    } else {
      EXPECT_TRUE(S_ISDIR(st.st_mode));
    }
  }
}

TEST_F(ScoreSheet, WhateverTheInputEachListKeepsTheGridAndTheHandIsBookedAndSaved) {
  struct Case {
    const char* name;
    void (*spoil)();
  };
  // Each case spoils one input, then checks that the "====" row keeps one index across all four
  // seat columns, that the result phase is 2 and that the record is saved.
  const Case cases[] = {
      {"no winner",
       [] {
         g_huSeat = -1;
         g_mingGangNum = 2;
         g_mingGangKind(0, 1) = 1;
         g_mingGangKind(1, 3) = 3;
       }},
      {"a winner beyond the seats", [] { g_huSeat = 9; }},
      {"more kong records than kept",
       [] {
         // Forty records are claimed, but kinds are set for records 0 to 15 only.
         g_mingGangNum = 40;
         for (Integer i = 0; i <= 15; ++i)
           g_mingGangKind(i, 1) = i % 5;
       }},
      {"a negative kong count", [] { g_mingGangNum = -3; }},
      {"rows beyond bytes",
       [] {
         // Every row from 0 to 80 of every seat is set to -1, outside the byte range.
         for (Integer s = 0; s <= 3; ++s)
           for (Integer r = 0; r <= 80; ++r)
             g_resultTab(s, r) = -1;
       }},
      {"avatars that are no avatars",
       [] {
         g_juPlayer(0).picIndex = "";
         g_juPlayer(1).picIndex = "20";
         g_juPlayer(2).picIndex = "-1";
         g_juPlayer(3).picIndex = "x";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (Integer s = 0; s <= 7; ++s)
      S().State(s).Clear();
    // The table, the kong kinds and the avatars are reset before each spoil, so no case inherits
    // another's input.
    g_resultTab = {};
    g_mingGangKind = {};
    g_huSeat = 1;
    for (Integer s = 0; s <= 3; ++s)
      S().Tou(s).SetPicture({});
    c.spoil();
    // The hand number is set after the spoil, so finding "[juNum:7]" proves that this run saved
    // the record.
    g_juNum = 7;
    ASSERT_NO_THROW(ShowScore());
    const int equals = At(0, "====================");
    ASSERT_GE(equals, 0);
    for (Integer s = 1; s <= 3; ++s)
      EXPECT_EQ(At(s, "===================="), equals) << s;
    EXPECT_EQ(g_resultPhase, 2);
    EXPECT_NE(RecordFile().find("[juNum:7]"), std::string::npos);
  }
  // This is checked after the last case: empty, "20", "-1" and "x" avatar indices all leave the
  // pictures empty.
  for (Integer s = 0; s <= 3; ++s)
    EXPECT_EQ(PictureOf(S().Tou(s)), "") << "avatar " << s;
}

}  // namespace
