// The link to the hall's window: the way back to it after leaving the table, and the main
// window's procedure that answers the hall's orders. The notices and window commands that
// lower folders need too are in services/hall_window.h.
#pragma once

#include <cstdint>

#include "services/hall_window.h"
#include "state/types.h"

// The end of every way out of the table: the main window minimised and the hall brought
// forward; the program ends when the hall's window is gone.
void ReturnToHall();
// The main window's procedure for the hall's messages: 0x465, 0x303, 0x400 and 0x16 are
// handled (result 0); any other goes to g_prevWndProc, and returns 0 while there is none.
std::uint32_t HallWndProc(std::uint32_t message, std::uint32_t wParam, std::uint32_t lParam);
