// The phrase file and the phrases read from it.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "chat/chat.h"
#include "platform/platform.h"
#include "services/ini_file.h"
#include "services/text_numbers.h"
#include "state/link_state.h"

namespace {

// Receivers keep only the low byte of a phrase's number: no more phrases can be told apart.
constexpr double kMaxPhrases = 255;

// A key's value in a section read whole; keys match without regard to case, as the ini
// file's own lookups do, and the first of equal keys counts.
std::string ValueOf(const plat::ProfileEntries& entries, const std::string& key) {
  const auto same = [&](const std::string& other) {
    return std::equal(key.begin(), key.end(), other.begin(), other.end(), [](char a, char b) {
      const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
      };
      return lower(a) == lower(b);
    });
  };
  for (const auto& [name, value] : entries) {
    if (same(name)) return value;
  }
  return "";
}

// The count of a list: the number the value starts with, to the nearest whole number; none
// below 1. Mended: a count beyond 16 bits failed and left the list empty, and one above 255
// made phrases that receivers cannot tell apart; the first 255 are read.
Integer PhraseCount(const std::string& value) {
  const double count = LeadingNumber(value);
  if (!(count > 0)) return 0;
  return RoundToInteger(std::min(count, kMaxPhrases));
}

std::vector<std::string> ReadList(const classIniFile& file, const std::string& section) {
  const plat::ProfileEntries entries = file.GetIniSection(section);
  std::vector<std::string> phrases;
  const Integer count = PhraseCount(ValueOf(entries, "num"));
  for (Integer k = 1; k <= count; ++k)
    phrases.push_back(ValueOf(entries, std::to_string(k)));  // a missing key is an empty phrase
  return phrases;
}

}  // namespace

void LoadQuickPhrases() {
  classIniFile file;
  file.INIFileName(plat::Plat().ProgramFolder() + "/chat.ini");
  g_quickPhrases(0) = ReadList(file, "Phrase1");
  g_quickPhrases(1) = ReadList(file, "Phrase2");
}

std::string QuickPhrase(Integer list, Long index) {
  if (list < 0 || list > 1) return "";
  const std::vector<std::string>& phrases = g_quickPhrases(list);
  if (index < 0 || static_cast<std::size_t>(index) >= phrases.size()) return "";
  return phrases[static_cast<std::size_t>(index)];
}
