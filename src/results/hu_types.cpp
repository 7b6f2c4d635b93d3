// The score sheet's dealer, pattern and point rows, written as one grid over the four
// seats, and the claimed winning tile laid beside the winner's revealed hand.
#include "results/hu_types.h"

#include <array>
#include <string>
#include <vector>

#include "platform/form.h"
#include "results/result_forms.h"
#include "services/codes.h"
#include "services/pictures.h"
#include "services/text_numbers.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"

namespace {

// Rows of the result table that the middle of the sheet reads.
constexpr Integer kRowPairs = 4;     // high nibble thirteen orphans, low nibble seven pairs
constexpr Integer kRowHands = 5;     // high nibble B, low nibble C
constexpr Integer kRowFives = 6;     // high nibble D
constexpr Integer kRowWonHow = 8;    // 1 won on a claimed discard, 2 the 提溜 multiple
constexpr Integer kRowKou = 9;       // set-aside tiles
constexpr Integer kRowHonours = 10;  // exposed honours, bit 1 东风 .. bit 64 白板
constexpr Integer kRowNoSuit = 11;
constexpr Integer kRowFlowers = 12;
constexpr Integer kRowBlanks = 13;
constexpr Integer kRowPenalty = 14;
constexpr Integer kRowDealer = 17;
constexpr Integer kRowPayer = 18;
constexpr Integer kRowKongDraw = 19;
constexpr Integer kRowSeaBottom = 20;
constexpr Integer kRowChaseFirst = 55;  // 55..61, 东风 .. 白板
constexpr Integer kRowFalseWin = 62;
constexpr Integer kRowRobbed = 63;  // the robbed player's seat bit

constexpr std::array<const char*, 7> kHonours = {"东风", "南风", "西风", "北风",
                                                 "红中", "发财", "白板"};
constexpr Byte kHonourBits = 0x7F;

constexpr std::size_t kSlots = 12;
constexpr int kPasses = 4;

constexpr const char* kBlank = " ";
constexpr const char* kPatternFiller = "    ";

// Tile sizes of the relative seats once the hand is revealed, in design pixels.
constexpr std::array<double, 4> kPaiWidth = {48, 45, 36, 45};
constexpr std::array<double, 4> kPaiHeight = {78, 35, 39, 35};
constexpr double kInset = 5;     // the winning tile stands this far inwards
constexpr double kOverlap = 13;  // and covers this much of the last revealed tile
constexpr Integer kRevealed = 14;

// Rows 2 on are frame bytes; only their low byte is a value of the wire.
Integer Row(Integer s, Integer r) {
  return static_cast<Integer>(g_resultTab(s, r) & 0xFF);
}

std::string N(Integer v) {
  return NumberText(v);
}

plat::ListBox& List(Integer s) {
  return plat::TheForm<Score>().State(s);
}

void AddToEach(const std::array<std::string, 4>& line) {
  for (Integer s = 0; s <= 3; ++s)
    List(s).AddItem(line[static_cast<std::size_t>(s)]);
}

// The winner's lines in its list and as many fillers in the other three.
void AddWinnerBlock(Integer w, const std::vector<std::string>& lines, const std::string& filler) {
  for (Integer s = 0; s <= 3; ++s) {
    for (const std::string& line : lines)
      List(s).AddItem(s == w ? line : filler);
  }
}

struct Flags {
  bool noOneSuit = true;
  bool straight = false;
  bool kongDraw = false;
  std::array<bool, 7> chased{};
};

std::vector<std::string> PatternLines(Integer w, Flags& flags) {
  Integer a = Row(w, kRowPairs) & 15;
  const Integer e = Row(w, kRowPairs) / 16;
  Integer b = Row(w, kRowHands) / 16;
  Integer c = Row(w, kRowHands) & 15;
  Integer d = Row(w, kRowFives) / 16;
  const bool fourteen = a == 1 && c >= 8;
  const bool plainWin = b == 4 && a == 0 && c == 0 && d == 0 && e == 0;
  std::array<std::string, kSlots> slot;
  // Each pass takes the highest bit left in each field, so four passes take them all.
  for (int pass = 0; pass < kPasses; ++pass) {
    if (a >= 4) {
      slot[0] += "12七对 800分";
      a -= 4;
    } else if (a >= 2) {
      slot[1] += "10七对 400分";
      a -= 2;
    } else if (a >= 1) {
      slot[2] += fourteen ? "14张七对 1600" : "七对 200分";
      a -= 1;
    }
    if (b >= 8) {
      slot[3] += "风一色 1000分";
      b -= 8;
    } else if (b >= 4) {
      if (plainWin) slot[4] += "屁胡";
      b -= 4;
    } else if (b >= 2) {
      slot[5] += "门清 100分";
      b -= 2;
    }
    if (c >= 8) {
      if (!fourteen) slot[6] += "清一色 300分";
      c -= 8;
      flags.noOneSuit = false;
    } else if (c >= 4) {
      slot[7] += "混一色 100分";
      c -= 4;
      flags.noOneSuit = false;
    } else if (c >= 2) {
      slot[8] += "碰碰胡 100分";
      c -= 2;
    } else if (c >= 1) {
      slot[9] += "一条龙 200分";
      c -= 1;
      flags.straight = true;
    }
    if (d >= 8) {
      slot[10] += "捉五魁 100分";
      d -= 8;
    } else if (d >= 4) {
      slot[11] += "四归一 100分";
      d -= 4;
    }
  }
  if (e == 1) slot[10] += "十三幺 2600分";
  std::vector<std::string> lines;
  for (const std::string& text : slot)
    if (!text.empty()) lines.push_back(kBlank + text);
  return lines;
}

void PointRows(Integer w, Flags& flags) {
  std::array<std::array<std::string, 4>, 6> rows;
  for (Integer s = 0; s <= 3; ++s) {
    const auto k = static_cast<std::size_t>(s);
    const Integer flowers = Row(s, kRowFlowers);
    const Integer blanks = Row(s, kRowBlanks);
    rows[0][k] = flags.noOneSuit && Row(s, kRowNoSuit) != 0 ? " 缺门 20分" : kBlank;
    rows[1][k] = s == w ? " 底胡 40分" : kBlank;
    rows[2][k] = flowers != 0 ? " 毛毛" + N(flowers) + "个 " + N(flowers * 20) + "分" : kBlank;
    if (Row(s, kRowKongDraw) == 1) flags.kongDraw = true;
    rows[3][k] = Row(s, kRowKongDraw) == 1 ? " 杠滋 × 4" : kBlank;
    rows[4][k] = blanks != 0 ? " 白砣" + N(blanks) + "个 ×" + N(blanks * 2) : kBlank;
    rows[5][k] = Row(s, kRowSeaBottom) == 1 ? " 海捞 × 4" : kBlank;
  }
  for (const auto& row : rows)
    AddToEach(row);

  const bool winnerRobbed = w >= 0 && Row(w, kRowRobbed) != 0;
  std::array<std::string, 4> wonHow;
  std::array<std::string, 4> kou;
  for (Integer s = 0; s <= 3; ++s) {
    const auto k = static_cast<std::size_t>(s);
    switch (Row(s, kRowWonHow)) {
      case 1:
        wonHow[k] = Row(s, kRowSeaBottom) != 1 ? " 吃炮" : kBlank;
        break;
      case 2:
        wonHow[k] = !flags.kongDraw && !winnerRobbed ? " 提溜 × 2" : kBlank;
        break;
      default:
        wonHow[k] = Row(s, kRowPenalty) != 0 ? " 点炮 -50分" : kBlank;
        break;
    }
    const Integer n = Row(s, kRowKou);
    kou[k] = n != 0 ? " 扣" + N(n) + "张牌 " + N(n * 20) + "分" : kBlank;
  }
  AddToEach(wonHow);
  AddToEach(kou);
}

std::vector<std::string> ChaseLines(Integer w, Flags& flags) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < kHonours.size(); ++i) {
    const Integer count = Row(w, static_cast<Integer>(kRowChaseFirst + i));
    if (count < 2) continue;
    lines.push_back(std::string(" 追") + kHonours[i] + " " + N(count * 100) + "分");
    flags.chased[i] = true;
  }
  return lines;
}

