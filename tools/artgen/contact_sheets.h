// Review sheets: every picture of a family on one PNG, at its own size and at the sizes
// the table shows it, so that a person can check the art at a glance.
#pragma once

#include <string>

namespace artgen {

// Writes the sheets into `dir`; false when a sheet cannot be written.
bool WriteContactSheets(const std::string& dir);

}  // namespace artgen
