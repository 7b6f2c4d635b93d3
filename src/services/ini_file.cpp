// The ini-file class. No operation reports a failure: a missing file or key reads as "",
// and a write the system refuses is silent.
#include "services/ini_file.h"

#include <algorithm>

#include "platform/profile.h"
#include "platform/text.h"

namespace {

// Both the size of the read buffer and the cut IniValue makes.
constexpr std::size_t kMaxValueChars = 1023;

std::string IniValue(std::string value) {
  // Cut first, then trimmed of blanks only (tabs stay), then stripped of NULs: "  ab  " gives
  // "ab", and all blanks give "".
  value = plat::CharSub(value, 0, kMaxValueChars);
  const std::size_t first = value.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  value = value.substr(first, value.find_last_not_of(' ') - first + 1);
  value.erase(std::remove(value.begin(), value.end(), '\0'), value.end());
  return value;
}

}  // namespace

void classIniFile::WriteIniKey(const std::string& section, const std::string& key,
                               const std::string& value) {
  // The value is written as given; only reads trim it.
  plat::WriteProfileString(path_, section, key, value, links_);
}

std::string classIniFile::GetIniKey(const std::string& section, const std::string& key) const {
  return IniValue(plat::GetProfileString(path_, section, key, "", kMaxValueChars, links_));
}

plat::ProfileEntries classIniFile::GetIniSection(const std::string& section) const {
  plat::ProfileEntries entries = plat::GetProfileSection(path_, section, links_);
  // Each value gets the same cleaning as GetIniKey's.
  for (auto& entry : entries)
    entry.second = IniValue(std::move(entry.second));
  return entries;
}

void classIniFile::WriteIniSection(const std::string& section,
                                   const plat::ProfileEntries& entries) {
  plat::WriteProfileSection(path_, section, entries, links_);
}

void classIniFile::DelIniKey(const std::string& section, const std::string& key) {
  plat::WriteProfileString(path_, section, key, std::nullopt, links_);
}

void classIniFile::DelIniSec(const std::string& section) {
  // The section-wide form of DelIniKey's call: no key and no value.
  plat::WriteProfileString(path_, section, std::nullopt, std::nullopt, links_);
}

std::string classIniFile::JoinPath(const std::string& folder, const std::string& file) {
  // Trailing slashes of folder and leading ones of file are dropped: "dir//" and "/a.ini" give
  // "dir/a.ini"; an empty or all-slash folder gives "/a.ini", and an empty file gives "dir/".
  const std::size_t folderEnd = folder.find_last_not_of('/');
  const std::size_t fileStart = file.find_first_not_of('/');
  const std::string head = folderEnd == std::string::npos ? "" : folder.substr(0, folderEnd + 1);
  const std::string tail = fileStart == std::string::npos ? "" : file.substr(fileStart);
  return head + "/" + tail;
}

void classIniFile::SetIniPath(const std::string& folder, const std::string& file) {
  // Replaces the path INIFileName would set; links_ stays as it was.
  path_ = JoinPath(folder, file);
}
