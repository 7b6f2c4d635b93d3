// The score sheet of a won hand and the claimed winning tile on the screen at both sizes:
// the sheet written from won_hand.scn's result table over the table, whole, and
// the winner's revealed hand with the discard it won on laid beside it, for the left,
// opposite and right winners. Grabbed to <build>/screens/won_sheet_<width>.png,
// won_sheet_end_<width>.png and won_tile_<seat>_<width>.png.
#include <stdlib.h>

#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <string>
#include <vector>

#include "platform/bounded.h"
#include "play/discard.h"
#include "play/turn.h"
#include "qt_fixture.h"
#include "results/hand_records.h"
#include "results/hu_types.h"
#include "results/result_forms.h"
#include "results/score_sheet.h"
#include "results/won_hand_results.h"
#include "screen_pixels.h"
#include "services/dialog_placement.h"
#include "services/pictures.h"
#include "services/sound.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "support/temp_dir.h"
#include "table_screen.h"

namespace {

constexpr Byte kOwn = 4, kLeft = 2, kOpposite = 1, kRight = 8;
constexpr Byte kBits[4] = {kOwn, kLeft, kOpposite, kRight};

class SheetScreens : public QtTest, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    QtTest::SetUp();
    setenv("TARMJ_DATA_DIR", data_.Path().c_str(), 1);
    ForgetHandRecordFile();
    MainFormT& f = LayOutScreen(GetParam());
    SeatTheTable();
    StartDealtWall();
    f.Show();
  }
  void TearDown() override {
    ForgetHandRecordFile();
    unsetenv("TARMJ_DATA_DIR");
    QtTest::TearDown();
  }
  // The main window with the sheet painted over it where it stands.
  QImage GrabWithSheet(const std::string& name) {
    P().Pump(30);
    Score& score = plat::TheForm<Score>();
    QImage shot = WindowOf(MainForm())->grab().toImage();
    const double tw = plat::kTwipsPerPixel;
    const QPoint at(static_cast<int>((score.Left() - MainForm().Left()) / tw),
                    static_cast<int>((score.Top() - MainForm().Top()) / tw));
    {
      QPainter p(&shot);
      p.drawImage(at, WindowOf(score)->grab().toImage());
    }
    SaveShot(shot, name + "_" + std::to_string(GetParam().width));
    return shot;
  }
  // Three deal rounds and a draw for each seat from the right seat, the dealer.
  static void Deal() {
    const std::vector<Integer> own = {0x45, 0x12, 0x89, 0x21};
    for (int round = 0; round < 3; ++round) {
      for (Byte seat : {kRight, kOpposite, kLeft, kOwn})
        seat == kOwn ? Tiles(seat, 4, own) : Tiles(seat, 4);
    }
    for (Byte seat : {kRight, kOpposite, kLeft, kOwn})
      Tiles(seat, 1, {seat == kOwn ? Integer{0x46} : Integer{0}});
  }
  // The winner's row turned face up at the revealed size, as the hand's end shows it.
  static void RevealRow(Integer w) {
    static const Integer kRow[13] = {0x41, 0x41, 0x41, 0x85, 0x85, 0x85, 0x23,
                                     0x24, 0x25, 0x16, 0x16, 0x16, 0x15};
    static constexpr double kWidth[4] = {48, 45, 36, 45};
    static constexpr double kHeight[4] = {60, 35, 39, 35};
    HandInfo& hand = custom(w);
    ASSERT_EQ(hand.sum, 13);
    for (Integer i = 0; i < 13; ++i) {
      PaiInfo& slot = hand.mj(hand.handStart + i);
      slot.pai = kRow[i];
      g_revealPai(w, i) = kRow[i];
      ShowPaiPicture(slot.image, PaiPictureIndex(kRow[i], w));
      plat::Image& p = MainForm().MJ_Image(slot.image);
      p.Move(p.Left(), p.Top(), RoundToInteger(kWidth[w] * double{g_scaleX}),
             RoundToInteger(kHeight[w] * double{g_scaleY}));
    }
  }

  TempDir data_{"tarmj-sheet-screens"};
};

