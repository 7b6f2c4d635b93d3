// The pointer over the players, the multiplier badges and the bank button, through the
// window's own pointer rules: the player card beside each seat, its contents, the card
// that stays until the canvas hides it, the badges' tooltips and the bank's hover picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/form.h"
#include "results/result_forms.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "support/hand_fixture.h"
#include "support/table_fixture.h"
#include "support/turn_fixture.h"
#include "ui/table_input.h"
#include "wiring/main_form_events.h"

namespace {

class HoverTest : public TableTest {
 protected:
  // The table laid out at a scale, its events bound, the window off the screen's corner
  // and the canvas inside a frame, so that both count in the card's place.
  MainFormT& LayOut(float scale) {
    MainFormT& f = LayOutMainForm(scale);
    BindMainFormEvents(f);
    f.Move(1500, 900, f.Width(), f.Height());
    f.Pic1.Move(120, 450, 15361.5, scale < 1.0f ? 9000 : 11520);
    return f;
  }
  static void Seat(Integer rel, const std::string& name) {
    Detail(rel).username = name;
    Detail(rel).location = "城" + std::to_string(rel);
  }
  plat::Control* MoveTo(const plat::Control& c) {
    const Point p = MiddleOf(c);
    return P().MouseMove(MainForm(), p.x, p.y);
  }
  // A point of the canvas with nothing on it.
  void MoveToCanvas() { ASSERT_EQ(P().MouseMove(MainForm(), 500, 300), &MainForm().Pic1); }
  static bool CardShown() {
    return plat::FormRegistry::Instance().IsLoaded<Information>() &&
           plat::TheForm<Information>().Visible();
  }
  static Information& Card() { return plat::TheForm<Information>(); }
};

class CardPlaces : public HoverTest, public ::testing::WithParamInterface<float> {};

TEST_P(CardPlaces, TheCardStandsBesideEachSeat) {
  MainFormT& f = LayOut(GetParam());
  const double canvasTop = 900 + 450;
  const double canvasLeft = 1500 + 120;
  // The own card 42 % down the canvas (30 % on the small table), the others 11 %; across,
  // (i - 1) x width rounded half to even (15361.5 -> 15362), then divided without remainder.
  const double ownTop = canvasTop + (GetParam() < 1.0f ? 0.3 * 9000 : 0.42 * 11520);
  const double othersTop = canvasTop + 0.11 * f.Pic1.Height();
  struct Case {
    Integer seat;
    double left, top;
  };
  const Case cases[] = {{0, canvasLeft, ownTop},
                        {1, canvasLeft, othersTop},
                        {2, canvasLeft + 5120, othersTop},
                        {3, canvasLeft + 10241, othersTop}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seat);
    Seat(c.seat, "player" + std::to_string(c.seat));
    ASSERT_EQ(MoveTo(f.Tou(c.seat)), &f.Tou(c.seat));
    ASSERT_TRUE(CardShown());
    EXPECT_EQ(Card().Inf(0).Caption(), "player" + std::to_string(c.seat));
    EXPECT_DOUBLE_EQ(Card().Left(), c.left);
    EXPECT_DOUBLE_EQ(Card().Top(), c.top);
    MoveToCanvas();
    EXPECT_FALSE(CardShown()) << "the canvas hides the card";
  }
}

INSTANTIATE_TEST_SUITE_P(BothScales, CardPlaces, ::testing::Values(1.0f, 0.78125f));

