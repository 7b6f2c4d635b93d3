// What the props plug-in's displays give the scheduler, the deal and the chest draw: its
// messages and label, the width of its texts, and putting the last hand's pictures away.
#pragma once

#include <string>
#include <vector>

#include "state/types.h"

// The width of a text in display bytes: 2 for a character that is two bytes in the code
// page, 1 for any other; 0 for an empty text. It stops at 32767.
Integer TextDisplayWidth(const std::string& text);
// A chest 0..4 of a group from a random number in [0, 1): the number times 4 taken to the
// nearest whole number, halves to even, so the first and the last chest come half as often
// as the three between them.
Integer PickChest(double random);
// A plug-in message into the chat log (whole, in pieces of 44 display bytes) and the ticker
// (its first 45 characters; the caller's text is shortened to them).
void ShowPropMessage(std::string& text);
// A line into the chat log in pieces of 44 display bytes, the log scrolled to its end.
void LogPropLine(const std::string& text);
// LbProp with the text at rect (width, height, left, top) in style (interval, ticks shown,
// font size, fore colour, alignment); with an interval and a tick count of at least 1 it is
// hidden again after that many ticks (TimerPropLabel). A rectangle of other than four or a
// style of other than five entries, or a negative width or height: nothing.
void ShowPropLabel(const std::string& text, const std::vector<Long>& rect,
                   const std::vector<Long>& style);
// The label's time-out, one tick.
void TimerPropLabel_Timer();
// Once per hand (g_bPropHidden, which the table reset clears): the last hand's prop
// pictures and label put away, the component told that a new hand shows, and its score
// texts, lines and prizes emptied.
void HidePropImages();
