// The two-line ticker under the table, Sysmsg(0..1): a line added below scrolls the older
// one up.
#pragma once

#include <string>

// Puts a line into the two-line ticker Sysmsg(0..1), the newer line below the older one.
void AddTickerLine(const std::string& text);