// Four passes, the highest honour first; a chased honour spends its pass without a line.
std::vector<std::string> ExposedLines(Integer w, const Flags& flags) {
  std::vector<std::string> lines;
  // The bit above 白板 names no honour and is no part of the row.
  Byte bits = static_cast<Byte>(Row(w, kRowHonours) & kHonourBits);
  for (int pass = 0; pass < kPasses && bits != 0; ++pass) {
    const Byte i = BitIndex(bits);
    bits = static_cast<Byte>(bits & ~(1u << i));
    if (!flags.chased[i]) lines.push_back(std::string(" 明") + kHonours[i] + " 200分");
  }
  return lines;
}

// Mended: a robbing seat other than the winner left the other lists without a line, and
// the sheet lost its grid from there; every list now gets exactly one line, a filler
// where nothing applies, and a seat named twice keeps its first text.
void RobbedKongRow() {
  std::array<std::string, 4> line;
  bool any = false;
  for (Integer s = 0; s <= 3; ++s) {
    const Integer bit = Row(s, kRowRobbed);
    if (bit == 0) continue;
    any = true;
    const auto robber = static_cast<std::size_t>(s);
    const auto robbed = static_cast<std::size_t>(RelativeSeat(static_cast<Byte>(bit)));
    if (line[robber].empty()) line[robber] = " 抢杠胡 × 2 ";
    if (line[robbed].empty()) line[robbed] = " 被抢杠";
  }
  if (!any) return;
  for (std::string& text : line)
    if (text.empty()) text = kBlank;
  AddToEach(line);
}

