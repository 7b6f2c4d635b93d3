// The hall's window: notices and window commands.
#include "services/hall_window.h"

#include <string>

#include "platform/platform.h"
#include "state/link_state.h"

namespace {

// Win32's system-command message, with its restore and minimise commands passed as wParam.
constexpr std::uint32_t WM_SYSCOMMAND = 0x112;
constexpr std::uint32_t SC_RESTORE = 0xF120;
constexpr std::uint32_t SC_MINIMIZE = 0xF020;

bool IsBlank(const std::string& s) {
  // Also true for an empty caption, since no character is found.
  return s.find_first_not_of(' ') == std::string::npos;
}

void CommandHall(std::uint32_t command, const char* where) {
  // A blank caption means no hall: nothing is sent and the program goes on.
  if (IsBlank(g_hallCaption)) return;
  plat::Platform& p = plat::Plat();
  if (!p.WindowExists(g_hallCaption)) p.EndProgram(where);
  p.SendWindowMessage(g_hallCaption, WM_SYSCOMMAND, command, 0);
}

}  // namespace

// Mended: an empty caption posted to whatever untitled window the lookup found; it now
// posts nothing.
void PostToHall(Long message) {
  // Only an empty caption is skipped here; a caption of blanks goes on to the lookup, which
  // decides.
  if (g_hallCaption.empty()) return;
  plat::Platform& p = plat::Plat();
  if (!p.WindowExists(g_hallCaption)) return;
  p.PostWindowMessage(g_hallCaption, static_cast<std::uint32_t>(message), 0, 0);
}

bool FindHallWindow() {
  // g_hHall holds only a found flag, 1 or 0, not the window.
  g_hHall = plat::Plat().WindowExists(g_hallCaption) ? 1 : 0;
  return g_hHall != 0;
}

void RestoreHall() {
  CommandHall(SC_RESTORE, "RestoreHall: the hall window is gone");
}

void MinimizeHall() {
  CommandHall(SC_MINIMIZE, "MinimizeHall: the hall window is gone");
}

void RestoreHallAndFail(const std::string& where) {
  plat::Platform& p = plat::Plat();
  if (!IsBlank(g_hallCaption) && p.WindowExists(g_hallCaption))
    p.SendWindowMessage(g_hallCaption, WM_SYSCOMMAND, SC_RESTORE, 0);
  // Reached whether or not a window was there to restore.
  p.FailProgram(where);
}
