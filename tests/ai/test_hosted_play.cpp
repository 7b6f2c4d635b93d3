// The hosted play: an open offer judged (win, kong, pong, chow or the pass) and, on a
// discard turn with nothing claimed, the tile the evaluation values least discarded.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ai/auto_play.h"
#include "ai/decisions.h"
#include "platform/platform.h"
#include "services/codes.h"
#include "services/sound.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "support/sound_files.h"
#include "support/temp_dir.h"
#include "support/turn_fixture.h"

namespace {

using Codes = std::vector<Integer>;

struct Record {
  Integer cmd, value0, value3;
  bool operator==(const Record&) const = default;
};
std::vector<Record> Queued() {
  std::vector<Record> out;
  for (const SentRecord& r : QueuedRecords())
    out.push_back({r.cmd, r.value(0), r.value(3)});
  return out;
}
const Record kPass = {7, OP_PASS, 0};
Record Discard(Integer tile) {
  return {2, 0, static_cast<Integer>(0x4000 | tile)};
}
Record Claim(Integer op, Integer tile) {
  return {7, op, static_cast<Integer>(0x2000 | tile)};
}

constexpr Integer kClaimedImage = 90;
// Thirteen tiles: a pair of bamboo 3 beside sets and pairs, no red dragon (it would be a
// single-tile kong of its own).
const Codes kThirteen = {0x81, 0x82, 0x83, 0x47, 0x48, 0x49, 0x23,
                         0x23, 0x26, 0x11, 0x11, 0x12, 0x12};
// Fourteen: one lone white dragon among sets and pairs.
const Codes kFourteen = {0x89, 0x88, 0x87, 0x44, 0x45, 0x46, 0x42,
                         0x42, 0x23, 0x24, 0x25, 0x27, 0x27, 0x16};

class HostedPlay : public TurnTest {
 protected:
  void SetUp() override {
    TurnTest::SetUp();
    g_bHosted = TRUE16;
    g_curPaiImage = kClaimedImage;
    P().sound.Open();
    g_bSound = TRUE16;
    g_voicePath = voices_.Path() + "/";
    Detail(0).voiceDialect = "m";
    Detail(0).voiceCode = "1";
    Detail(0).sex = 1;
    for (const char* ending : {"a1.wav", "a2.wav", "a9.wav"})
      SoundFolder::WriteWav(g_voicePath + "vm110" + ending);
  }
  // The own row of these codes on pictures 0.., laid out as drawn.
  static void Row(const Codes& codes) {
    GiveRow(0, {}, 0);
    HandInfo& own = custom(0);
    Integer image = 0;
    for (Integer code : codes)
      own.mj(own.handStart + own.sum++) = PaiInfo{TYP_HAND, code, image++};
    SetStandingPaiSizes();
    for (Integer i = own.handStart; i < own.handStart + own.sum; ++i) {
      const RowSpot spot = RowSpotOf(0, i, false);
      MainForm().MJ_Image(own.mj(i).image).Move(spot.left, spot.top, 48, 78);
    }
  }
  // The countdown has run out: the scheduler plays the turn.
  static void TimeOut() {
    g_actState = 3;
    AutoPlay();
  }
  // The voice files played, by their endings.
  std::vector<std::string> Voices() {
    std::vector<std::string> out;
    for (const std::string& line : P().sound.log)
      if (line.rfind("create " + g_voicePath, 0) == 0) out.push_back(line.substr(line.size() - 6));
    return out;
  }

