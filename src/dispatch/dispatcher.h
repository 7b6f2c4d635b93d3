// The instruction dispatcher: the one place where the client acts on a server frame.
#pragma once

#include "state/wire.h"

// Acts on the frame that RecvFrame has just put into Msg and info (always Rinfo): takes
// the token, runs the instruction's arm to its end, and hands the frames the client does
// not handle itself to an active props component. A run-time failure inside an arm
// restores the hall and ends the program.
void DispatchInstruction(InstrRecord& info);
