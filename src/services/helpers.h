// Small procedures many subsystems share: the two waits, wrapping a text into a list box
// by display width, the single-byte test, right-aligning a text, splitting a text at its bars, the
// game service's web host and telling web addresses, hiding the per-turn action buttons, skipping a
// failing step and the table's wealth minimum.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "state/types.h"

// Blocks for seconds (to the nearest millisecond): no event, tick or socket event runs.
void WaitSeconds(Single seconds);
// Waits until the seconds have passed while every pending event runs: frames, timer
// ticks and clicks are handled in the middle of the caller.
void DoEventsWait(Single seconds);

// Adds text to the list in items of about width display bytes (a double-byte character
// counts 2), each item starting with one blank; text from a character 0 on is ignored.
void AddWrappedText(plat::ListBox& list, const std::string& text, Integer width);
// True when the first character of s is one byte in the code page (GBK). s must not be
// empty.
bool IsSingleByteChar(const std::string& s);
// text right-aligned in width characters by blanks in front; a longer text is unchanged.
std::string PadLeft(const std::string& text, Integer width);
// The parts of a text between its '|' bars, empty ones included: "a||b" gives a, "", b.
std::vector<std::string> SplitAtBars(const std::string& text);

// The game service's web host: the welcome line names it and the rules page lives on it.
constexpr const char* kServiceWebHost = "www.tarrow.example";

// True for an http:// or https:// address (scheme in any case) with something after the
// scheme: the only addresses the web panels are given.
bool IsWebAddress(const std::string& url);

// Hides the set-aside and wind-declaration buttons and disables and hides the six chow
// and kong option buttons of the main window.
void HideActionButtons();

// Runs one step of a procedure whose failing steps are skipped: a run-time failure raised
// in step is dropped and the caller goes on with its next step.
void SkipOnFailure(const std::function<void()>& step);

// The smallest g_wealth above 0; 0 when none is.
Long MinWealth();
