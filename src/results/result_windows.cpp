// Placeholders of the result windows' services until they land.
#include "results/result_windows.h"

void ShowPlayerOnResultWindows(Integer, long, const std::string&) {
  // PENDING: the picture into Score.Tou(seat) and Hero.Tou(seat), username into the
  // captions of Score.ID(seat) and Hero.ID(seat).
}

void ShowDetailOnResultWindows(Integer, Integer, long, const std::string&) {
  // PENDING: Score.Tou(seat).Tag = the avatar number as text; Hero.Tou(seat) gets the picture
  // touGifId; Hero.ID(seat).Caption = username.
}

void ClearResultWindows() {
  // PENDING: for k = 0..3: Hero.Tou(k) picture cleared, Hero.ID(k) = "", Hero.Num and
  // Hero.Grade(k) cleared, Hero.sumScore(k) = ""; Score.Tou(k) cleared, Score.ID(k) = "",
  // Score.State(k) and State(k + 4) cleared; both windows hidden.
}

void HideScoreWindow() {
  // PENDING: Score.Visible = False (the window created hidden when it does not exist yet).
}

void HideHeroWindow() {
  // PENDING: Hero.Visible = False (the window created hidden when it does not exist yet).
}

void ClearScoreSeatLines(Integer) {
  // PENDING: Score.State(seat).Clear and Score.State(seat + 4).Clear.
}

void ShowScoreSeat(Integer, long, const std::string&) {
  // PENDING: LoadGifResource(touGifId, "GIF", Score.Tou(seat)); Score.ID(seat).Caption = name.
}

void WriteScoreSeatLines(Integer, const std::string&, const std::string&, const std::string&) {
  // PENDING: Score.ID(seat).ForeColor 255; Score.State(seat).ForeColor 0 and AddItem
  // resultLine; Score.State(seat + 4).AddItem finalLine; Hero.Grade(seat).AddItem gradeLine.
}

void MarkScoreWinner(Integer) {
  // PENDING: for i = 0..3 Score.ID(i).ForeColor = 255 (red) and Score.State(i).ForeColor = 0
  // (black); then Score.ID(seat) and Score.State(seat) ForeColor = &HFF0000 (blue).
}

void AddHeroHandNumber(const std::string&) {
  // PENDING: Hero.Num.AddItem line.
}

void ShowScoreWindow() {
  // PENDING: Score.Visible = True.
}

void BringScoreForward() {
  // PENDING: Score centred over MainForm (Left, Top from the two windows' sizes), Visible,
  // ZOrder 0 and Show modeless.
}

void ShowHeroWindow() {
  // PENDING: Hero.Visible = True and Show modeless.
}
