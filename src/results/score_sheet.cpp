// The score sheet of a hand with a winner: the four lists written as one grid from the
// result table, the hand booked into the player records, the table's labels and the hand
// board, the sheet saved, and the table left waiting for the next hand.
#include "results/score_sheet.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/form.h"
#include "platform/text.h"
#include "props/props_component.h"
#include "results/hand_records.h"
#include "results/hu_types.h"
#include "results/ready_countdown.h"
#include "results/result_forms.h"
#include "services/codes.h"
#include "services/helpers.h"
#include "services/pictures.h"
#include "services/text_numbers.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/props_state.h"
#include "state/table_state.h"

namespace {

constexpr Integer kRowStake = 0;
constexpr Integer kRowUnit = 1;  // low byte 1: coins
constexpr Integer kRowScoreLow = 22;
constexpr Integer kRowScoreHigh = 29;
constexpr Integer kRowSign = 30;  // 2: the score and the subtotal are negative
constexpr Integer kRowLevelFirst = 31;
constexpr Integer kRowLevelLast = 46;
constexpr Integer kNegative = 2;

constexpr Integer kKongRecords = 16;
constexpr std::size_t kColourChars = 8;
constexpr double kMaxColour = 16777215;

constexpr plat::Colour kBlack = 0;

std::string N(Double v) {
  return NumberText(v);
}

// Rows 2 on are frame bytes; only their low byte is a value of the wire.
Integer Row(Integer s, Integer r) {
  return static_cast<Integer>(g_resultTab(s, r) & 0xFF);
}

std::string Unit(Integer s) {
  return (g_resultTab(s, kRowUnit) & 0xFF) == 1 ? "金币" : "金条";
}

Double FinalScore(Integer s) {
  std::uint64_t magnitude = 0;
  for (Integer r = kRowScoreHigh; r >= kRowScoreLow; --r)
    magnitude = magnitude * 256 + static_cast<std::uint64_t>(Row(s, r));
  const auto score = static_cast<Double>(magnitude);
  return Row(s, kRowSign) == kNegative ? -score : score;
}

// Pairs of bytes of the code page, up to the first pair that starts with 0.
std::string LevelText(Integer s) {
  std::string text;
  for (Integer r = kRowLevelFirst; r < kRowLevelLast; r += 2) {
    const auto first = static_cast<std::uint8_t>(Row(s, r));
    if (first == 0) break;
    const auto second = static_cast<std::uint8_t>(Row(s, r + 1));
    if (second == 0) {
      // A lone lead byte is half a character: nothing to show.
      if (first < 0x80) text += static_cast<char>(first);
      continue;
    }
    const std::uint8_t pair[2] = {first, second};
    text += plat::GbkDecode(pair, 2).text;
  }
  return text;
}

plat::ListBox& List(Integer s) {
  return plat::TheForm<Score>().State(s);
}

// Each record adds one row to every list; only the winner's own kongs are written out.
void KongRows() {
  // Mended: the count of kong records was trusted beyond the records kept and ran out of
  // bounds; the records themselves are the limit.
  const Integer records = std::clamp<Integer>(g_mingGangNum, 0, kKongRecords);
  for (Integer i = 0; i < records; ++i) {
    for (Integer j = 0; j <= 3; ++j) {
      const Integer kind = g_mingGangKind(i, j);
      if (kind < 1 || kind > 3) continue;
      const Integer code = g_mingGangTile(i);
      static constexpr std::array<const char*, 3> kWords = {"杠 20分", "开杠 20分", "暗杠 40分"};
      const std::string line =
          " " + PaiName(static_cast<Integer>(code & 15), static_cast<Integer>((code / 16) & 15)) +
          kWords[static_cast<std::size_t>(kind - 1)];
      for (Integer m = 0; m <= 3; ++m)
        List(m).AddItem(m == j && j == g_huSeat ? line : " ");
    }
  }
}

// The part's colour, when its last eight characters read as one.
struct PropPart {
  std::string text;
  bool hasColour = false;
  plat::Colour colour = 0;
};

// Mended: a part whose last eight characters are not a number ended the program; it is
// shown whole and leaves the colour alone.
PropPart ReadPropPart(const std::string& part) {
  const std::size_t chars = plat::CharCount(part);
  const std::size_t tailStart = chars > kColourChars ? chars - kColourChars : 0;
  const std::optional<double> number = WholeNumber(plat::CharSub(part, tailStart));
  PropPart out{part};
  if (!number) return out;
  if (*number >= 0 && *number <= kMaxColour) {
    out.hasColour = true;
    out.colour = static_cast<plat::Colour>(RoundToLong(*number));
  }
  if (chars >= kColourChars) out.text = plat::CharSub(part, 0, tailStart);
  return out;
}

void PropBlock(Integer s) {
  plat::ListBox& list = List(s);
  g_propLines = SplitAtBars(g_propScoreText(s));
  list.AddItem("");
  for (const std::string& part : g_propLines) {
    const PropPart p = ReadPropPart(part);
    if (p.hasColour) list.SetForeColor(p.colour);
    list.AddItem(p.text);
  }
  list.AddItem("");
  g_finalScore(s) += g_propPrize(s);
  Detail(s).ucoin += g_propPrize(s);
  g_seatScore(s) += g_propPrize(s);
  g_propPrize(s) = 0;
  g_propScoreText(s) = "";
  g_baoInfo = {};
}

void BookSeat(Integer s, bool allZero, Integer& rowCount, std::array<int, 4>& counts) {
  PlayerDetail& d = Detail(s);
  const Double score = g_finalScore(s);
  d.ucoin += score;
  if (d.ucoin < 0) d.ucoin = 0;
  if (score > 0) d.winCount += 1;
  if (score < 0) d.loseCount += 1;
  d.score += score;
  if (d.score < 0) d.score = 1;

  plat::ListBox& list = List(s);
  counts[static_cast<std::size_t>(s)] = list.ListCount();
  rowCount = std::max<Integer>(rowCount, static_cast<Integer>(list.ListCount()));
  list.AddItem("====================");
  if (!allZero) {
    if (Row(s, kRowSign) == kNegative) g_subTotal(s) = -g_subTotal(s);
    list.AddItem("小计:" + N(g_subTotal(s)));
    if (g_diceMultiple != 0) list.AddItem("骰子加倍 ×" + MainForm().lblDifen.Caption());
    if (isWealthMutiple != 0) list.AddItem("财富加倍 ×" + g_wealthText);
  }
  list.AddItem("胡牌总分：" + N(custom(s).huTotal) + Unit(s));
  list.AddItem("");
}

void FinishSeat(Integer s, Integer rowCount, int count) {
  MainFormT& f = MainForm();
  Score& score = plat::TheForm<Score>();
  Hero& hero = plat::TheForm<Hero>();
  plat::ListBox& list = List(s);
  const std::string unit = Unit(s);
  list.AddItem("最终分：" + N(g_finalScore(s)) + unit);
  list.SetForeColor(kBlack);
  if (!g_propScoreText(s).empty()) PropBlock(s);
  f.Cash(s).SetCaption(N(Detail(s).ucoin) + unit);
  score.State(s + 4).AddItem("最终分：" + N(g_finalScore(s)) + unit);
  hero.Grade(s).AddItem(PadLeft(N(g_finalScore(s)), 9) + unit);
  hero.sumScore(s).SetCaption(N(g_seatScore(s)) + unit);
  // The fillers go between the hyphen line and the blank after it, so that the "===="
  // line stands on the same row in every list.
  for (int pos = count - 1; pos <= rowCount - 1; ++pos)
    list.AddItem("", pos);
}

// Mended: an avatar number that is not 0..19 (none before a seat's first record) ended
// the program; the avatar stays as it was.
void ShowSeatPlayer(Integer s) {
  Score& score = plat::TheForm<Score>();
  const std::optional<long> avatar = DigitsValue(g_juPlayer(s).picIndex, 2);
  if (avatar && *avatar <= 19)
    LoadGifResource(GifId(g_touGif(static_cast<Integer>(*avatar))), "GIF", score.Tou(s));
  score.ID(s).SetCaption(g_juPlayer(s).name);
}

void WaitForNextHand() {
  MainFormT& f = MainForm();
  f.Sysmsg(0).Clear();
  f.Sysmsg(0).AddItem("请点击【继续】按钮继续游戏！");
  g_anNiuDown(kNextHandButton) = false;
  g_bTurnCount = false;
  g_bPlaying = 0;
  g_bDeskInit = 0;
  f.Sysmsg(1).Clear();
  f.Sysmsg(1).AddItem("游戏将在15秒内开始");
  // The scheduler dispatches a departure that waited behind the hand's end from here on.
  g_bRoundEnd = 0;
  if (g_bWatch == 0) {
    g_anNiuDown(kNextHandButton) = false;
    g_bDeskInit = 0;
    StartReadyCountdown(g_bHosted != 0 ? kHostedReadySeconds : kReadySeconds);
  }
}

}  // namespace

