// The kong search: the options in their order on the Gang buttons, the one option sent at
// once with the kong voice, the play for the player, the kou copies standing in for tiles,
// the wild tile left out; the tests of the own row and kou tiles; the hosted player's test
// for a lone wild tile.
#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "play/kong_search.h"
#include "services/codes.h"
#include "services/pictures.h"
#include "services/sound.h"
#include "state/link_state.h"
#include "support/turn_fixture.h"

namespace {

// Tests FindGang, which collects kong options from the own row, the exposed pongs and the kou
// copies into g_gangList. It then shows them on the Gang buttons, sends a single one at once, or
// in action state 3 sends the first kind found. RowBehindPong lays a pong of 0x83 in exposed slots
// 1..3 and the row from slot 7, SetKou fills the kou tables, and Search resets buffers, sound log
// and buttons before calling FindGang. Requests and Voices read back what was queued and spoken;
// CanGangPai, IsInHand and IsWildGangOnly are checked directly.
struct Record {
  Integer value0, value1, value2, value3;
  bool operator==(const Record&) const = default;
};
// Hex output makes a failing record read as tile codes such as 83.
[[maybe_unused]] std::ostream& operator<<(std::ostream& os, const Record& r) {
  return os << std::hex << "{" << r.value0 << ", " << r.value1 << ", " << r.value2 << ", "
            << r.value3 << "}" << std::dec;
}
// Every queued record must be an action; its first four values become a Record.
std::vector<Record> Requests() {
  std::vector<Record> out;
  for (const SentRecord& r : QueuedRecords()) {
    EXPECT_EQ(r.cmd, CMD_ACTION);
    out.push_back({r.value(0), r.value(1), r.value(2), r.value(3)});
  }
  return out;
}

// Bits of g_gangFlags; each test ORs in the kinds the search may look for.
constexpr Integer kAdded = 0x40;
constexpr Integer kDiscard = 0x10;
constexpr Integer kConcealed = 0x20;
constexpr Integer kPong = 0x83;  // 3 of dots, ponged in exposed slots 1..3

// One kou entry: its tile and the flag copied into g_kouFree.
struct Kou {
  Integer code;
  bool free;
};

class KongSearch : public TurnTest {
 protected:
  void SetUp() override {
    TurnTest::SetUp();
    P().sound.Open();
    g_bSound = TRUE16;
    g_voicePath = "/voices/";
    Detail(0).voiceDialect = "01";
    Detail(0).voiceCode = "B";
    Detail(0).sex = 1;
    // The countdown starts at 9 of 16, so any change to it shows.
    g_countDownLen = 16;
    g_countDown = 9;
  }
  // The own row from slot 7, behind a pong of kPong laid in exposed slots 1..3.
  static void RowBehindPong(std::initializer_list<Integer> codes) {
    HandInfo& own = custom(0);
    for (Integer q = 1; q <= 3; ++q)
      own.mj(q) = PaiInfo{TYP_PENG, kPong, static_cast<Integer>(60 + q)};
    own.meldEnd = 6;
    own.handStart = 7;
    LayOwnRow(codes, 100);
  }
  // Sets g_kouRule to 1, one entry per copy with pictures from 130, and g_kouTotalNum as the
  // count.
  static void SetKou(const std::vector<Kou>& kou) {
    g_kouRule = 1;
    g_kouTotalNum(0) = static_cast<Integer>(kou.size());
    for (std::size_t i = 0; i < kou.size(); ++i) {
      g_kouPai(0, static_cast<long>(i)) = kou[i].code;
      g_kouImage(0, static_cast<long>(i)) = static_cast<Integer>(130 + i);
      g_kouFree(static_cast<long>(i)) = kou[i].free;
    }
  }
  // What a press of the kong button leaves before the search.
  void Search(Integer flags, Integer state = 2) {
    ResetNetBuffers();
    platform->sound.log.clear();
    MainFormT& f = MainForm();
    for (int k = 0; k <= 4; ++k) {
      f.Operation(k).SetVisible(k == 2);
      f.Gang(k).SetVisible(false);
    }
    g_gangFlags = flags;
    g_actState = state;
    g_paiWidth(0) = 48;
    g_paiHeight(0) = 78;
    FindGang();
  }
  std::vector<std::string> Voices() const {
    std::vector<std::string> out;
    for (const std::string& line : platform->sound.log)
      if (line.rfind("create ", 0) == 0) out.push_back(line.substr(7));
    return out;
  }
  static std::vector<Integer> Options(Integer n) {
    return std::vector<Integer>(g_gangList.begin(), g_gangList.begin() + n);
  }
  static std::vector<bool> GangShown() {
    std::vector<bool> out;
    for (int k = 0; k <= 4; ++k)
      out.push_back(MainForm().Gang(k).Visible());
    return out;
  }
  // The standing tile a Gang button shows.
  static std::string Standing(Integer code) { return TilePicture(PaiPictureIndex(code, 4)); }
};

// The form a tile takes in a sent action record.
Integer Meld(Integer code) {
  return WireMeldTile(code);
}

TEST_F(KongSearch, OptionsComeAddedThenDiscardThenConcealedOnTheGangButtons) {
  // The pong's fourth tile in slot 7, three 4 of characters from slot 8, four 7 of bamboo
  // from slot 11.
  RowBehindPong({0x83, 0x44, 0x44, 0x44, 0x27, 0x27, 0x27, 0x27, 0x11, 0x12, 0x13});
  g_curPai = 0x44;
  Search(kAdded | kDiscard | kConcealed);

  // Options are row slots: 7 for the pong's fourth tile, 8 for the first of three tiles matching
  // the discard 0x44, and 11 for the first of four 0x27.
  EXPECT_EQ(Options(3), (std::vector<Integer>{7, 8, 11}));
  EXPECT_TRUE(Requests().empty());
  EXPECT_TRUE(Voices().empty());
  EXPECT_EQ(GangShown(), (std::vector<bool>{true, true, true, false, false}));
  MainFormT& f = MainForm();
  const std::vector<Integer> tiles = {0x83, 0x44, 0x27};
  for (int k = 0; k < 3; ++k) {
    const plat::Image& g = f.Gang(k);
    EXPECT_EQ(PictureOf(g), Standing(tiles[static_cast<std::size_t>(k)])) << k;
    // Buttons are 0.8 of the standing tile, 38.4 by 62.4, and each sits 62.4 × 0.8 = 49.92 higher
    // than the one before, so they overlap, the later ones deeper.
    EXPECT_DOUBLE_EQ(g.Width(), 48 * 0.8) << k;
    EXPECT_DOUBLE_EQ(g.Height(), 78 * 0.8) << k;
    EXPECT_DOUBLE_EQ(g.Left(), f.Operation(3).Left()) << k;
    EXPECT_DOUBLE_EQ(g.Top(), f.Operation(0).Top() - k * 78 * 0.8 * 0.8) << k;
    EXPECT_TRUE(g.Enabled()) << k;
  }
  EXPECT_GT(Depth(f.Gang(2)), Depth(f.Gang(1)));
  EXPECT_GT(Depth(f.Gang(1)), Depth(f.Gang(0)));
  for (int k : {0, 1, 3, 4})
    EXPECT_FALSE(f.Operation(k).Visible()) << k;
  EXPECT_TRUE(f.Operation(2).Visible());
  // 8 is half of g_countDownLen 16. The count then runs with its ticks reset and the number shown
  // in green.
  EXPECT_EQ(g_countDown, 8);
  EXPECT_TRUE(g_bTurnCount);
  EXPECT_EQ(g_turnTicks, 0);
  EXPECT_TRUE(f.Number.Visible());
  EXPECT_EQ(f.Number.ForeColor(), plat::Colour{0xFF00});
  EXPECT_TRUE(f.Time_Img.Visible());
}

// A single option is sent at once as the action of its kind, and the kong voice is spoken once.
// The kong button and the Gang buttons are hidden, and the countdown stays at 9. An added kong
// sends only its tile, in the last value.
TEST_F(KongSearch, OneOptionGoesAtOnceByItsKindWithTheVoiceOnce) {
  struct Case {
    const char* what;
    Integer flags;
    std::vector<Integer> row;
    Record want;
  };
  const Case cases[] = {
      {"the kong of the discard",
       kDiscard,
       {0x44, 0x44, 0x44, 0x11, 0x12},
       {OP_GANG, Meld(0x44), Meld(0x44), Meld(0x44)}},
      {"a concealed kong among several bits",
       kAdded | kDiscard | kConcealed,
       {0x27, 0x27, 0x27, 0x27, 0x11},
       {OP_ANGANG, Meld(0x27), Meld(0x27), Meld(0x27)}},
      {"an added kong among several bits",
       kAdded | kConcealed,
       {0x83, 0x11, 0x12, 0x13, 0x14},
       {OP_BUGANG, 0, 0, Meld(0x83)}},
  };
  for (const Case& c : cases) {
    NewHand();
    RowBehindPong({});
    HandInfo& own = custom(0);
    Integer image = 100;
    for (Integer code : c.row)
      own.mj(static_cast<Integer>(own.handStart + image - 100)) = PaiInfo{TYP_HAND, code, image++};
    own.sum = static_cast<Integer>(c.row.size());
    g_curPai = 0x44;
    Search(c.flags);
    EXPECT_EQ(Requests(), std::vector<Record>{c.want}) << c.what;
    EXPECT_EQ(Voices(), std::vector<std::string>{"/voices/v01B10a3.wav"}) << c.what;
    EXPECT_FALSE(MainForm().Operation(2).Visible()) << c.what;
    EXPECT_EQ(GangShown(), std::vector<bool>(5, false)) << c.what;
    EXPECT_EQ(g_countDown, 9) << c.what;
  }
}

// In state 3 the kinds are tried as added, then discard, then concealed, and the first found is
// sent silently. Dropping the added flag falls to the discard kong, and dropping both falls to the
// concealed one.
TEST_F(KongSearch, PlayedForThePlayerTheFirstKindGoesWithoutAWordOrAButton) {
  RowBehindPong({0x83, 0x44, 0x44, 0x44, 0x27, 0x27, 0x27, 0x27, 0x11, 0x12, 0x13});
  g_curPai = 0x44;
  const struct {
    Integer flags;
    Record want;
  } cases[] = {
      {kAdded | kDiscard | kConcealed, {OP_BUGANG, 0, 0, Meld(0x83)}},
      {kDiscard | kConcealed, {OP_GANG, Meld(0x44), Meld(0x44), Meld(0x44)}},
      {kConcealed, {OP_ANGANG, Meld(0x27), Meld(0x27), Meld(0x27)}},
  };
  for (const auto& c : cases) {
    Search(c.flags, 3);
    EXPECT_EQ(Requests(), std::vector<Record>{c.want}) << c.flags;
    EXPECT_TRUE(Voices().empty()) << c.flags;
    EXPECT_EQ(GangShown(), std::vector<bool>(5, false)) << c.flags;
    EXPECT_TRUE(MainForm().Operation(2).Visible()) << c.flags;
    EXPECT_EQ(g_countDown, 9) << c.flags;
  }
  // Nothing found, nothing sent.
  g_curPai = 0x15;
  // The row holds no three 0x15, so there is nothing to send.
  Search(kDiscard, 3);
  EXPECT_TRUE(Requests().empty());
}

TEST_F(KongSearch, NoOptionHidesTheOtherButtonsAndHalvesTheCountdown) {
  RowBehindPong({0x11, 0x12, 0x13, 0x14});
  g_curPai = 0x44;
  MainFormT& f = MainForm();
  Search(kAdded | kDiscard | kConcealed);
  EXPECT_TRUE(Requests().empty());
  EXPECT_TRUE(Voices().empty());
  EXPECT_EQ(GangShown(), std::vector<bool>(5, false));
  for (int k : {0, 1, 3, 4})
    EXPECT_FALSE(f.Operation(k).Visible()) << k;
  EXPECT_TRUE(f.Operation(2).Visible());
  EXPECT_EQ(g_countDown, 8);
  EXPECT_TRUE(f.Number.Visible());
}

TEST_F(KongSearch, KouCopiesStandInForTilesOfTheKong) {
  MainFormT& f = MainForm();
  // Three kou copies of the discard: option 21, showing the discard.
  RowBehindPong({0x11, 0x12, 0x13, 0x14});
  // The free flags differ across these copies, yet the kong is still found and sent.
  SetKou({{0x44, true}, {0x44, false}, {0x44, true}});
  g_curPai = 0x44;
  Search(kDiscard, 3);
  EXPECT_EQ(g_gangList(0), 21);
  EXPECT_EQ(PictureOf(f.Gang(0)), Standing(0x44));
  EXPECT_EQ(Requests(), (std::vector<Record>{{OP_GANG, Meld(0x44), Meld(0x44), Meld(0x44)}}));

  // One kou copy and two in the row make the kong too, from the row's first.
  NewHand();
  RowBehindPong({0x11, 0x44, 0x44, 0x14});
  SetKou({{0x44, false}});
  Search(kDiscard, 3);
  EXPECT_EQ(g_gangList(0), 8);

  // The pong's fourth tile only among the kou copies: an option per exposed entry.
  NewHand();
  RowBehindPong({0x11, 0x12, 0x13, 0x14});
  SetKou({{0x83, true}});
  Search(kAdded);
  EXPECT_EQ(Options(3), (std::vector<Integer>{1, 2, 3}));
  // Each of the three options points at a kou copy through g_gangKou.
  EXPECT_EQ((std::vector<Integer>{g_gangKou(0), g_gangKou(1), g_gangKou(2)}),
            (std::vector<Integer>{1, 1, 1}));
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(PictureOf(f.Gang(k)), Standing(kPong)) << k;
  EXPECT_EQ(GangShown(), (std::vector<bool>{true, true, true, false, false}));

  // A concealed kong of kou copies and row tiles, told by its tile.
  NewHand();
  RowBehindPong({0x11, 0x27, 0x27, 0x14});
  SetKou({{0x27, true}, {0x27, true}});
  Search(kConcealed, 3);
  EXPECT_EQ(Requests(), (std::vector<Record>{{OP_ANGANG, Meld(0x27), Meld(0x27), Meld(0x27)}}));
}

TEST_F(KongSearch, MoreOptionsThanButtonsKeepTheFirstFive) {
  // Two pongs whose fourth tiles are kou copies: three options each.
  HandInfo& own = custom(0);
  for (Integer q = 1; q <= 6; ++q)
    own.mj(q) = PaiInfo{TYP_PENG, q <= 3 ? Integer{0x83} : Integer{0x45}, 60};
  own.meldEnd = 9;
  own.handStart = 10;
  LayOwnRow({0x11, 0x12, 0x13, 0x14}, 100);
  SetKou({{0x83, true}, {0x45, true}});
  Search(kAdded);
  // Six options are found, three per pong, but the list and the buttons stop at five. State 3
  // still sends the first, the added kong of 0x83.
  EXPECT_EQ(Options(5), (std::vector<Integer>{1, 2, 3, 4, 5}));
  EXPECT_EQ(GangShown(), std::vector<bool>(5, true));
  Search(kAdded, 3);
  EXPECT_EQ(Requests(), (std::vector<Record>{{OP_BUGANG, 0, 0, Meld(0x83)}}));
}

// Four wild tiles 0x12 in the row yield no concealed kong, with and without the kou rule.
TEST_F(KongSearch, TheWildTileNeverMakesAConcealedKong) {
  for (Integer rule : {0, 1}) {
    NewHand();
    RowBehindPong({0x11, 0x12, 0x12, 0x12, 0x12, 0x13});
    g_wildPai = 0x12;
    if (rule) SetKou({});
    Search(kConcealed);
    EXPECT_TRUE(Requests().empty()) << rule;
    EXPECT_EQ(GangShown(), std::vector<bool>(5, false)) << rule;
  }
}

// A tile the kou table never holds is true. False comes when the row lacks the tile and either the
// last entry of it in use is marked used, or the table holds it only past g_kouTotalNum. IsInHand
// looks only at the row.
TEST_F(KongSearch, CanGangPaiAsksTheKouTilesOnlyWhenTheyHoldTheTile) {
  struct Case {
    const char* what;
    std::vector<Kou> kou;
    Integer total;  // kou entries in use
    Integer pai;
    bool want;
  };
  // The row holds 0x11 0x12 0x13.
  const Case cases[] = {
      {"not a kou tile, not in the row", {{0x44, false}}, 1, 0x27, true},
      {"a kou tile also in the row", {{0x12, false}}, 1, 0x12, true},
      {"the last kou entry of it free", {{0x27, false}, {0x27, true}}, 2, 0x27, true},
      {"the last kou entry of it used", {{0x27, true}, {0x27, false}}, 2, 0x27, false},
      {"held only past the entries in use", {{0x44, true}, {0x27, true}}, 1, 0x27, false},
  };
  for (const Case& c : cases) {
    NewHand();
    LayOwnRow({0x11, 0x12, 0x13});
    SetKou(c.kou);
    // Overrides the count SetKou wrote, leaving entries past it out of use.
    g_kouTotalNum(0) = c.total;
    EXPECT_EQ(CanGangPai(c.pai), c.want) << c.what;
    EXPECT_EQ(IsInHand(c.pai), c.pai == 0x12) << c.what;
  }
}

// True only when one wild tile 0x22 is the sole slot listed in g_gangList. For example, slot 9 for
// a lone wild tile at the row's end gives true, while 6 and 9, with 0x15 first, give false.
TEST_F(KongSearch, IsWildGangOnlyWhenASingleWildTileIsTheOnlyCandidate) {
  struct Case {
    const char* what;
    Integer flags;
    std::vector<Integer> row;
    bool want;
    std::vector<Integer> listed;
  };
  // The wild tile is 2 of bamboo; the row starts at slot 4.
  const Case cases[] = {
      {"one wild tile", kAdded, {0x11, 0x12, 0x13, 0x14, 0x16, 0x22}, true, {9}},
      {"two wild tiles", kAdded, {0x11, 0x12, 0x13, 0x16, 0x22, 0x22}, false, {8}},
      {"a red dragon first", kAdded, {0x11, 0x12, 0x15, 0x16, 0x17, 0x22}, false, {6, 9}},
      {"four wild tiles count as concealed",
       kConcealed,
       {0x11, 0x22, 0x22, 0x22, 0x22, 0x16},
       false,
       {5}},
  };
  for (const Case& c : cases) {
    NewHand();
    g_wildPai = 0x22;
    HandInfo& own = custom(0);
    Integer slot = own.handStart;
    for (Integer code : c.row)
      own.mj(slot++) = PaiInfo{TYP_HAND, code, 0};
    own.sum = static_cast<Integer>(c.row.size());
    // Filled with -7 so any entry left unwritten shows.
    g_gangList.Fill(-7);
    g_gangFlags = c.flags;
    EXPECT_EQ(IsWildGangOnly(), c.want) << c.what;
    EXPECT_EQ(Options(static_cast<Integer>(c.listed.size())), c.listed) << c.what;
  }
  // Below six concealed tiles nothing is looked at.
  NewHand();
  g_wildPai = 0x22;
  GiveRow(0, {0x22, 0x11, 0x12, 0x13, 0x14}, 0);
  g_gangList.Fill(-7);
  g_gangFlags = kAdded;
  EXPECT_FALSE(IsWildGangOnly());
  EXPECT_EQ(g_gangList(0), -7);
}

}  // namespace
