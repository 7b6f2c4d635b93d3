// The hand's result as the props plug-in shows it, above the score sheet it ends with: the
// treasure-chest draw before the result, and the settlement of a drawn hand in place of the
// score sheet.
#pragma once

#include "platform/controls.h"
#include "state/types.h"

// The treasure-chest draw, once the component's score data is in: the own five chests (or
// the other seats' groups, each with its random pick), the prompt and the 5 s countdown; the
// result at once when no seat has chests.
void PlayBaoXiang();
// The own pick: a chest opens once per draw (a second click does nothing); outside the
// chest state the chest pictures are put away.
void ImgProp_Click(Integer Index);
// Opens chest (0..4) for the own seat, or with -1 the chests the other seats picked: their
// flights to the middle, then the prize animation on TimerProp.
void OpenChest(Integer& chest);
// The flight of chest picture k: opened, from its place to the middle, where it disappears;
// closed (home), shown opened at the middle and flown to the seat's point, where it stays
// until the next deal puts it away.
void MoveBao(Integer k, bool open, Integer seat);
// Moves a control in five steps with a wait of 37 ms after each; false when the draw ended
// under it (it stops there).
bool MoveStepwise(Long x0, Long y0, Long x1, Long y1, plat::Control& obj);
// Waits ms on the monotonic clock while timer ticks, socket events and clicks run.
void WaitMs(Integer ms);
// One frame of the prize label: -1 prepares it, frames up to the count count the prizes up,
// the last shows them and puts them into the chat log and the ticker.
void ShowChestPrize(Integer frame);
// The prize animation's tick; after its last frame the chests fly home and the result
// follows.
void TimerProp_Timer();
// The settlement screen shown instead of the score sheet: every seat's lines from the
// component, its prize booked, the sheet saved and the ready countdown armed.
void ShowPropSettlement();
