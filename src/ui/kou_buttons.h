// The set-aside (kou) offer's buttons: "扣牌", "过" and "明风", and their hover pictures.
#pragma once

#include "state/types.h"

// 0 sets the raised tiles aside, 1 declines the offer.
void imgKoupai_Click(Integer Index);
// 0 declares winds; the other wind buttons do nothing.
void ImgWind_Click(Integer Index);
// The button's hover picture, loaded once per visit.
void imgKoupai_MouseMove(Integer Index, Integer Button, Integer Shift, Single X, Single Y);
void ImgWind_MouseMove(Integer Index, Integer Button, Integer Shift, Single X, Single Y);