  TempDir voices_{"tarmj-voices"};
};

TEST_F(HostedPlay, AnOpenOfferIsJudgedAndADiscardFollowsOnlyWhenNothingIsClaimed) {
  struct Case {
    const char* what;
    Codes row;
    Integer mask;
    Integer offered;
    Integer wild;
    std::vector<Record> want;
    std::vector<std::string> voices;
  };
  const Case cases[] = {
      {"win and pong offered: the win alone",
       kThirteen,
       OP_HU | OP_PENG | OP_PASS,
       0x23,
       0,
       {{7, OP_HU, 0}},
       {"a9.wav"}},
      {"a lone wild tile's kong is left and the pong is asked",
       kThirteen,
       OP_BUGANG | OP_PENG | OP_PASS,
       0x23,
       0x83,
       {Claim(OP_PENG, 0x23)},
       {"a2.wav"}},
      {"a pong declined, a chow taken: no pass",
       {0x81, 0x82, 0x83, 0x47, 0x48, 0x49, 0x22, 0x23, 0x26, 0x11, 0x11, 0x12, 0x12},
       OP_PENG | OP_CHI | OP_PASS,
       0x24,
       0,
       {Claim(OP_CHI, 0x24)},
       {"a1.wav"}},
      {"a pong with one copy declined: the pass alone",
       kThirteen,
       OP_PENG | OP_PASS,
       0x26,
       0,
       {kPass},
       {}},
      {"nothing taken on a discard turn: the pass, then the chosen tile",
       kFourteen,
       OP_PASS,
       0,
       0,
       {kPass, Discard(0x16)},
       {}},
      {"a concealed kong worth it goes alone",
       {0x89, 0x88, 0x87, 0x44, 0x45, 0x46, 0x42, 0x23, 0x24, 0x25, 0x27, 0x27, 0x27, 0x27},
       OP_ANGANG | OP_PASS,
       0,
       0,
       {Claim(OP_ANGANG, 0x27)},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetNetBuffers();
    P().sound.log.clear();
    Row(c.row);
    g_wildPai = c.wild;
    g_curPai = c.offered;
    OfferToOwnSeat(c.mask);
    TimeOut();
    EXPECT_EQ(Queued(), c.want);
    EXPECT_EQ(Voices(), c.voices);
    EXPECT_EQ(g_bAnswered, TRUE16);
  }
}

TEST_F(HostedPlay, TheVoicePlaysOnceAtFullVolume) {
  Row(kThirteen);
  g_curPai = 0x23;
  OfferToOwnSeat(OP_PENG | OP_PASS);
  TimeOut();
  const std::vector<std::string>& log = P().sound.log;
  const auto create = std::find(log.begin(), log.end(), "create " + g_voicePath + "vm110a2.wav");
  ASSERT_NE(create, log.end());
  EXPECT_EQ(std::vector<std::string>(create + 1, log.end()),
            (std::vector<std::string>{"play once", "volume 0"}));
}

TEST_F(HostedPlay, TheButtonsAreWithdrawn) {
  MainFormT& f = MainForm();
  Row(kThirteen);
  g_curPai = 0x29;
  OfferToOwnSeat(OP_PASS | OP_CHI | OP_PENG);
  f.Chi(0).SetVisible(true);
  f.Gang(0).SetVisible(true);
  TimeOut();
  for (int i = 0; i <= 4; ++i)
    EXPECT_FALSE(f.Operation(i).Visible() || f.Operation(i).Enabled()) << i;
  EXPECT_FALSE(f.Chi(0).Visible());
  EXPECT_FALSE(f.Gang(0).Visible());
}

TEST_F(HostedPlay, TheDiscardLiesInTheMiddleAndTheRowClosesBesideTheMelds) {
  MainFormT& f = MainForm();
  // A pong laid before the row: the row starts three slots on, shifted back by the melds.
  custom(0).handStart = 7;
  g_meldNum(0) = 3;
  Row({0x89, 0x88, 0x87, 0x44, 0x45, 0x46, 0x16, 0x42, 0x42, 0x23, 0x24});
  OfferToOwnSeat(OP_PASS);
  TimeOut();
  ASSERT_EQ(Queued(), (std::vector<Record>{kPass, Discard(0x16)}));

  plat::Image& tile = f.MJ_Image(6);
  EXPECT_DOUBLE_EQ(tile.Width(), 36);
  EXPECT_DOUBLE_EQ(tile.Left(), (1024 - 36) / 2.0 - 6) << "centred by its standing size";
  EXPECT_EQ(g_curPaiImage, 6);
  EXPECT_EQ(g_lastSeat, 0);
  EXPECT_EQ(g_bMayDiscard, 0);

  const HandInfo& own = custom(0);
  EXPECT_EQ(own.sum, 10);
  EXPECT_EQ(OwnCodes(),
            (std::vector<Integer>{0x87, 0x88, 0x89, 0x42, 0x42, 0x44, 0x45, 0x46, 0x23, 0x24}))
      << "sorted, the gap closed";
  EXPECT_EQ(g_paiWidth(0), 48) << "the standing size again";
  for (Integer i = own.handStart; i < own.handStart + own.sum; ++i) {
    const plat::Image& p = f.MJ_Image(own.mj(i).image);
    EXPECT_DOUBLE_EQ(p.Left(), own.handX + (i - 3) * 48) << i;
    EXPECT_DOUBLE_EQ(p.Top(), own.handY) << i;
  }
}

TEST_F(HostedPlay, AChowNamesItsPartnersInTheRowThatHoldsTheUsableKouTiles) {
  // A free kou tile sorts before the row (dots come first), so every row slot is one further
  // on in the scratch row the chow request reads.
  g_kouRule = 1;
  g_kouTotalNum(0) = 1;
  g_kouPai(0, 0) = 0x89;
  g_kouImage(0, 0) = 120;
  g_kouFree(0) = true;
  Row({0x81, 0x82, 0x83, 0x47, 0x48, 0x49, 0x22, 0x23, 0x26, 0x11, 0x11, 0x12, 0x12});
  g_curPai = 0x24;
  OfferToOwnSeat(OP_CHI | OP_PASS);
  TimeOut();
  const std::vector<SentRecord> sent = QueuedRecords();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].value(0), OP_CHI);
  EXPECT_EQ(sent[0].value(1) & 0xFF, 0x22);
  EXPECT_EQ(sent[0].value(2) & 0xFF, 0x23);
  const HandInfo& own = custom(0);
  const Integer m = own.meldEnd;
  EXPECT_EQ(own.mj(m - 2).pai, 0x22);
  EXPECT_EQ(own.mj(m - 1).pai, 0x23);
  EXPECT_EQ(own.mj(m).pai, 0x24);
  EXPECT_EQ(g_chiList(0), FindPai(0x22));
  EXPECT_EQ(g_chiList(1), FindPai(0x23));
}