bool IsSuitTile(Integer code) {
  const Integer suit = (code / 16) & 15;
  const Integer rank = code & 15;
  return code > 0 &&
         (suit == SUIT_FENG || suit == SUIT_TIAO || suit == SUIT_WAN || suit == SUIT_TONG) &&
         rank >= 1 && rank <= 9;
}

void LayWinningTile(Integer w) {
  if (w < 1 || w > 3) return;
  const double sx = g_scaleX;
  const double sy = g_scaleY;
  for (Integer s = 0; s <= 3; ++s) {
    g_paiWidth(s) = RoundToInteger(kPaiWidth[static_cast<std::size_t>(s)] * sx);
    g_paiHeight(s) = RoundToInteger(kPaiHeight[static_cast<std::size_t>(s)] * sy);
  }
  Integer n = 0;
  while (n < kRevealed && g_revealPai(w, n) != 0)
    ++n;
  // A self-drawn tile already stands in the revealed hand; a tile fished from the sea
  // bottom is not the discard.
  if (Row(w, kRowWonHow) != 1 || Row(w, kRowSeaBottom) == 1) return;
  // Mended: a discard without a picture, a code that names no tile or a winner without a
  // revealed tile sent the picture index or the slot out of bounds and ended the program;
  // the tile stays where it is then.
  if (!IsTilePicture(g_curPaiImage) || !IsSuitTile(g_curPai)) return;
  const HandInfo& hand = custom(w);
  const Integer last = static_cast<Integer>(hand.handStart + n - 1);
  if (last < 0 || last > 30 || !IsTilePicture(hand.mj(last).image)) return;

  ShowPaiPicture(g_curPaiImage, PaiPictureIndex(g_curPai, w));
  MainFormT& f = MainForm();
  plat::Image& tile = f.MJ_Image(g_curPaiImage);
  const plat::Image& lastTile = f.MJ_Image(hand.mj(last).image);
  const double width = g_paiWidth(w);
  const double height = g_paiHeight(w);
  const double left = lastTile.Left() - kInset * sx;
  switch (w) {
    case 1:
      tile.Move(left, lastTile.Top() + height - kOverlap * sy, width, height);
      tile.ZOrder(0);
      break;
    case 2:
      tile.Move(hand.handX - (hand.handStart + n) * width - kInset * sx, hand.handY, width, height);
      break;
    default:
      tile.Move(left, lastTile.Top() - height + kOverlap * sy, width, height);
      tile.ZOrder(1);
      break;
  }
}

}  // namespace

void ShowHuTypes() {
  // Mended: a hand without a recorded winner read the winner's rows out of bounds and ended
  // the program; it keeps the grid with no winner's lines and moves no tile.
  const Integer w = g_huSeat >= 0 && g_huSeat <= 3 ? g_huSeat : -1;
  Flags flags;

  std::array<std::string, 4> dealer;
  for (Integer s = 0; s <= 3; ++s)
    dealer[static_cast<std::size_t>(s)] = Row(s, kRowDealer) == 1 ? " 庄家" : kBlank;
  AddToEach(dealer);

  if (w >= 0) AddWinnerBlock(w, PatternLines(w, flags), kPatternFiller);
  PointRows(w, flags);
  if (w >= 0) {
    AddWinnerBlock(w, ChaseLines(w, flags), "");
    AddWinnerBlock(w, ExposedLines(w, flags), "");
  }

  std::array<std::string, 4> payer;
  std::array<std::string, 4> falseWin;
  for (Integer s = 0; s <= 3; ++s) {
    const auto k = static_cast<std::size_t>(s);
    const bool pays = w >= 0 && s != w && Row(s, kRowPayer) == 1;
    payer[k] = pays ? (flags.straight ? " 包龙胡" : " 包胡") : kBlank;
    falseWin[k] = Row(s, kRowFalseWin) > 0 && s == w ? " 诈胡 胡牌基数120起胡" : kBlank;
  }
  AddToEach(payer);
  AddToEach(falseWin);
  RobbedKongRow();

  LayWinningTile(w);
}
