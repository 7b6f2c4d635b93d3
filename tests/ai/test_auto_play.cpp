// The time-out play: the claim buttons withdrawn, a pass on an open offer and, on a
// discard turn, the newest tile laid in the middle of the table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/auto_play.h"
#include "platform/platform.h"
#include "services/codes.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "support/turn_fixture.h"

namespace {

using Codes = std::vector<Integer>;

// Only the command and values 0 and 3 of each queued record are kept. The defaulted equality
// compares them field by field, so a case can compare whole sequences with EXPECT_EQ.
struct Record {
  Integer cmd, value0, value3;
  bool operator==(const Record&) const = default;
};
// Every record queued for the server, in queue order, reduced to a Record.
std::vector<Record> Queued() {
  std::vector<Record> out;
  for (const SentRecord& r : QueuedRecords())
    out.push_back({r.cmd, r.value(0), r.value(3)});
  return out;
}
// The record an open claim offer is answered with in these cases.
const Record kPass = {7, 1, 0};

// Thirteen tiles; With adds a fourteenth as the newest, which makes a discard due.
const Codes kThirteen = {0x81, 0x83, 0x85, 0x47, 0x48, 0x49, 0x23,
                         0x23, 0x26, 0x11, 0x11, 0x15, 0x16};

class TimeOutPlay : public TurnTest {
 protected:
  // The own row of these codes on pictures 0.., laid out as drawn.
  static void Row(const Codes& codes) {
    // The row is emptied first, then the codes are appended from handStart. Pictures are numbered
    // from 0, so the newest tile of a fourteen-tile row sits on picture 13.
    GiveRow(0, {}, 0);
    HandInfo& own = custom(0);
    Integer image = 0;
    for (Integer code : codes)
      own.mj(own.handStart + own.sum++) = PaiInfo{TYP_HAND, code, image++};
    // The standing sizes are set before the spots are computed, and each picture is given the
    // standing 48 x 78.
    SetStandingPaiSizes();
    for (Integer i = own.handStart; i < own.handStart + own.sum; ++i) {
      const RowSpot spot = RowSpotOf(0, i, false);
      MainForm().MJ_Image(own.mj(i).image).Move(spot.left, spot.top, 48, 78);
    }
  }
  static Codes With(Integer newest) {
    Codes c = kThirteen;
    c.push_back(newest);
    return c;
  }
};

TEST_F(TimeOutPlay, PassesAnOpenOfferAndDiscardsTheNewestTileOnADiscardTurn) {
  struct Case {
    const char* what;
    Codes row;
    bool answered;
    std::vector<Record> want;
    Integer sumAfter;
  };
  // A discard of 0x42 is sent as command 2 with value 0x4042 in slot 3. With a 0x05 newest only
  // the pass goes out and the row keeps 14 tiles.
  const Case cases[] = {
      {"an open claim offer", kThirteen, false, {kPass}, 13},
      {"a discard turn already answered", With(0x42), true, {{2, 0, 0x4042}}, 13},
      {"both: the pass first", With(0x42), false, {kPass, {2, 0, 0x4042}}, 13},
      {"a bonus tile newest", With(0x05), false, {kPass}, 14},
      {"an answered offer, no discard due", kThirteen, true, {}, 13},
  };
  for (const Case& c : cases) {
    // Cleared per case, so Queued holds only what this case sent.
    ResetNetBuffers();
    Row(c.row);
    g_bAnswered = c.answered ? TRUE16 : FALSE16;
    // Set in every case. For a fourteen-tile row it ends cleared whether or not a discard was
    // sent, as the bonus-tile case shows.
    g_bMayDiscard = TRUE16;
    AutoPlayTimeout();
    EXPECT_EQ(Queued(), c.want) << c.what;
    EXPECT_EQ(custom(0).sum, c.sumAfter) << c.what;
    EXPECT_EQ(g_bAnswered, TRUE16) << c.what;
    EXPECT_EQ(g_bMayDiscard, c.row.size() == 14 ? 0 : TRUE16) << c.what;
  }
}

TEST_F(TimeOutPlay, TheButtonsAndOptionsAreWithdrawn) {
  MainFormT& f = MainForm();
  Row(kThirteen);
  // Chi 0..5 and Gang 0..4 are also forced visible and enabled, so the withdrawal is observed on
  // every member.
  OfferToOwnSeat(OP_PASS | OP_CHI | OP_PENG);
  for (int i = 0; i <= 5; ++i) {
    f.Chi(i).SetVisible(true);
    f.Chi(i).SetEnabled(true);
  }
  for (int i = 0; i <= 4; ++i) {
    f.Gang(i).SetVisible(true);
    f.Gang(i).SetEnabled(true);
  }
  AutoPlayTimeout();
  // The picture each Operation member must show once withdrawn, by index.
  const int idle[] = {141, 144, 147, 153, 156};
  for (int i = 0; i <= 4; ++i) {
    EXPECT_FALSE(f.Operation(i).Visible() || f.Operation(i).Enabled()) << i;
    EXPECT_EQ(PictureOf(f.Operation(i)), "GIF/" + std::to_string(idle[i])) << i;
    EXPECT_FALSE(f.Gang(i).Visible() || f.Gang(i).Enabled()) << i;
  }
  for (int i = 0; i <= 5; ++i)
    EXPECT_FALSE(f.Chi(i).Visible() || f.Chi(i).Enabled()) << i;
}

TEST_F(TimeOutPlay, TheNewestTileLiesInTheMiddleAndTheRowStays) {
  MainFormT& f = MainForm();
  // The 0x87 is the newest, at slot handStart + 13 on picture 13; lefts keeps the first thirteen
  // pictures' positions.
  Row(With(0x87));
  const HandInfo& own = custom(0);
  std::vector<double> lefts;
  for (Integer i = own.handStart; i < own.handStart + 13; ++i)
    lefts.push_back(f.MJ_Image(own.mj(i).image).Left());
  AutoPlayTimeout();

  plat::Image& tile = f.MJ_Image(13);
  // Centred by its standing size: 6 pixels left of and 14 above a lying tile's centre.
  EXPECT_DOUBLE_EQ(tile.Left(), (1024 - 36) / 2.0 - 6);
  // (768 - 50) / 2 = 359, less 14 gives 345; likewise (1024 - 36) / 2 = 494, less 6 gives 488.
  EXPECT_DOUBLE_EQ(tile.Top(), (768 - 50) / 2.0 - 14);
  EXPECT_DOUBLE_EQ(tile.Width(), 36);
  EXPECT_DOUBLE_EQ(tile.Height(), 50);
  EXPECT_EQ(PictureOf(tile), "GIF/" + std::to_string(201 + 27 + 6)) << "the own laid 7 of dots";
  EXPECT_TRUE(tile.Visible());
  // Only the first lightweight child is checked: it must be the tile, then the loop stops.
  for (const plat::Control* c : f.Pic1.Children()) {
    if (!c->IsLightweight()) continue;
    EXPECT_EQ(c, &tile) << "behind every other picture";
    break;
  }
  EXPECT_EQ(g_curPaiImage, 13);
  EXPECT_EQ(g_lastSeat, 0);
  EXPECT_EQ(own.sum, 13);
  // The row's count drops to 13, but the slot past it still holds the laid tile's record.
  EXPECT_EQ(own.mj(own.handStart + 13), (PaiInfo{TYP_HAND, 0x87, 13})) << "kept past the row";
  for (Integer i = own.handStart; i < own.handStart + 13; ++i)
    EXPECT_DOUBLE_EQ(f.MJ_Image(own.mj(i).image).Left(), lefts[static_cast<std::size_t>(i - 4)]);
  EXPECT_EQ(g_paiWidth(0), 36) << "the lying size stays until the row is laid again";
  EXPECT_EQ(g_paiHeight(0), 50);
}

TEST_F(TimeOutPlay, OnASmallScreenTheTileLiesAt28By39) {
  Row(With(0x87));
  // Set after the row is laid, so only the lying size changes: 36 x 0.78125 = 28.125 rounds to 28,
  // and 50 x 0.78125 = 39.0625 rounds to 39.
  g_scaleX = g_scaleY = 0.78125f;
  AutoPlayTimeout();
  EXPECT_EQ(g_paiWidth(0), 28);
  EXPECT_EQ(g_paiHeight(0), 39);
  EXPECT_DOUBLE_EQ(MainForm().MJ_Image(13).Width(), 28);
  EXPECT_DOUBLE_EQ(MainForm().MJ_Image(13).Height(), 39);
}

// Mended: the time-out took the slot before an empty row (a failure that ended the program)
// or sent a slot without a tile as a discard.
TEST_F(TimeOutPlay, WithoutATileToDiscardThePassGoesAlone) {
  struct Case {
    const char* what;
    Codes row;
    Integer kou, handStart;
  };
  const Case cases[] = {
      {"an empty row that two kou tiles make due", {}, 2, 0},
      {"a newest slot without a tile", With(0x00), 0, 4},
  };
  for (const Case& c : cases) {
    ResetNetBuffers();
    // Set before Row, which appends from handStart.
    custom(0).handStart = c.handStart;
    Row(c.row);
    g_kouTotalNum(0) = c.kou;
    g_bAnswered = 0;
    AutoPlayTimeout();
    // The program must not have ended; the row keeps its size and only the pass is queued.
    EXPECT_FALSE(P().ended) << c.what;
    EXPECT_EQ(Queued(), std::vector<Record>{kPass}) << c.what;
    EXPECT_EQ(custom(0).sum, static_cast<Integer>(c.row.size())) << c.what;
  }
}

TEST_F(TimeOutPlay, AFailureRestoresTheHallAndEnds) {
  // A hall window with this caption is registered, so the failure path has a hall to restore.
  P().windows.insert("Vexel山庄");
  g_hallCaption = "Vexel山庄";
  // A row said to run past the record's last slot.
  custom(0).sum = 29;
  g_bAnswered = TRUE16;
  // The failure surfaces as the program's end, thrown out of the time-out play.
  EXPECT_THROW(AutoPlayTimeout(), plat::ProgramEnded);
  bool restored = false;
  // Any one sent hall message with these values counts as the restore.
  for (const plat::HallMessage& m : platform->hallReceived)
    restored = restored || (m.sent && m.msg == 0x112 && m.wParam == 0xF120);
  EXPECT_TRUE(restored);
}

}  // namespace
