// The result windows' services to the dispatcher, the table reset and the input handlers.
#include "results/result_windows.h"

#include "platform/form.h"
#include "results/result_forms.h"
#include "services/dialog_placement.h"
#include "services/pictures.h"

namespace {

// Colours for the score sheet: ordinary seats get a red name over a black list, and the winner
// gets blue for both.
constexpr plat::Colour kBlack = 0;
constexpr plat::Colour kRed = plat::RgbColour(255, 0, 0);
constexpr plat::Colour kBlue = plat::RgbColour(0, 0, 255);

}  // namespace

// Seat indexes the 0..3 control arrays. The same GIF resource is loaded into both windows'
// Tou(seat), so the sheet and the board show one avatar.
void ShowPlayerOnResultWindows(Integer seat, long touGifId, const std::string& username) {
  Score& score = plat::TheForm<Score>();
  Hero& hero = plat::TheForm<Hero>();
  LoadGifResource(touGifId, "GIF", score.Tou(seat));
  LoadGifResource(touGifId, "GIF", hero.Tou(seat));
  score.ID(seat).SetCaption(username);
  hero.ID(seat).SetCaption(username);
}

void ShowDetailOnResultWindows(Integer seat, Integer avatar, long touGifId,
                               const std::string& username) {
  Hero& hero = plat::TheForm<Hero>();
  // Only the avatar number is stored on Score, as text in Tag. The picture here goes to Hero
  // alone, and Score's picture is left as it was.
  plat::TheForm<Score>().Tou(seat).Tag = std::to_string(avatar);
  LoadGifResource(touGifId, "GIF", hero.Tou(seat));
  hero.ID(seat).SetCaption(username);
}

void ClearResultWindows() {
  Score& score = plat::TheForm<Score>();
  Hero& hero = plat::TheForm<Hero>();
  // Every list of both windows is emptied: Num, the four Grade lists, and State(k) with State(k +
  // 4) for k 0..3, which covers all eight sheet lists.
  hero.Num.Clear();
  for (int k = 0; k <= 3; ++k) {
    hero.Tou(k).SetPicture({});
    hero.ID(k).SetCaption("");
    hero.Grade(k).Clear();
    hero.sumScore(k).SetCaption("");
    score.Tou(k).SetPicture({});
    score.ID(k).SetCaption("");
    score.State(k).Clear();
    score.State(k + 4).Clear();
  }
  score.Hide();
  hero.Hide();
}

void HideScoreWindow() {
  plat::TheForm<Score>().Hide();
}

void HideHeroWindow() {
  plat::TheForm<Hero>().Hide();
}

void ClearScoreSeatLines(Integer seat) {
  Score& score = plat::TheForm<Score>();
  // State(seat + 4) is that seat's final line, so seat must stay in 0..3 for both lists to exist.
  score.State(seat).Clear();
  score.State(seat + 4).Clear();
}

void ShowScoreSeat(Integer seat, long touGifId, const std::string& name) {
  Score& score = plat::TheForm<Score>();
  LoadGifResource(touGifId, "GIF", score.Tou(seat));
  score.ID(seat).SetCaption(name);
}

void WriteScoreSeatLines(Integer seat, const std::string& resultLine, const std::string& finalLine,
                         const std::string& gradeLine) {
  Score& score = plat::TheForm<Score>();
  // The seat's colours are set again on every call, so a blue winner marking left from an earlier
  // hand does not carry over.
  score.ID(seat).SetForeColor(kRed);
  score.State(seat).SetForeColor(kBlack);
  score.State(seat).AddItem(resultLine);
  score.State(seat + 4).AddItem(finalLine);
  plat::TheForm<Hero>().Grade(seat).AddItem(gradeLine);
}

void MarkScoreWinner(Integer seat) {
  Score& score = plat::TheForm<Score>();
  // All four seats are reset before the winner is painted, so only this hand's winner stays blue.
  for (int i = 0; i <= 3; ++i) {
    score.ID(i).SetForeColor(kRed);
    score.State(i).SetForeColor(kBlack);
  }
  score.ID(seat).SetForeColor(kBlue);
  score.State(seat).SetForeColor(kBlue);
}

void AddHeroHandNumber(const std::string& line) {
  plat::TheForm<Hero>().Num.AddItem(line);
}

void ShowScoreWindow() {
  plat::TheForm<Score>().Show();
}

void BringScoreForward() {
  Score& score = plat::TheForm<Score>();
  // The sheet is centred before it is shown, so it appears already in place.
  CentreOnMainForm(score);
  score.Show();
  score.Activate();
}

void ShowHeroWindow() {
  Hero& hero = plat::TheForm<Hero>();
  // Mended: the board scrolled to its newest rows only when it was first made, which is at
  // the first hand's row, so after many hands it opened on the oldest; every opening now
  // shows the newest rows, the hand numbers level with them.
  for (plat::ListBox* list :
       {&hero.Num, &hero.Grade(0), &hero.Grade(1), &hero.Grade(2), &hero.Grade(3)}) {
    // An empty list is skipped, because its last index would be -1. With 12 lines the top index
    // becomes 11.
    if (list->ListCount() > 0) list->SetTopIndex(list->ListCount() - 1);
  }
  hero.Show();
}
