// Building the frames the client sends and queueing them in the send ring for the
// scheduler's send task.
#pragma once

#include "state/wire.h"

// Builds the frame of rec (chat text, meld split and the kou tiles' decimal form as the
// instruction wants them, the echo token) and queues it. A chat record without text
// queues nothing.
void SendInstruction(InstrRecord& rec);
// Writes the echo token into a ready frame and queues it.
void QueueFrame(WireFrame& frame);
