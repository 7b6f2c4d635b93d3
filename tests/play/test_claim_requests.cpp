// The action requests of the pong, kong, chow and win, byte for byte, the prospective meld
// each leaves in the next exposed slots, and the chow search over hand and kou tiles.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "play/chow_search.h"
#include "play/claim_requests.h"
#include "services/codes.h"
#include "services/pictures.h"
#include "support/turn_fixture.h"

namespace {

using Frame = std::vector<Byte>;

std::vector<Frame> QueuedFrames() {
  std::vector<Frame> out;
  // Frames are read from the read cursor up to the write cursor, kFrameSize bytes at a time,
  // wrapping at kRingSize. The cursors are not moved.
  for (Long at = g_sendRead; at != g_sendWrite; at = (at + kFrameSize) % kRingSize) {
    Frame f;
    for (Long i = 0; i < kFrameSize; ++i)
      f.push_back(g_sendBuf((at + i) % kRingSize));
    out.push_back(f);
  }
  return out;
}

// Reads a big-endian word: bytes 0x20 and 0x23 give 0x2023. at() throws if the index lies outside
// the frame.
Integer Word(const Frame& f, int at) {
  return static_cast<Integer>(f.at(static_cast<std::size_t>(at)) << 8 |
                              f.at(static_cast<std::size_t>(at) + 1));
}

struct Kou {
  Integer code;
  bool free;
};

// The claimed tile's picture. Each prospective meld must carry it in the claimed tile's entry.
constexpr Integer kClaimedImage = 90;

class ClaimRequests : public TurnTest {
 protected:
  void SetUp() override {
    TurnTest::SetUp();
    g_curPaiImage = kClaimedImage;
  }
  static void SetKou(const std::vector<Kou>& kou, Integer rule = 1) {
    g_kouRule = rule;
    g_kouTotalNum(0) = static_cast<Integer>(kou.size());
    for (std::size_t i = 0; i < kou.size(); ++i) {
      const long at = static_cast<long>(i);
      g_kouPai(0, at) = kou[i].code;
      // Kou pictures start at 120, apart from the row's pictures and the claimed tile's 90.
      g_kouImage(0, at) = static_cast<Integer>(120 + at);
      g_kouFree(at) = kou[i].free;
    }
  }
  // The prospective meld fills the three slots M() - 2 to M().
  static Integer M() { return custom(0).meldEnd; }
  // The single request queued: its frame.
  static Frame OnlyFrame() {
    const std::vector<Frame> frames = QueuedFrames();
    // A wrong frame count is recorded as a failure. If no frame was queued, a zero frame is
    // returned so the byte checks that follow still run without throwing.
    EXPECT_EQ(frames.size(), 1u);
    return frames.empty() ? Frame(kFrameSize, 0) : frames.front();
  }
};

TEST_F(ClaimRequests, APongRequestIsInstructionSevenWithTheSplitInByteSeventeen) {
  LayOwnRow({0x23, 0x23, 0x45});
  g_curPai = 0x23;
  Send_PengPai(0x23);
  const Frame f = OnlyFrame();
  // Byte 3 is the instruction, byte 6 the sender, bytes 8-9 the operation, then three words 0x2023
  // for the three tiles. Byte 17 is 2 because both 0x23 tiles come from the row here.
  const std::vector<std::pair<int, Byte>> header = {
      {0, 0},        {1, 0},     {2, 0},     {3, 7},     {4, 0},     {5, 0},
      {6, kOwnSeat}, {7, 0},     {8, 0},     {9, 8},     {10, 0x20}, {11, 0x23},
      {12, 0x20},    {13, 0x23}, {14, 0x20}, {15, 0x23}, {16, 0},    {17, 2}};
  for (const auto& [at, value] : header)
    EXPECT_EQ(f.at(static_cast<std::size_t>(at)), value) << "byte " << at;
  for (int at = 18; at < kFrameSize; ++at)
    if (at != 260 && at != 261) {
      EXPECT_EQ(f.at(static_cast<std::size_t>(at)), 0) << "byte " << at;
    }
  EXPECT_EQ(g_meldSplit, 0);
  EXPECT_EQ(g_bAnswered, -1);
}

TEST_F(ClaimRequests, APongCountsOnlyFreeKouCopiesUnderTheKouRule) {
  struct Case {
    const char* what;
    std::vector<Kou> kou;
    Integer rule;
    Integer fromRow;  // entries copied from the row, then the claimed tile
  };
  // Under the kou rule each free 0x23 copy takes one place from the row: 2, 1, 0. A used copy does
  // not, and with the rule at 0 both row copies are taken.
  const Case cases[] = {
      {"no kou copy", {}, 1, 2},
      {"one free copy", {{0x11, true}, {0x23, true}}, 1, 1},
      {"two free copies", {{0x23, true}, {0x23, true}}, 1, 0},
      {"a used copy does not count", {{0x23, false}, {0x23, true}}, 1, 1},
      {"the kou rule off ignores them", {{0x23, true}, {0x23, true}}, 0, 2},
  };
  for (const Case& c : cases) {
    NewHand();
    g_curPaiImage = kClaimedImage;
    LayOwnRow({0x12, 0x23, 0x23, 0x45});
    SetKou(c.kou, c.rule);
    // Emptying the ring leaves this case's frame as the only one queued.
    g_sendRead = g_sendWrite;
    const HandInfo& own = custom(0);
    for (Integer s = static_cast<Integer>(M() - 2); s <= M(); ++s)
      custom(0).mj(s) = PaiInfo{TYP_CHI, 0x77, 7};
    g_curPai = 0x23;
    Send_PengPai(0x23);
    const Frame f = OnlyFrame();
    EXPECT_EQ(f.at(17), c.fromRow) << c.what;
    for (int v = 1; v <= 3; ++v)
      EXPECT_EQ(Word(f, 8 + 2 * v), 0x2023) << c.what;
    for (Integer k = 0; k < c.fromRow; ++k) {
      const PaiInfo& e = own.mj(static_cast<Integer>(M() - 2 + k));
      EXPECT_EQ(e.typ, TYP_PENG) << c.what;
      EXPECT_EQ(e.pai, 0x23) << c.what;
      // The row is 0x12 0x23 0x23 0x45, so the copies come from slots handStart + 1 and + 2 in
      // order.
      EXPECT_EQ(e.image, own.mj(static_cast<Integer>(own.handStart + 1 + k)).image) << c.what;
    }
    const PaiInfo& claimed = own.mj(static_cast<Integer>(M() - 2 + c.fromRow));
    EXPECT_EQ(claimed.typ, TYP_PENG) << c.what;
    EXPECT_EQ(claimed.pai, 0x23) << c.what;
    EXPECT_EQ(claimed.image, kClaimedImage) << c.what;
    // With one free copy, M() - 2 holds the row copy, M() - 1 the claimed tile on picture 90, and
    // M() keeps 0x77.
    for (Integer s = static_cast<Integer>(M() - 1 + c.fromRow); s <= M(); ++s)
      EXPECT_EQ(own.mj(s).pai, 0x77) << c.what << " slot " << s << " was written";
    EXPECT_EQ(g_meldSplit, 0) << c.what;
  }
}

TEST_F(ClaimRequests, KongRequestsCountEveryKouCopyAndWriteWhatTheRowGives) {
  struct Case {
    const char* what;
    std::vector<Kou> kou;
    Integer rule;
    int sender;   // 1 the discard's kong, 2 the added kong, 3 the concealed kong
    Integer arg;  // slot, or the code for a concealed kong under the kou rule
    Integer gangKou;
    Integer op, v1, v2, v3;
    Byte split;
    std::vector<Integer> written;  // typ of mj(m-2), mj(m-1), mj(m); 0x77 left as it was
  };
  // The row: slots h..h+4 hold 0x31 0x31 0x31 0x45 0x46.
  const Case cases[] = {
      {"discard kong from the row",
       {},
       1,
       1,
       0,
       0,
       OP_GANG,
       0x2031,
       0x2031,
       0x2031,
       0,
       {TYP_GANG, TYP_GANG, TYP_GANG}},
      {"a used kou copy still counts",
       {{0x31, false}},
       1,
       1,
       0,
       0,
       OP_GANG,
       0x2031,
       0x2031,
       0x2031,
       1,
       {TYP_GANG, TYP_GANG, 0}},
      {"the kou rule off copies three",
       {{0x31, true}},
       0,
       1,
       0,
       0,
       OP_GANG,
       0x2031,
       0x2031,
       0x2031,
       0,
       {TYP_GANG, TYP_GANG, TYP_GANG}},
      {"three kou copies, option 21",
       {{0x31, true}, {0x31, true}, {0x31, true}},
       1,
       1,
       21,
       0,
       OP_GANG,
       0x2031,
       0x2031,
       0x2031,
       3,
       {0, 0, TYP_GANG}},
      {"added kong from the row", {}, 1, 2, 3, 0, OP_BUGANG, 0, 0, 0x2045, 0, {TYP_BUGANG, 0, 0}},
      {"added kong of a kou copy", {}, 1, 2, 3, 1, OP_BUGANG, 0, 0, 0x2045, 1, {TYP_BUGANG, 0, 0}},
      {"concealed kong, slot without the kou rule",
       {},
       0,
       3,
       0,
       0,
       OP_ANGANG,
       0x2031,
       0x2031,
       0x2031,
       0,
       {TYP_ANGANG, TYP_ANGANG, TYP_ANGANG}},
      {"concealed kong, one kou copy",
       {{0x31, true}},
       1,
       3,
       0x31,
       0,
       OP_ANGANG,
       0x2031,
       0x2031,
       0x2031,
       1,
       {TYP_ANGANG, TYP_ANGANG, 0}},
  };
  // A kong counts every kou copy, used or free, when the kou rule is on. One copy gives split 1
  // and leaves M() unwritten; three copies give split 3 and write only M(). With the rule off the
  // split is 0 and all three entries are written.
  for (const Case& c : cases) {
    NewHand();
    g_curPaiImage = kClaimedImage;
    LayOwnRow({0x31, 0x31, 0x31, 0x45, 0x46});
    SetKou(c.kou, c.rule);
    g_sendRead = g_sendWrite;
    HandInfo& own = custom(0);
    for (Integer s = static_cast<Integer>(M() - 2); s <= M(); ++s)
      own.mj(s) = PaiInfo{0x77, 0x77, 7};
    g_curPai = 0x31;
    // For the added kong, g_gangKou(0) is what byte 17 carries: 0 or 1.
    g_gangKou(0) = c.gangKou;
    const Integer h = own.handStart;
    // Option 21 goes through as it is, and a concealed kong under the kou rule passes the code
    // 0x31. Every other case passes a slot, e.g. handStart + 3 for the added kong of 0x45, hence
    // its v3 of 0x2045 and zero v1 and v2.
    const Integer arg = c.sender == 1 && c.arg == 21  ? Integer{21}
                        : c.sender == 3 && c.rule > 0 ? c.arg
                                                      : static_cast<Integer>(h + c.arg);
    if (c.sender == 1) Send_GangPai_1(arg);
    if (c.sender == 2) Send_GangPai_2(arg);
    if (c.sender == 3) Send_AnGang(arg);
    const Frame f = OnlyFrame();
    EXPECT_EQ(Word(f, 8), c.op) << c.what;
    EXPECT_EQ(Word(f, 10), c.v1) << c.what;
    EXPECT_EQ(Word(f, 12), c.v2) << c.what;
    EXPECT_EQ(Word(f, 14), c.v3) << c.what;
    EXPECT_EQ(f.at(17), c.split) << c.what;
    for (int k = 0; k < 3; ++k) {
      const PaiInfo& e = own.mj(static_cast<Integer>(M() - 2 + k));
      if (c.written[static_cast<std::size_t>(k)] == 0) {
        EXPECT_EQ(e.typ, 0x77) << c.what << " entry " << k << " was written";
      } else {
        EXPECT_EQ(e.typ, c.written[static_cast<std::size_t>(k)]) << c.what << " entry " << k;
      }
    }
    // Every kong request leaves g_meldSplit at 0 and g_bAnswered at -1, as the pong does.
    EXPECT_EQ(g_meldSplit, 0) << c.what;
    EXPECT_EQ(g_bAnswered, -1) << c.what;
  }
}

TEST_F(ClaimRequests, TheConcealedKongOfFourKouCopiesCarriesTheStaleEntryForward) {
  LayOwnRow({0x45, 0x46});
  // All four copies come from the kou table, the first one already used, and byte 17 carries 4.
  SetKou({{0x31, false}, {0x31, true}, {0x31, true}, {0x31, true}});
  HandInfo& own = custom(0);
  // With nothing taken from the row, the entry already in M() - 2 ends up copied into M() - 1 and
  // M(), code 0x19 included.
  own.mj(static_cast<Integer>(M() - 2)) = PaiInfo{TYP_PENG, 0x19, 55};
  Send_AnGang(0x31);
  const Frame f = OnlyFrame();
  EXPECT_EQ(f.at(17), 4);
  EXPECT_EQ(Word(f, 14), 0x2031);
  EXPECT_EQ(own.mj(static_cast<Integer>(M() - 2)).typ, TYP_PENG);
  EXPECT_EQ(own.mj(static_cast<Integer>(M() - 1)).pai, 0x19);
  EXPECT_EQ(own.mj(M()).pai, 0x19);
}

TEST_F(ClaimRequests, TheWinRequestSendsNothingButItsCode) {
  LayOwnRow({0x45, 0x46});
  // Set to 0 to show that the win request leaves g_bAnswered alone, unlike the claim requests,
  // which set it to -1.
  g_bAnswered = 0;
  Send_Hu();
  const Frame f = OnlyFrame();
  // Bytes 2-3 read as 7, the same instruction the claim requests carry in byte 3.
  EXPECT_EQ(Word(f, 2), 7);
  EXPECT_EQ(Word(f, 8), OP_HU);
  for (int at = 10; at <= 17; ++at)
    EXPECT_EQ(f.at(static_cast<std::size_t>(at)), 0) << "byte " << at;
  EXPECT_EQ(g_bAnswered, 0);
}

TEST_F(ClaimRequests, KouTestsCountAndFindByCodeWithinTheirOwnLimits) {
  g_kouTotalNum(0) = 3;
  const Kou kou[] = {{0x21, false}, {0x22, true}, {0x23, false}};
  for (long i = 0; i < 3; ++i) {
    g_kouPai(0, i) = kou[i].code;
    g_kouFree(i) = kou[i].free;
  }
  // Index 5 lies past the count of 3, so only a search that ignores the count can find it.
  g_kouPai(0, 5) = 0x35;  // past the count
  g_kouFree(5) = true;
  // The used entries among the first three are 0x21 and 0x23.
  EXPECT_EQ(KouUsedNum(), 2);
  EXPECT_TRUE(IsKouFree(0x122));  // only the code byte counts
  EXPECT_FALSE(IsKouFree(0x21));
  EXPECT_FALSE(IsKouFree(0x35));
  EXPECT_TRUE(IsInKou(0x21));
  // IsInKou finds 0x35 past the count, while IsKouFree does not, though index 5 is marked free.
  EXPECT_TRUE(IsInKou(0x35));
  EXPECT_FALSE(IsInKou(0x24));
}

// The chow options the search found, as code pairs: the request's when it sent one.
class ChowSearch : public ClaimRequests {
 protected:
  static std::vector<std::pair<Integer, Integer>> Options() {
    std::vector<std::pair<Integer, Integer>> out;
    const std::vector<Frame> frames = QueuedFrames();
    // When one option was requested at once, its partners come from the frame's words 10 and 12,
    // low byte only. Otherwise the visible Chi buttons are read in pairs, three at most, through
    // g_chiList into the scratch row custom(4).
    if (!frames.empty()) {
      out.emplace_back(Word(frames.front(), 10) & 0xFF, Word(frames.front(), 12) & 0xFF);
      return out;
    }
    for (int k = 0; k < 6 && MainForm().Chi(k).Visible(); k += 2)
      out.emplace_back(custom(4).mj(g_chiList(k)).pai, custom(4).mj(g_chiList(k + 1)).pai);
    return out;
  }
};

TEST_F(ChowSearch, FindsTheSequencesTheClaimedTileCompletes) {
  struct Case {
    const char* what;
    Integer claimed;
    std::initializer_list<Integer> row;
    std::vector<Kou> kou;
    Integer wild;
    std::vector<std::pair<Integer, Integer>> options;
  };
  // A wild value of -1 sets no wild tile. For 0x23 the pairs below, between and above come in that
  // order. A free kou partner comes second in its pair, and a used one gives no option. With 0x81
  // wild the pair 0x81 0x82 is not offered, while 0x21 wild still serves.
  const Case cases[] = {
      {"three options",
       0x23,
       {0x21, 0x22, 0x24, 0x25, 0x45},
       {},
       -1,
       {{0x21, 0x22}, {0x22, 0x24}, {0x24, 0x25}}},
      {"rank 1", 0x21, {0x22, 0x23, 0x29}, {}, -1, {{0x22, 0x23}}},
      {"rank 9", 0x29, {0x21, 0x27, 0x28}, {}, -1, {{0x27, 0x28}}},
      {"rank 8", 0x28, {0x26, 0x27, 0x29}, {}, -1, {{0x26, 0x27}, {0x27, 0x29}}},
      {"another suit's ranks", 0x23, {0x11, 0x12, 0x44, 0x45}, {}, -1, {}},
      {"a free kou partner", 0x23, {0x24, 0x31}, {{0x22, true}}, -1, {{0x24, 0x22}}},
      {"a used kou partner", 0x23, {0x24, 0x31}, {{0x22, false}}, -1, {}},
      {"a head wild tile is skipped", 0x83, {0x81, 0x82, 0x84}, {}, 0x81, {{0x82, 0x84}}},
      {"a wild tile inside the suit counts", 0x23, {0x81, 0x21, 0x22}, {}, 0x21, {{0x21, 0x22}}},
  };
  for (const Case& c : cases) {
    NewHand();
    g_curPaiImage = kClaimedImage;
    LayOwnRow(c.row);
    SetKou(c.kou);
    g_wildPai = c.wild;
    g_sendRead = g_sendWrite;
    g_curPai = c.claimed;
    // One option sends a request and several put up buttons; Options reads whichever happened.
    FindChi(c.claimed);
    EXPECT_EQ(Options(), c.options) << c.what;
  }
}

TEST_F(ChowSearch, AKouTileBeyondTheCountIsNeverUsed) {
  LayOwnRow({0x24, 0x31});
  SetKou({{0x11, true}});
  // A free 0x22 at index 1 would complete 0x23 with 0x24, but the count of 1 keeps it out.
  g_kouPai(0, 1) = 0x22;
  g_kouFree(1) = true;
  g_sendRead = g_sendWrite;
  FindChi(0x23);
  EXPECT_TRUE(QueuedFrames().empty());
  EXPECT_FALSE(MainForm().Chi(0).Visible());
}

TEST_F(ChowSearch, SeveralOptionsStandOnChiButtonsAndHalveTheCountdown) {
  LayOwnRow({0x21, 0x22, 0x22, 0x24, 0x25, 0x45});
  OfferToOwnSeat(5);
  // Three options halve this to 15 / 2 = 7, rounded down, and the tick count restarts at 0.
  g_countDownLen = 15;
  g_curPai = 0x23;
  g_sendRead = g_sendWrite;
  FindChi(0x23);
  MainFormT& f = MainForm();
  EXPECT_TRUE(QueuedFrames().empty());
  // The sorted scratch row is 0x45 0x21 0x22 0x22 0x24 0x25: the second copy of rank 2 is
  // named.
  EXPECT_EQ(g_chiList(1), custom(4).handStart + 3);
  // Chi buttons are 0.8 of a 48 x 78 tile, 38.4 x 62.4, with an option's two tiles side by side
  // from Operation(1)'s left. Each option stands 0.8 * 62.4 = 49.92 above the one before, starting
  // from Operation(0)'s top.
  const double w = 48 * 0.8;
  const double h = 78 * 0.8;
  for (int k = 0; k < 6; ++k) {
    const plat::Image& chi = f.Chi(k);
    EXPECT_TRUE(chi.Visible()) << k;
    EXPECT_TRUE(chi.Enabled()) << k;
    EXPECT_DOUBLE_EQ(chi.Width(), w) << k;
    EXPECT_DOUBLE_EQ(chi.Height(), h) << k;
    EXPECT_DOUBLE_EQ(chi.Left(), f.Operation(1).Left() + (k % 2) * w) << k;
    EXPECT_DOUBLE_EQ(chi.Top(), f.Operation(0).Top() - (k / 2) * h * 0.8) << k;
    // Each button shows the picture of its own tile from the scratch row.
    EXPECT_EQ(PictureOf(chi), TilePicture(PaiPictureIndex(custom(4).mj(g_chiList(k)).pai, 4))) << k;
  }
  EXPECT_TRUE(f.Operation(0).Visible());
  // Only Operation(0) stays shown; the others are hidden and disabled while the options wait.
  for (int k = 1; k <= 4; ++k) {
    EXPECT_FALSE(f.Operation(k).Visible()) << k;
    EXPECT_FALSE(f.Operation(k).Enabled()) << k;
  }
  EXPECT_EQ(g_countDown, 7);
  EXPECT_TRUE(g_bTurnCount);
  EXPECT_EQ(g_turnTicks, 0);
  EXPECT_EQ(f.Number.Caption(), "7");
  EXPECT_EQ(f.Number.ForeColor(), plat::Colour{0xFF00});
  EXPECT_TRUE(f.Number.Visible());
  EXPECT_TRUE(f.Time_Img.Visible());
}

TEST_F(ChowSearch, OneOptionIsRequestedAtOnceWithTheKouPartnerSecond) {
  struct Case {
    const char* what;
    std::initializer_list<Integer> row;
    Integer v1, v2;
  };
  // The kou partner's word has high byte 0x28 where a row tile's has 0x20. It is sent second even
  // when the same code also lies in the row.
  const Case cases[] = {
      {"the kou partner sorts first", {0x24, 0x31}, 0x2024, 0x2822},
      {"a partner also in hand travels as kou", {0x22, 0x24, 0x31}, 0x2024, 0x2822},
  };
  for (const Case& c : cases) {
    NewHand();
    g_curPaiImage = kClaimedImage;
    LayOwnRow(c.row);
    SetKou({{0x22, true}});
    OfferToOwnSeat(5);
    // Preset so the check can show that a single option leaves the countdown and ticks as they
    // were.
    g_countDown = 9;
    g_turnTicks = 3;
    g_curPai = 0x23;
    g_sendRead = g_sendWrite;
    FindChi(0x23);
    const Frame f = OnlyFrame();
    EXPECT_EQ(Word(f, 8), OP_CHI) << c.what;
    EXPECT_EQ(Word(f, 10), c.v1) << c.what;
    EXPECT_EQ(Word(f, 12), c.v2) << c.what;
    EXPECT_EQ(Word(f, 14), 0x2023) << c.what;
    EXPECT_EQ(f.at(17), 0) << c.what;
    EXPECT_EQ(g_bAnswered, -1) << c.what;
    EXPECT_FALSE(MainForm().Operation(0).Visible()) << c.what;
    EXPECT_FALSE(MainForm().Chi(0).Visible()) << c.what;
    EXPECT_EQ(g_countDown, 9) << c.what;
    EXPECT_EQ(g_turnTicks, 3) << c.what;
    // The meld waits in the exposed slots, the claimed tile last.
    const HandInfo& own = custom(0);
    EXPECT_EQ(own.mj(static_cast<Integer>(M() - 2)).pai, 0x22) << c.what;
    EXPECT_EQ(own.mj(static_cast<Integer>(M() - 1)).pai, 0x24) << c.what;
    EXPECT_EQ(own.mj(M()).pai, 0x23) << c.what;
    EXPECT_EQ(own.mj(M()).image, kClaimedImage) << c.what;
    // g_chiList(1) names the row slot of the partner 0x24 from the hand.
    EXPECT_EQ(g_chiList(1), FindPai(0x24)) << c.what;
  }
}

}  // namespace
