// The result windows over the table at both window sizes: the score sheet of a drawn hand,
// the hand board after three hands and the player card, grabbed to
// <build>/screens/<name>.png and checked where their lists and labels should be.
#include <QImage>
#include <QPainter>
#include <cmath>
#include <string>

#include "qt_fixture.h"
#include "results/result_forms.h"
#include "results/result_windows.h"
#include "services/helpers.h"
#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "table_screen.h"

namespace {

class ResultScreens : public QtTest, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    QtTest::SetUp();
    MainFormT& f = LayOutScreen(GetParam());
    f.Show();
    const char* names[] = {"东方不败", "Player_2", "小李飞刀", "麻将高手"};
    for (Integer k = 0; k <= 3; ++k) {
      ShowPlayerOnResultWindows(k, GifId(g_touGif(3 * k + 2)), names[k]);
      g_juPlayer(k).name = names[k];
    }
  }
  // The main window with the other window painted over it where it stands.
  QImage Grab(plat::Form& window, const std::string& name) {
    P().Pump(30);
    QImage shot = WindowOf(MainForm())->grab().toImage();
    const QImage top = WindowOf(window)->grab().toImage();
    const double tw = plat::kTwipsPerPixel;
    const QPoint at(static_cast<int>((window.Left() - MainForm().Left()) / tw),
                    static_cast<int>((window.Top() - MainForm().Top()) / tw));
    {
      QPainter p(&shot);
      p.drawImage(at, top);
    }
    SaveShot(shot, name + "_" + std::to_string(GetParam().width));
    return top;
  }
  // Text or a picture is drawn inside the control: more than one colour in its rectangle.
  static bool Drawn(const QImage& shot, const plat::Control& c) {
    const plat::RectPx r = c.AbsoluteRectPx();
    const QColor first = shot.pixelColor(static_cast<int>(r.x) + 1, static_cast<int>(r.y) + 1);
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y) {
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
        if (shot.pixelColor(x, y) != first) return true;
      }
    }
    return false;
  }
};

TEST_P(ResultScreens, TheSheetOfADrawnHandStandsInFourColumns) {
  for (Integer k = 0; k <= 3; ++k) {
    ClearScoreSeatLines(k);
    WriteScoreSeatLines(k, "      黄  庄", "最终分：0金币", PadLeft("0", 9) + "金币");
  }
  Score& score = plat::TheForm<Score>();
  score.State(0).AddItem("------------------------------");
  BringScoreForward();
  const QImage shot = Grab(score, "score_drawn");
  const Screen& s = GetParam();
  // Laid out for the full-size table, and at the table's scale on the reduced one.
  EXPECT_EQ(shot.width(), std::lround(726 * double{s.scale}));
  for (int i = 0; i <= 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Drawn(shot, score.State(i)));
    EXPECT_TRUE(Drawn(shot, score.State(i + 4)));
    EXPECT_TRUE(Drawn(shot, score.ID(i)));
    EXPECT_TRUE(Drawn(shot, score.Tou(i)));
  }
  // The window stands over the middle of the table.
  EXPECT_NEAR(score.Left() / plat::kTwipsPerPixel + shot.width() / 2.0, s.width / 2.0, 1);
}

TEST_P(ResultScreens, TheBoardListsThreeHandsAndTheirTotals) {
  const char* grades[3][4] = {
      {"0", "0", "0", "0"}, {"-1200", "400", "400", "400"}, {"3000", "-1000", "-1000", "-1000"}};
  for (int n = 0; n < 3; ++n) {
    AddHeroHandNumber(PadLeft(std::to_string(n + 1), 12));
    for (Integer k = 0; k <= 3; ++k)
      WriteScoreSeatLines(k, "", "", PadLeft(grades[n][k], 9) + "金币");
  }
  Hero& hero = plat::TheForm<Hero>();
  const char* totals[] = {"1800", "-600", "-600", "-600"};
  for (int k = 0; k <= 3; ++k)
    hero.sumScore(k).SetCaption(totals[k]);
  ShowHeroWindow();
  const QImage shot = Grab(hero, "hero_three");
  EXPECT_TRUE(Drawn(shot, hero.Num));
  EXPECT_TRUE(Drawn(shot, hero.Label1));
  EXPECT_TRUE(Drawn(shot, hero.Label2));
  for (int i = 0; i <= 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Drawn(shot, hero.Grade(i)));
    EXPECT_TRUE(Drawn(shot, hero.sumScore(i)));
    EXPECT_TRUE(Drawn(shot, hero.Tou(i)));
  }
}

TEST_P(ResultScreens, TheCardShowsItsNineRows) {
  Information& card = plat::TheForm<Information>();
  const char* values[] = {"东方不败", "男", "北京", "12800", "100", "356", "2", "198", "150"};
  for (int k = 0; k <= 8; ++k)
    card.Inf(k).SetCaption(values[k]);
  card.Move(MainForm().Left() + 300 * plat::kTwipsPerPixel,
            MainForm().Top() + 200 * plat::kTwipsPerPixel, card.Width(), card.Height());
  card.Show();
  const QImage shot = Grab(card, "card");
  for (int k = 0; k <= 8; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(Drawn(shot, *card.Labels.at(static_cast<std::size_t>(k))));
    EXPECT_TRUE(Drawn(shot, card.Inf(k)));
  }
}

INSTANTIATE_TEST_SUITE_P(BothScreens, ResultScreens, ::testing::ValuesIn(kBothScreens), ScreenName);

}  // namespace
