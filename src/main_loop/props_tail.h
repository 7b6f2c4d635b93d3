// The tail of every scheduler tick: the props plug-in's item pump, the hand result that
// waits for the plug-in's score data, and the treasure-chest countdown.
#pragma once

// Runs the three steps in their order, each only while its flag is set. A step that finds
// the plug-in closed ends the tail at once.
void RunPropsTail();