TEST_P(SheetScreens, TheSheetOfAWonHandStandsInFourAlignedColumns) {
  MainFormT& f = MainForm();
  const char* names[] = {"东方不败", "Player_2", "小李飞刀", "麻将高手"};
  for (Integer k = 0; k <= 3; ++k) {
    g_juPlayer(k).name = names[k];
    g_juPlayer(k).picIndex = std::to_string(3 * k + 2);
    f.Cash(k).SetCaption("2000金币");
    Detail(k).ucoin = 2000;
  }
  g_juNum = 1;
  FillWonHand();
  g_rate = 10;
  // The rate text as the hand's end reads it: its twenty bytes, zeros included.
  g_rateText = "赢家抽水" + std::string(12, '\0');
  g_diceMultiple = 2;
  f.lblDifen.SetCaption("2");
  ShowScore();
  Score& score = plat::TheForm<Score>();
  ASSERT_TRUE(score.Visible());
  const QImage shot = GrabWithSheet("won_sheet");
  EXPECT_EQ(shot.size(), QSize(GetParam().width, GetParam().height));
  // Each list and each final line shows text; the "====" line stands on one row in all.
  for (Integer s = 0; s <= 3; ++s) {
    SCOPED_TRACE(s);
    const plat::RectPx r = score.State(s).AbsoluteRectPx();
    EXPECT_GT(r.w, 0);
    EXPECT_EQ(score.State(s).List(20), "====================");
    EXPECT_FALSE(score.State(s + 4).List(0).empty());
  }
  EXPECT_TRUE(f.Number.Visible());
  EXPECT_EQ(f.Number.Caption(), "15");
  // The whole sheet shows without scrolling, its totals, multiples and final line included.
  const QList<QListWidget*> lists = WindowOf(score)->findChildren<QListWidget*>();
  EXPECT_EQ(lists.size(), 8);
  for (const QListWidget* list : lists)
    EXPECT_EQ(list->verticalScrollBar()->maximum(), 0) << list->count() << " lines";

  // The lower part: totals, rate and cap lines, final scores, level with each other.
  for (Integer s = 0; s <= 3; ++s)
    score.State(s).SetTopIndex(score.State(s).ListCount() - 1);
  GrabWithSheet("won_sheet_end");
  for (Integer s = 1; s <= 3; ++s)
    EXPECT_EQ(score.State(s).TopIndex(), score.State(0).TopIndex()) << s;
}

// Centred over the window as the hand's end shows it, the sheet leaves the top seats' rank
// words above it whole, on the bare table and, at full size, in the window's frame.
TEST_P(SheetScreens, TheTopSeatsRankWordsStayAboveTheSheet) {
  MainFormT& f = MainForm();
  for (Integer k = 1; k <= 3; ++k)
    f.Level(k).SetCaption("熟手");
  struct Case {
    const char* what;
    bool framed;
  };
  for (const Case c : {Case{"bare", false}, Case{"framed", true}}) {
    if (c.framed && GetParam().scale < 1.0f) continue;
    SCOPED_TRACE(c.what);
    const double tw = plat::kTwipsPerPixel;
    if (c.framed) {
      // The frame's window and the canvas in it, as start-up makes them on a larger screen.
      f.Move(0, 0, 1040 * tw, 796 * tw);
      f.Pic1.Move(8 * tw, 20 * tw, 1024 * tw, 768 * tw);
    }
    Score& score = plat::TheForm<Score>();
    CentreOnMainForm(score);
    score.Show();
    const double sheetTop = (score.Top() - f.Top()) / tw;
    for (Integer k = 1; k <= 3; ++k) {
      const plat::RectPx word = f.Level(k).AbsoluteRectPx();
      EXPECT_LE(word.y + word.h, sheetTop) << k;
    }
    GrabWithSheet(std::string("rank_words_") + c.what);
  }
}

TEST_P(SheetScreens, TheClaimedTileLiesBesideTheLeftOppositeAndRightWinners) {
  for (Integer w = 1; w <= 3; ++w) {
    SCOPED_TRACE(w);
    StartDealtWall();
    Deal();
    RevealRow(w);
    // Another seat than the own and the winner's discards 红中, and the winner wins on it.
    const Byte discarder = kBits[w == 3 ? 1 : w + 1];
    Tiles(discarder, 1);
    ShowDiscard(discarder, 0x15, g_curPaiImage);
    g_resultTab = {};
    g_resultTab(w, 8) = 1;
    g_huSeat = w;
    for (Integer s = 0; s <= 7; ++s)
      plat::TheForm<Score>().State(s).Clear();
    ShowHuTypes();
    P().Pump(30);
    const QImage shot = GrabShot(WindowOf(MainForm()), GetParam(), "won_tile_" + std::to_string(w));

    const plat::Image& tile = MainForm().MJ_Image(g_curPaiImage);
    const HandInfo& hand = custom(w);
    const plat::Image& last = MainForm().MJ_Image(hand.mj(hand.handStart + 12).image);
    const QRect t = plat::SnapRect(tile.AbsoluteRectPx());
    const QRect l = plat::SnapRect(last.AbsoluteRectPx());
    EXPECT_EQ(t.size(), QSize(g_paiWidth(w), g_paiHeight(w)));
    // The tile continues the row: below the left seat's, before the opposite seat's,
    // above the right seat's.
    if (w == 1) {
      EXPECT_GT(t.top(), l.top());
    } else if (w == 2) {
      EXPECT_LT(t.left(), l.left());
    } else {
      EXPECT_LT(t.top(), l.top());
    }
    // Its face shows where it does not lie under the last revealed tile.
    const QPoint mid =
        w == 3 ? QPoint(t.width() / 2, t.height() / 4) : QPoint(t.width() / 2, t.height() * 3 / 4);
    EXPECT_TRUE(Near(shot.pixelColor(t.topLeft() + mid), Shown(tile, mid)));
  }
}

INSTANTIATE_TEST_SUITE_P(BothScreens, SheetScreens, ::testing::ValuesIn(kBothScreens), ScreenName);

}  // namespace
