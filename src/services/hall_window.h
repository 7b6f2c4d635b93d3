// The hall's window as every subsystem reaches it: the message numbers, short notices
// posted to it, and restoring or minimising it. The window is never cached; every call
// looks it up again by its caption.
#pragma once

#include <cstdint>
#include <string>

#include "state/types.h"

// Hall messages. From the hall: connect again (0x16), leave if possible (0x303), leave
// (0x400), is a hand running (0x465). To the hall: connecting (0x16), logged in (0x303),
// no hand running or table left (0x400), a hand is running (0x465), a login answer is
// pending (0x466), the wall has been built (0x467).
constexpr std::uint32_t HALL_CONNECT = 0x16;
constexpr std::uint32_t HALL_LEAVE_ASK = 0x303;
constexpr std::uint32_t HALL_LOGGED_IN = 0x303;  // the same number, sent the other way
constexpr std::uint32_t HALL_LEFT = 0x400;
constexpr std::uint32_t HALL_PLAYING = 0x465;
constexpr std::uint32_t HALL_CONNECTING = 0x466;
constexpr std::uint32_t HALL_WALL_BUILT = 0x467;

// Posts message (wParam and lParam 0) to the hall's window when it exists.
void PostToHall(Long message);
// Looks the hall's window up by g_hallCaption into g_hHall (non-zero when found).
bool FindHallWindow();
// Restores the hall's window and waits for it; ends the program when the window is gone.
// Does nothing while the hall's caption is blank.
void RestoreHall();
// The same with minimising.
void MinimizeHall();
// A procedure failed: the hall's window restored when it is there, then the program ends
// as failed (Platform::FailProgram), also when the hall is gone, since the failure is why
// it ends.
void RestoreHallAndFail(const std::string& where);
