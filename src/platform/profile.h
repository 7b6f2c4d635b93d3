// Profile (ini) files with the semantics of the original profile-string calls.
#pragma once

#include <optional>
#include <string>

namespace plat {

// Reads key from section of the file at path. Section and key names match without regard
// to case; the value is trimmed of blanks and tabs; at most maxChars characters are
// returned. A missing file, section or key gives defaultValue. Texts are UTF-8 here and
// GBK in the file.
std::string GetProfileString(const std::string& path, const std::string& section,
                             const std::string& key, const std::string& defaultValue,
                             std::size_t maxChars = 1023);

// Writes key=value into section, creating the file and the section when missing. A value
// of nullopt deletes the key; a key of nullopt deletes the whole section. Returns false
// when the file cannot be written.
bool WriteProfileString(const std::string& path, const std::string& section,
                        const std::optional<std::string>& key,
                        const std::optional<std::string>& value);

}  // namespace plat
