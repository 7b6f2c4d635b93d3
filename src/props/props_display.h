// What the props plug-in's displays give the scheduler and the deal: its messages and
// label, the treasure-chest phase, the settlement screen and putting the last hand's
// pictures away.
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
// Once per hand (g_bPropHidden, which the table reset clears): the last hand's prop
// pictures and label put away, the component told that a new hand shows, and its score
// texts and prizes emptied.
void HidePropImages();
