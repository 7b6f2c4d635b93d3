// What the props plug-in's displays give the scheduler: its messages and label, the
// treasure-chest phase and the settlement screen.
#pragma once

#include <string>
#include <vector>

#include "state/types.h"

// A plug-in message into the chat log and the ticker.
void ShowPropMessage(const std::string& text);
// LbProp with the text at rect (width, height, left, top) in style (interval, ticks shown,
// font size, fore colour, alignment).
void ShowPropLabel(const std::string& text, const std::vector<Long>& rect,
                   const std::vector<Long>& style);
// The treasure-chest phase: chests, prompt and the 5 s countdown; the result at once when
// no seat has chests.
void PlayBaoXiang();
// Opens chest (0..4) for the own seat, or with -1 the chests the other seats chose.
void OpenChest(Integer& chest);
// The settlement screen shown instead of the score sheet; it arms the ready countdown.
void ShowPropSettlement();