TEST_F(HoverTest, TheCardShowsThePlayersRecordAsText) {
  MainFormT& f = LayOut(1.0f);
  struct Case {
    PlayerDetail d;
    std::vector<std::string> shown;
  };
  PlayerDetail man;
  man.username = "东方不败";
  man.sex = 1;
  man.location = "上海";
  man.score = 1200;
  man.credit = -35;
  man.loginCount = 812;
  man.dropCount = 0;
  man.winCount = 301;
  man.loseCount = 299;
  PlayerDetail woman = man;
  woman.sex = 0;
  // Whatever the server sent stays text in the labels, which keep their size.
  PlayerDetail odd;
  odd.username = std::string(60, 'W');
  odd.sex = 200;
  odd.score = 123456789012345.0;
  odd.credit = 1e300;
  odd.loginCount = 2147483647;
  odd.loseCount = -2147483647 - 1;
  const Case cases[] = {
      {man, {"东方不败", "男", "上海", "1200", "-35", "812", "0", "301", "299"}},
      {woman, {"东方不败", "女", "上海", "1200", "-35", "812", "0", "301", "299"}},
      {odd,
       {std::string(60, 'W'), "男", "", "123456789012345", "1E+300", "2147483647", "0", "0",
        "-2147483648"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d.username);
    Detail(2) = c.d;
    MoveTo(f.Tou(2));
    ASSERT_TRUE(CardShown());
    for (int k = 0; k <= 8; ++k) {
      EXPECT_EQ(Card().Inf(k).Caption(), c.shown[static_cast<std::size_t>(k)]) << k;
      EXPECT_EQ(Card().Inf(k).Width(), 132) << k << ": clipped, not grown";
    }
    MoveToCanvas();
  }
}

TEST_F(HoverTest, ACardOnShowStaysUntilTheCanvasHidesIt) {
  MainFormT& f = LayOut(1.0f);
  Seat(2, "opposite");
  Seat(3, "right");
  MoveTo(f.Tou(2));
  const double left = Card().Left();
  // Straight onto the next avatar: a move jumps and crosses no canvas.
  MoveTo(f.Tou(3));
  EXPECT_EQ(Card().Inf(0).Caption(), "opposite");
  EXPECT_EQ(Card().Left(), left);
  MoveToCanvas();
  MoveTo(f.Tou(3));
  EXPECT_EQ(Card().Inf(0).Caption(), "right");
}

TEST_F(HoverTest, NobodysSeatAndNoSeatShowNoCard) {
  MainFormT& f = LayOut(1.0f);
  Seat(2, "opposite");
  MoveTo(f.Tou(1));
  EXPECT_FALSE(CardShown()) << "an empty seat";
  // The props component's card request, with seat numbers of its own.
  for (Integer seat : {-1, 4, 32767})
    Tou_MouseMove(seat, 0, 0, 0, 0);
  EXPECT_FALSE(CardShown());
}

TEST_F(HoverTest, ThePlayersLabelsShowTheAvatarsCard) {
  MainFormT& f = LayOut(1.0f);
  Seat(2, "opposite");
  Seat(1, "left");
  MoveTo(f.Tou(2));
  const double left = Card().Left();
  const double top = Card().Top();
  MoveToCanvas();
  for (plat::ControlArray<plat::Label>* labels : {&f.Nid, &f.Cash, &f.Level}) {
    SCOPED_TRACE(labels->Name());
    (*labels)(2).SetCaption("some text to point at");
    ASSERT_EQ(MoveTo((*labels)(2)), &(*labels)(2));
    ASSERT_TRUE(CardShown());
    EXPECT_EQ(Card().Inf(0).Caption(), "opposite");
    EXPECT_EQ(Card().Left(), left);
    EXPECT_EQ(Card().Top(), top);
    MoveToCanvas();
  }
}

TEST_F(HoverTest, TheBadgesExplainTheirMultiplesWhileTheyHaveOne) {
  MainFormT& f = LayOut(1.0f);
  struct Case {
    plat::Control* picture;
    plat::Label* number;
    Integer* diceMultiple;  // or the wealth multiple below
    Long* wealthMultiple;
    std::string words;
  };
  const Case cases[] = {
      {&f.imgBeishu, &f.lblDifen, &g_diceMultiple, nullptr, "骰子加倍 ×"},
      {&f.Imgwealth, &f.lbwealth, nullptr, &isWealthMutiple, "财富加倍 ×"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    c.picture->SetVisible(true);
    c.number->SetVisible(true);
    c.number->SetCaption("2");
    if (c.diceMultiple) *c.diceMultiple = 2;
    if (c.wealthMultiple) *c.wealthMultiple = 20;
    for (plat::Control* pointed : {c.picture, static_cast<plat::Control*>(c.number)}) {
      c.picture->SetToolTipText("");
      c.number->SetToolTipText("");
      ASSERT_EQ(MoveTo(*pointed), pointed);
      EXPECT_EQ(c.picture->ToolTipText(), c.words + "2");
      EXPECT_EQ(c.number->ToolTipText(), c.words + "2");
    }
    // Without a multiple the last tooltip stays, whatever the label shows now.
    if (c.diceMultiple) *c.diceMultiple = 0;
    if (c.wealthMultiple) *c.wealthMultiple = 0;
    c.number->SetCaption("5");
    MoveTo(*c.number);
    MoveTo(*c.picture);
    EXPECT_EQ(c.picture->ToolTipText(), c.words + "2");
    EXPECT_EQ(c.number->ToolTipText(), c.words + "2");
  }
}

TEST_F(HoverTest, TheBankLightsOnceAndGoesOutOnceOnTheBar) {
  MainFormT& f = LayOut(1.0f);
  const Point bank = MiddleOf(f.Bank);
  ASSERT_EQ(P().MouseMove(f, bank.x, bank.y), &f.Bank);
  EXPECT_EQ(PictureOf(f.Bank), "GIF/451");
  EXPECT_EQ(f.bankHover, TRUE16);
  f.Bank.SetPicture(nullptr);
  P().MouseMove(f, bank.x + 1, bank.y);
  EXPECT_EQ(PictureOf(f.Bank), "") << "loaded once while the pointer stays on it";
  // Up off the button onto the bar it sits on, and along the bar.
  const Point bar = {bank.x, f.imgLocation.AbsoluteRectPx().y + 1};
  ASSERT_EQ(P().MouseMove(f, bar.x, bar.y), &f.imgLocation);
  EXPECT_EQ(PictureOf(f.Bank), "GIF/450");
  EXPECT_EQ(f.bankHover, 0);
  f.Bank.SetPicture(nullptr);
  P().MouseMove(f, bar.x + 5, bar.y);
  EXPECT_EQ(PictureOf(f.Bank), "") << "put back once";
}

}  // namespace