TEST_F(HostedPlay, AWinOnADiscardStandsTheTileAtTheRowsEndAtTheLayoutsScale) {
  for (const float scale : {1.0f, 0.78125f}) {
    SCOPED_TRACE(scale);
    g_scaleX = g_scaleY = scale;
    Row(kThirteen);
    g_curPai = 0x23;
    OfferToOwnSeat(OP_HU | OP_PASS);
    TimeOut();
    const HandInfo& own = custom(0);
    const plat::Image& last = MainForm().MJ_Image(own.mj(own.handStart + own.sum - 1).image);
    const plat::Image& tile = MainForm().MJ_Image(kClaimedImage);
    const double w = scale == 1.0f ? 48 : 38;
    EXPECT_DOUBLE_EQ(tile.Width(), w);
    EXPECT_DOUBLE_EQ(tile.Height(), scale == 1.0f ? 78 : 61);
    EXPECT_DOUBLE_EQ(tile.Left(), last.Left() + w);
    EXPECT_DOUBLE_EQ(tile.Top(), own.handY);
    EXPECT_EQ(PictureOf(tile), TilePicture(PaiPictureIndex(0x23, 0)));
  }
}

// Mended: a kong judged worth taking that the kong search could not find sent nothing and,
// on the own draw, held the discard back; the pass and the discard follow instead.
TEST_F(HostedPlay, AKongTheSearchCannotFindLeavesThePassAndTheDiscard) {
  // Two wild tiles: no lone wild tile, and no pong for the search to add to.
  Row(kFourteen);
  g_wildPai = 0x27;
  ASSERT_TRUE(IsGangWorth());
  OfferToOwnSeat(OP_BUGANG | OP_PASS);
  TimeOut();
  EXPECT_EQ(Queued(), (std::vector<Record>{kPass, Discard(0x16)}));
  EXPECT_EQ(custom(0).sum, 13);
}

// Mended: with no concealed tile left the discard was a meld tile and the row went below
// empty.
TEST_F(HostedPlay, WithoutATileToDiscardThePassGoesAlone) {
  Row({});
  g_kouTotalNum(0) = 2;  // two kou tiles make the empty row due
  OfferToOwnSeat(OP_PASS);
  TimeOut();
  EXPECT_FALSE(P().ended);
  EXPECT_EQ(Queued(), std::vector<Record>{kPass});
  EXPECT_EQ(custom(0).sum, 0);
}

TEST_F(HostedPlay, AFailureRestoresTheHallAndEnds) {
  P().windows.insert("Vexel山庄");
  g_hallCaption = "Vexel山庄";
  // A slot without a tile: the evaluation cannot count it.
  Row({0x81, 0x82, 0x83, 0x00, 0x47, 0x48, 0x49, 0x23, 0x23, 0x26, 0x11, 0x11, 0x12, 0x12});
  OfferToOwnSeat(OP_PASS);
  EXPECT_THROW(TimeOut(), plat::ProgramEnded);
  bool restored = false;
  for (const plat::HallMessage& m : platform->hallReceived)
    restored = restored || (m.sent && m.msg == 0x112 && m.wParam == 0xF120);
  EXPECT_TRUE(restored);
  EXPECT_EQ(Queued(), std::vector<Record>{kPass}) << "no discard of a tile that is none";
}

}  // namespace
