// classIniFile: one ini file, bound by its path, whose keys are read, written and
// deleted through the platform's profile files (GBK on disk).
#pragma once

#include <string>

#include "platform/profile.h"

class classIniFile {
 public:
  void WriteIniKey(const std::string& section, const std::string& key, const std::string& value);
  // "" when the file, the section or the key is missing; at most 1023 characters, without
  // the blanks the value begins or ends with.
  std::string GetIniKey(const std::string& section, const std::string& key) const;
  // Many keys of one section: one read of the file, and one replacement of it for the
  // write. The values read are those GetIniKey would give; a write the system refuses is
  // silent here too.
  plat::ProfileEntries GetIniSection(const std::string& section) const;
  void WriteIniSection(const std::string& section, const plat::ProfileEntries& entries);
  void INIFileName(const std::string& path) { path_ = path; }
  const std::string& INIFileName() const { return path_; }
  // A symbolic link at the file's path counts as no file (see plat::LinkAtPath).
  void RefuseLinkAtPath() { links_ = plat::LinkAtPath::Absent; }
  void DelIniKey(const std::string& section, const std::string& key);
  void DelIniSec(const std::string& section);

 private:
  friend struct IniFileTestAccess;  // the tests reach the path rules

  // folder + "/" + file, with every "/" at the seam reduced to that one.
  static std::string JoinPath(const std::string& folder, const std::string& file);
  void SetIniPath(const std::string& folder, const std::string& file);

  std::string path_;
  plat::LinkAtPath links_ = plat::LinkAtPath::Followed;
};
