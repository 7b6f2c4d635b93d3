// Profile (ini) files: keys read and written by section, with the matching, trimming and
// repeated-section rules below.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/system.h"

namespace plat {

// Every read takes only a regular file (see ReadFileLimited); with LinkAtPath::Absent a
// symbolic link at the path reads as no file, and a write replaces the link, never its
// target. A write always replaces whatever stands at the path with a new regular file.

// Reads key from section of the file at path. Section and key names match without regard
// to case; the value is trimmed of blanks and tabs; at most maxChars characters are
// returned. A missing file, section or key gives defaultValue. Texts are UTF-8 here and
// GBK in the file.
std::string GetProfileString(const std::string& path, const std::string& section,
                             const std::string& key, const std::string& defaultValue,
                             std::size_t maxChars = 1023, LinkAtPath links = LinkAtPath::Followed);

// Writes key=value into section, creating the file and the section when missing. A value
// of nullopt deletes the key; a key of nullopt deletes the whole section. Returns false
// when the file cannot be written.
bool WriteProfileString(const std::string& path, const std::string& section,
                        const std::optional<std::string>& key,
                        const std::optional<std::string>& value,
                        LinkAtPath links = LinkAtPath::Followed);

using ProfileEntries = std::vector<std::pair<std::string, std::string>>;

// Every key=value of the section's first occurrence, in file order, values trimmed as
// GetProfileString trims them. Empty when the file or the section is missing. One read of
// the file, for callers that want many keys of one section.
ProfileEntries GetProfileSection(const std::string& path, const std::string& section,
                                 LinkAtPath links = LinkAtPath::Followed);

// Writes every key of entries into section, as that many WriteProfileString calls would,
// but with one read of the file and one replacement of it. Returns false when the file
// cannot be written (nothing is changed then).
bool WriteProfileSection(const std::string& path, const std::string& section,
                         const ProfileEntries& entries, LinkAtPath links = LinkAtPath::Followed);

}  // namespace plat
