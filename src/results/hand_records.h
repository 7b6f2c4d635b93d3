// What the hand record file gives the other subsystems.
#pragma once

#include <string>

#include "state/types.h"

// Writes the score sheet as it stands into the hand record file under hand number n; n = 0
// writes nothing.
void SaveJuInfo(Integer n);
// Puts hand n's sheet from the hand record file back into the Score window; n = 0 does
// nothing. The callers show the window themselves.
void LoadJuInfo(Integer n);

// The hand record file of this run: $TARMJ_DATA_DIR/info.vx when the platform's environment
// sets that variable;
// else info.vx in the program's folder when that folder can be written; else
// $XDG_DATA_HOME/tarmj/info.vx (~/.local/share by default), its folder made private.
// Chosen at the first call and kept, so that the table reset deletes the file the saves
// wrote.
const std::string& HandRecordFile();
// The choice made afresh from the environment and the program's folder (tests).
std::string ChooseHandRecordFile();
void ForgetHandRecordFile();