void ShowScore() {
  MainFormT& f = MainForm();
  Score& score = plat::TheForm<Score>();
  for (Integer s = 0; s <= 3; ++s)
    List(s).AddItem("初始：" + f.Cash(s).Caption());
  for (Integer s = 0; s <= 3; ++s) {
    g_finalScore(s) = FinalScore(s);
    g_seatScore(s) += g_finalScore(s);
    Detail(s).extraText = LevelText(s);
    f.Level(s).SetCaption(Detail(s).extraText);
  }
  bool allZero = true;
  for (Integer s = 0; s <= 3; ++s)
    allZero = allZero && g_finalScore(s) == 0;
  plat::TheForm<Hero>().Num.AddItem(PadLeft(N(g_juNum), 12));
  for (Integer s = 0; s <= 3; ++s)
    List(s).AddItem("房间底金:  " + N(g_resultTab(s, kRowStake)));
  ShowHuTypes();
  KongRows();
  for (Integer s = 0; s <= 3; ++s)
    List(s).AddItem("------------------------------");
  for (Integer s = 0; s <= 3; ++s)
    List(s).AddItem(" ");

  Integer rowCount = -1;
  std::array<int, 4> counts{};
  for (Integer s = 0; s <= 3; ++s)
    BookSeat(s, allZero, rowCount, counts);
  // Mended: the rate text keeps the zero bytes that pad its field, and they stood between
  // the text and the rate, where a list cuts the line or shows them as a gap; the padding
  // is left out of the line.
  std::string rateText = g_rateText;
  std::erase(rateText, '\0');
  const std::string rate = rateText + N(g_rate) + "%";
  for (Integer s = 0; s <= 3; ++s)
    List(s).AddItem(g_finalScore(s) > 0 ? rate : " ");
  for (Integer s = 0; s <= 3; ++s)
    List(s).AddItem(g_finalScore(s) > 0 && g_bCapped(s) ? "金币封顶" : " ");
  for (Integer s = 0; s <= 3; ++s)
    FinishSeat(s, rowCount, counts[static_cast<std::size_t>(s)]);
  for (Integer s = 0; s <= 3; ++s)
    ShowSeatPlayer(s);

  // Minimised, the sheet is still written and saved: the hand board brings it back.
  if (f.WindowState() != 1) score.Show();
  WaitForNextHand();
  SaveJuInfo(g_juNum);
  if (g_bPropExitPending == -1) {
    if (Prop_GameDllState > 0) ExitGameDll(0);
    g_resultPhase = 0;
  } else {
    g_resultPhase = 2;
  }
}
