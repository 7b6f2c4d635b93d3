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
