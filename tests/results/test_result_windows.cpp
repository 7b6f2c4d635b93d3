// The score sheet Score, the hand board Hero and the player card: lists that keep to one
// line, reloading a hand from the board, dragging and closing.
#include <gtest/gtest.h>

#include <string>

#include "platform/form.h"
#include "results/hand_records.h"
#include "results/result_forms.h"
#include "results/result_windows.h"
#include "state/table_state.h"
#include "support/results_fixture.h"
#include "ui/table_input.h"

namespace {

class ResultWindowsTest : public ResultsTest {
 protected:
  // S() and H() fetch the shared form instances through plat::TheForm, so the tests and both
  // helpers below all act on the same Score and Hero windows.
  Score& S() { return plat::TheForm<Score>(); }
  Hero& H() { return plat::TheForm<Hero>(); }

  // Lists 0 to 3 get `lines` items each and lists 4 to 7 exactly one item each. For example,
  // FillSheet(12) gives 12, 12, 12, 12, 1, 1, 1 and 1 lines, so an index such as 5 or 8 exists
  // only in the first four lists.
  void FillSheet(int lines) {
    for (int i = 0; i <= 7; ++i) {
      for (int j = 0; j < (i < 4 ? lines : 1); ++j)
        S().State(i).AddItem("list " + std::to_string(i) + " line " + std::to_string(j));
    }
  }
  // A hand on the board and its sheet in the file, told apart by the first seat's name.
  void PlayHand(int n) {
    // The first seat's name is what a reload is later read back by, through S().ID(0).Caption().
    g_juPlayer(0).name = "hand" + std::to_string(n);
    // Each call adds one board row, so after PlayHand(1) to PlayHand(4) rows 0 to 3 hold hands 1
    // to 4.
    AddHeroHandNumber(std::to_string(n));
    for (Integer k = 0; k <= 3; ++k) {
      ClearScoreSeatLines(k);
      WriteScoreSeatLines(k, "sheet of " + std::to_string(n), "final", std::to_string(n));
    }
    // The sheet is stored under the hand number n. That is why double-clicking row 2 of the board
    // must bring back "hand3".
    SaveJuInfo(static_cast<Integer>(n));
  }
};

TEST_F(ResultWindowsTest, ALineChosenInOneSheetIsChosenInAllAndSettles) {
  FillSheet(12);
  // The clicked list is scrolled to 3 before the click; the other lists ending with TopIndex 3
  // shows that the scroll position is copied along with the selection.
  S().State(2).SetTopIndex(3);
  int clicks = 0;
  // OnClick is wrapped to count the clicks that the lists raise on one another. The assert stops
  // the test at 20 instead of looping if the lists never settle.
  const auto inner = S().State.OnClick;
  S().State.OnClick = [&](int index) {
    ++clicks;
    ASSERT_LT(clicks, 20) << "the lists keep clicking each other";
    inner(index);
  };
  S().State(2).UserSelect(5);
  for (int i : {0, 1, 3}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(S().State(i).ListIndex(), 5);
    EXPECT_EQ(S().State(i).TopIndex(), 3);
  }
  // Each of the four lists changed once, so each raised its click once.
  EXPECT_EQ(clicks, 4);
  // Lists 4 to 7 hold a single line, so index 5 does not exist in them and they stay at -1.
  for (int i = 4; i <= 7; ++i)
    EXPECT_EQ(S().State(i).ListIndex(), -1) << i;
}

TEST_F(ResultWindowsTest, AShortListIsSkippedAndAFinalLineAlignsTheListsBeforeIt) {
  FillSheet(12);
  // List 1 is cut to one line, so index 8 lies beyond it; the selection must skip it while lists 2
  // and 3 still follow.
  S().State(1).Clear();
  S().State(1).AddItem("only");
  S().State(0).UserSelect(8);
  EXPECT_EQ(S().State(1).ListIndex(), -1);
  EXPECT_EQ(S().State(2).ListIndex(), 8);
  EXPECT_EQ(S().State(3).ListIndex(), 8);

  S().State(5).UserSelect(0);
  for (int i = 0; i <= 4; ++i)
    EXPECT_EQ(S().State(i).ListIndex(), 0) << i;
  EXPECT_EQ(S().State(6).ListIndex(), -1);
  EXPECT_EQ(S().State(7).ListIndex(), -1);
}

TEST_F(ResultWindowsTest, ADoubleClickOnTheBoardBringsThatHandBack) {
  for (int n = 1; n <= 4; ++n)
    PlayHand(n);
  // The sheet is hidden first so that the double-click has to show it again; the activation count
  // then proves it was also brought forward.
  HideScoreWindow();
  const int before = S().Activations();
  // Selecting and pressing on row 2 of one grade list moves Num to row 2 as well, so the board's
  // lists keep one shared row.
  H().Grade(2).UserSelect(2);
  H().Grade(2).RaiseMouseDown(1, 0, 5, 5);
  EXPECT_EQ(H().Num.ListIndex(), 2);
  H().Grade(2).RaiseDblClick();
  EXPECT_EQ(S().ID(0).Caption(), "hand3");
  EXPECT_EQ(S().State(1).List(0), "sheet of 3");
  EXPECT_TRUE(S().Visible());
  EXPECT_GT(S().Activations(), before);

  // Num reloads too: row 0 is the first hand played.
  H().Num.UserSelect(0);
  H().Num.RaiseDblClick();
  EXPECT_EQ(S().ID(0).Caption(), "hand1");
}

// The toolbar opens the board to stay on top; the sheet it fills must still come in front.
TEST_F(ResultWindowsTest, ADoubleClickSendsTheBoardBehindTheSheetItFilled) {
  PlayHand(1);
  // Both a grade list and Num are tried. Each round sets the board topmost and shows it again,
  // because the previous double-click cleared TopMost.
  for (plat::ListBox* list : {&H().Grade(3), &H().Num}) {
    SCOPED_TRACE(list->Name());
    H().SetTopMost(true);
    ShowHeroWindow();
    const int activations = S().Activations();
    const int sent = H().SendsToBack();
    list->UserSelect(0);
    list->RaiseDblClick();
    EXPECT_GT(S().Activations(), activations);
    EXPECT_EQ(H().SendsToBack(), sent + 1);
    EXPECT_FALSE(H().TopMost());
    EXPECT_TRUE(H().Visible()) << "behind the sheet, not hidden";
  }
}

TEST_F(ResultWindowsTest, ADoubleClickOnAnEmptyBoardStillShowsTheSheet) {
  FillSheet(3);
  S().ID(0).SetCaption("kept");
  // With no rows on the board nothing is reloaded: the caption and the three lines stay as they
  // were, and only the sheet is shown.
  H().Grade(0).RaiseDblClick();
  EXPECT_EQ(S().ID(0).Caption(), "kept");
  EXPECT_EQ(S().State(0).ListCount(), 3);
  EXPECT_TRUE(S().Visible());
}

TEST_F(ResultWindowsTest, TheBoardOpensOnItsNewestRows) {
  // Thirty rows occupy indices 0 to 29; a TopIndex of 29 in Num and in every grade list means that
  // showing the board scrolls it to its last row.
  for (int n = 1; n <= 30; ++n) {
    AddHeroHandNumber(std::to_string(n));
    for (Integer k = 0; k <= 3; ++k)
      WriteScoreSeatLines(k, "", "", std::to_string(n));
  }
  ShowHeroWindow();
  EXPECT_TRUE(H().Visible());
  EXPECT_EQ(H().Num.TopIndex(), 29);
  for (int i = 0; i <= 3; ++i)
    EXPECT_EQ(H().Grade(i).TopIndex(), 29) << i;
}

TEST_F(ResultWindowsTest, PressingOnTheBackgroundNamesAvatarsOrHintDragsTheWindow) {
  struct Case {
    const char* what;
    plat::Form* form;
    plat::Control* control;
    bool drags;
  };
  // Presses on either form, and on Hero's ID, Tou and Label1 controls, start a system move of
  // their form; a press on a Score list must not.
  const Case cases[] = {
      {"Score", &S(), &S(), true},
      {"Hero", &H(), &H(), true},
      {"Hero.ID(2)", &H(), &H().ID(2), true},
      {"Hero.Tou(1)", &H(), &H().Tou(1), true},
      {"Hero.Label1", &H(), &H().Label1, true},
      {"Score.State(0)", &S(), &S().State(0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = c.form->SystemMoves();
    c.control->RaiseMouseDown(2, 0, 3, 3);
    // A drag adds exactly one system move; a non-drag adds none.
    EXPECT_EQ(c.form->SystemMoves(), before + (c.drags ? 1 : 0));
  }
}

TEST_F(ResultWindowsTest, TheCloseImageHidesItsWindow) {
  ShowScoreWindow();
  ShowHeroWindow();
  // Each close image hides only its own form: closing Score leaves Hero visible.
  S().Image1.RaiseClick();
  EXPECT_FALSE(S().Visible());
  EXPECT_TRUE(H().Visible());
  H().Image1.RaiseClick();
  EXPECT_FALSE(H().Visible());
}

TEST_F(ResultWindowsTest, TheWinnerIsBlueAndTheOthersRedOverBlack) {
  MarkScoreWinner(2);
  for (int i = 0; i <= 3; ++i) {
    SCOPED_TRACE(i);
    // Only seat 2's ID label and list take the winner's colour; the others keep 255 on the ID
    // label and 0 on the list.
    EXPECT_EQ(S().ID(i).ForeColor(), i == 2 ? plat::RgbColour(0, 0, 255) : 255u);
    EXPECT_EQ(S().State(i).ForeColor(), i == 2 ? plat::RgbColour(0, 0, 255) : 0u);
  }
}

TEST_F(ResultWindowsTest, ThePlayerCardIsHiddenOnlyWhenItExists) {
  // Hiding a card that was never loaded must not load it. The card is created only by the TheForm
  // call that follows, after which a shown card is hidden.
  HidePlayerCard();
  EXPECT_FALSE(plat::FormRegistry::Instance().IsLoaded<Information>());
  Information& card = plat::TheForm<Information>();
  EXPECT_EQ(card.Inf(8).GetFont().size, 12);
  EXPECT_EQ(card.Labels.at(5)->Caption(), "登录次数");
  card.Show();
  HidePlayerCard();
  EXPECT_FALSE(card.Visible());
}

}  // namespace
