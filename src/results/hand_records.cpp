// The hand record file: one ini section per finished hand, holding the Score window's
// names, avatars, lists and colours.
#include "results/hand_records.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>

#include "platform/form.h"
#include "platform/platform.h"
#include "results/result_forms.h"
#include "services/helpers.h"
#include "services/ini_file.h"
#include "services/pictures.h"
#include "services/text_numbers.h"
#include "state/table_state.h"

namespace {

// No sheet comes near it; a file that claims more must not grow the lists without end.
constexpr long kMaxLines = 1000;
constexpr plat::Colour kBlack = 0;
constexpr plat::Colour kRed = plat::RgbColour(255, 0, 0);

std::optional<std::string> cachedFile;

std::string EnvValue(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

bool WritableFolder(const std::string& folder) {
  struct stat st {};
  return !folder.empty() && stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
         access(folder.c_str(), W_OK) == 0;
}

std::string Section(Integer n) {
  return "juNum:" + std::to_string(n);
}

std::string Seat(int i) {
  return "( " + std::to_string(i) + " )";
}

std::string CountKey(int i) {
  return "count" + Seat(i);
}

// Mended: a line break or NUL in a line or a server-sent name wrote keys, or a section, of
// its own into the file; they are saved as blanks.
std::string OneLine(std::string text) {
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; }, ' ');
  return text;
}

std::string Folded(std::string key) {
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return key;
}

// The section's keys, looked up as the profile layer matches them: without regard to case,
// the first of a repeated key counting.
class SectionKeys {
 public:
  explicit SectionKeys(const plat::ProfileEntries& entries) {
    for (const auto& [key, value] : entries)
      values_.emplace(Folded(key), value);
  }
  std::string Get(const std::string& key) const {
    const auto it = values_.find(Folded(key));
    return it == values_.end() ? std::string() : it->second;
  }

 private:
  std::map<std::string, std::string> values_;
};

// Mended: the count was taken for whatever number the text began with; a count that is not
// a number ends the load as a missing one does, and a huge one is held at kMaxLines. A
// negative one empties its list, as removing lines until fewer than none remain does.
std::optional<int> LineCount(const std::string& text) {
  const std::optional<double> number = WholeNumber(text);
  if (!number || std::isnan(*number)) return std::nullopt;
  return static_cast<int>(std::clamp(std::trunc(*number), 0.0, static_cast<double>(kMaxLines)));
}

// Mended: a link at the record's path was read, and the next save copied the linked file's
// contents into the record; a link now counts as no file, and a save replaces the link,
// never its target.
classIniFile RecordFile() {
  classIniFile ini;
  ini.INIFileName(HandRecordFile());
  ini.RefuseLinkAtPath();
  return ini;
}

}  // namespace

std::string ChooseHandRecordFile() {
  if (const std::string dataDir = plat::Plat().Environment("TARMJ_DATA_DIR"); !dataDir.empty()) {
    mkdir(dataDir.c_str(), 0700);  // an existing folder stays as it is
    return dataDir + "/info.vx";
  }
  if (const std::string program = plat::Plat().ProgramFolder(); WritableFolder(program))
    return program + "/info.vx";
  std::string base = EnvValue("XDG_DATA_HOME");
  if (base.empty() || base.front() != '/') base = EnvValue("HOME") + "/.local/share";
  std::string folder = base + "/tarmj";
  // The parents as any program makes them; our own folder for this user alone.
  std::string partial;
  for (std::size_t at = 1; at != std::string::npos; at = folder.find('/', at + 1)) {
    partial = folder.substr(0, at);
    if (partial.size() > 1) mkdir(partial.c_str(), 0777);
  }
  mkdir(folder.c_str(), 0700);
  return folder + "/info.vx";
}

const std::string& HandRecordFile() {
  if (!cachedFile) cachedFile = ChooseHandRecordFile();
  return *cachedFile;
}

void ForgetHandRecordFile() {
  cachedFile.reset();
}

void SaveJuInfo(Integer n) {
  if (n == 0) return;
  plat::ProfileEntries entries;
  SkipOnFailure([&] {
    for (int i = 0; i <= 3; ++i) {
      entries.emplace_back("name" + Seat(i), OneLine(g_juPlayer(i).name));
      entries.emplace_back("PicIndex" + Seat(i), OneLine(g_juPlayer(i).picIndex));
    }
  });
  Score& score = plat::TheForm<Score>();
  for (int i = 0; i <= 7; ++i) {
    SkipOnFailure([&] {
      const plat::ListBox& list = score.State(i);
      entries.emplace_back(CountKey(i), std::to_string(list.ListCount()));
      for (int j = 0; j < list.ListCount(); ++j)
        entries.emplace_back(CountKey(i) + Seat(j), OneLine(list.List(j)));
    });
  }
  for (int i = 0; i <= 3; ++i) {
    SkipOnFailure([&] {
      entries.emplace_back(CountKey(i) + " ForeColor", std::to_string(score.State(i).ForeColor()));
    });
  }
  // Mended: the sheet waited for a tick that handled no frame, which a busy link put off and
  // a kill or a crash lost; it is written here, inside the frame. One replacement of the
  // file for the whole sheet: a key at a time rewrote it some 300 times inside one scheduler
  // tick. A file that cannot be written skips the save.
  RecordFile().WriteIniSection(Section(n), entries);
}

void LoadJuInfo(Integer n) {
  if (n == 0) return;
  const SectionKeys keys(RecordFile().GetIniSection(Section(n)));
  Score& score = plat::TheForm<Score>();
  for (int i = 0; i <= 3; ++i) {
    SkipOnFailure([&] { score.ID(i).SetCaption(keys.Get("name" + Seat(i))); });
    SkipOnFailure([&] {
      const std::string picture = keys.Get("PicIndex" + Seat(i));
      if (picture.empty()) return;
      const std::optional<double> k = WholeNumber(picture);
      if (!k || !(*k >= 0 && *k < 20)) return;
      LoadGifResource(GifId(g_touGif(static_cast<int>(std::trunc(*k)))), "GIF", score.Tou(i));
    });
  }
  for (int i = 0; i <= 3; ++i) {
    score.State(i).SetForeColor(kBlack);
    score.ID(i).SetForeColor(kRed);
  }
  for (int i = 0; i <= 7; ++i) {
    const std::optional<int> count = LineCount(keys.Get(CountKey(i)));
    if (!count) return;
    plat::ListBox& list = score.State(i);
    while (list.ListCount() < *count)
      list.AddItem(" ");
    while (list.ListCount() > *count)
      list.RemoveItem(list.ListCount() - 1);
    for (int j = 0; j < *count; ++j) {
      const std::string line = keys.Get(CountKey(i) + Seat(j));
      list.SetList(j, line.empty() ? " " : line);
    }
  }
  for (int i = 0; i <= 3; ++i) {
    const std::optional<double> colour = WholeNumber(keys.Get(CountKey(i) + " ForeColor"));
    if (colour && *colour >= 0 && *colour <= 0xFFFFFFFF)
      score.State(i).SetForeColor(static_cast<plat::Colour>(*colour));
  }
}
