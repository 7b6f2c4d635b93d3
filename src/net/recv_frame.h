// Taking the oldest frame out of the receive ring into Msg and Rinfo, with what that does
// itself: the player names of instruction 3, and the chat lines, voice phrases, speech
// bubbles and props messages of instruction 19.
#pragma once

#include "net/rings.h"

// Copies the frame at g_recvRead into Msg, parses its header into Rinfo and moves the read
// index past it. The receive task calls it when a frame waits.
void RecvFrame(FrameRing& ring);
// Takes the echo token of Msg into g_token, except from instruction 29. The dispatcher's
// first step for every frame.
void TakeToken();
