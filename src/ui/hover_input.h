// The pointer over the players' labels, the multiplier badges and the prop bank button:
// cards, tooltips and the bank's hover picture. None of them sends anything.
#pragma once

#include "state/types.h"

// The bank button's pictures: 仓库 on beige, and on orange under the pointer.
constexpr long kBankNormalGif = 450;
constexpr long kBankHoverGif = 451;

// The name, coins and title labels of relative seat Index show that player's card, as the
// avatar does.
void Nid_MouseMove(Integer Index, Integer Button, Integer Shift, Single X, Single Y);
void Cash_MouseMove(Integer Index, Integer Button, Integer Shift, Single X, Single Y);
void Level_MouseMove(Integer Index, Integer Button, Integer Shift, Single X, Single Y);
// Either control of the dice multiple's pair gives both the tooltip "骰子加倍 ×" and the
// number shown, while a hand has a multiple; with none they keep their last tooltip.
void imgBeishu_MouseMove(Integer Button, Integer Shift, Single X, Single Y);
void lblDifen_MouseMove(Integer Button, Integer Shift, Single X, Single Y);
// The same for the wealth multiple's pair: "财富加倍 ×" and its number.
void Imgwealth_MouseMove(Integer Button, Integer Shift, Single X, Single Y);
void lbwealth_MouseMove(Integer Button, Integer Shift, Single X, Single Y);
// The bank button takes its hover picture once when the pointer comes onto it, and the
// bar it sits on gives it back its normal picture once when the pointer leaves it there.
void Bank_MouseMove(Integer Button, Integer Shift, Single X, Single Y);
void imgLocation_MouseMove(Integer Button, Integer Shift, Single X, Single Y);
