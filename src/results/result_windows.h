// What the result windows (the score sheet Score and the hand board Hero) give the other
// subsystems.
#pragma once

#include <string>

#include "state/types.h"

// A seat's avatar (GIF resource id) and name on both windows.
void ShowPlayerOnResultWindows(Integer seat, long touGifId, const std::string& username);
// A seated player on both windows: avatar number n (0..19) as Score.Tou(seat).Tag, its
// picture into Hero.Tou(seat), username as Hero.ID(seat)'s caption.
void ShowDetailOnResultWindows(Integer seat, Integer avatar, long touGifId,
                               const std::string& username);
// Both result windows emptied and hidden, as the table reset leaves them.
void ClearResultWindows();
// The score sheet Score and the hand board Hero hidden, each created hidden first when it
// does not exist yet.
void HideScoreWindow();
void HideHeroWindow();
// Score.State(seat) and Score.State(seat + 4), the seat's result and final lines, emptied.
void ClearScoreSeatLines(Integer seat);
// Score.Tou(seat) shows the avatar picture touGifId and Score.ID(seat) the name.
void ShowScoreSeat(Integer seat, long touGifId, const std::string& name);
// One seat of a sheet without a winner: Score.ID(seat) in red, Score.State(seat) in black
// with resultLine, Score.State(seat + 4) with finalLine, Hero.Grade(seat) with gradeLine.
void WriteScoreSeatLines(Integer seat, const std::string& resultLine, const std::string& finalLine,
                         const std::string& gradeLine);
// The hand's winner on the score sheet: every seat's name red and result list black, then
// the winner's (relative seat) name and list blue.
void MarkScoreWinner(Integer seat);
// The hand's number as the next line of Hero.Num.
void AddHeroHandNumber(const std::string& line);
// The score sheet made visible where it stands.
void ShowScoreWindow();
// The score sheet centred over the main window, made visible, brought to the front and
// shown modeless.
void BringScoreForward();
// The hand board Hero made visible and shown modeless.
void ShowHeroWindow();
