// The watched hand's meld builders: a claim's tiles taken out of the face-up watched row
// into its next meld slots (meldEnd - 2 .. meldEnd), the tiles left in the row shifted to
// their new slots with their pictures. Used only while the watched hand shows its faces.
#pragma once

#include "state/types.h"

// Each sets the watched row's tile size (48 x 78 at the layout's scale) first, searches
// the concealed row from handStart up for the first slot with the code, and changes
// nothing when the code is not there. None books meldEnd, handStart or sum: the caller
// does, after the builder returns.

// A chow with the partners code1 and code2 (code1 to the left) and the claimed discard
// (g_curPai, g_curPaiImage); all three slots TYP_CHI.
void WatchChiPai(Byte code1, Byte code2);
// A pong with the first adjacent pair of code and the claimed discard; TYP_PENG.
void WatchPengPai(Byte code);
// A kong with three of code from the row; the claimed discard is the caller's; TYP_GANG.
void WatchGangPai(Byte code);
// A concealed kong: three of code into the meld (TYP_ANGANG), the fourth one's picture
// into g_curPaiImage, the row closing over all four.
void WatchAnGang(Byte code);
// One tile of code laid out into slot meldEnd - 2 (TYP_BUGANG), the row closing over it.
void WatchBuGang(Byte code);
