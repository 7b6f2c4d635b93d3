// Profile (ini) files read and written line by line, kept in GBK on disk.
#include "platform/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/system.h"
#include "platform/text.h"

namespace plat {
namespace {

// Far beyond any settings file; it only keeps a stray huge file from being slurped.
constexpr std::size_t kMaxProfileBytes = 16u << 20;

struct Line {
  enum Kind { kOther, kSection, kKey };
  Kind kind = kOther;
  std::string name;   // section or key name, trimmed
  std::string value;  // trimmed, keys only
};

std::string_view Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && blank(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && blank(s.back()))
    s.remove_suffix(1);
  return s;
}

// ASCII folding is enough: the bytes of multi-byte UTF-8 characters are all above 0x7F and
// pass through unchanged, so Chinese names compare exactly.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// Lines are parsed after decoding: a GBK trail byte can be ']' or '[', so the raw bytes
// cannot be searched for brackets.
Line Parse(const Bytes& raw) {
  Line line;
  const std::string text = GbkToUtf8(raw);
  const std::string_view t = Trim(text);
  if (t.empty() || t.front() == ';') return line;
  if (t.front() == '[') {
    const std::size_t close = t.find(']');
    line.kind = Line::kSection;
    line.name =
        Trim(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    return line;
  }
  const std::size_t eq = t.find('=');
  if (eq == std::string_view::npos || eq == 0) return line;
  line.kind = Line::kKey;
  line.name = Trim(t.substr(0, eq));
  line.value = Trim(t.substr(eq + 1));
  return line;
}

// Lines without their "\n" or "\r\n"; a final line without one counts as a line too.
std::vector<Bytes> SplitLines(const Bytes& bytes) {
  std::vector<Bytes> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = start;
    while (end < bytes.size() && bytes[end] != '\n')
      ++end;
    std::size_t stop = end;
    if (stop > start && bytes[stop - 1] == '\r') --stop;
    lines.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                       bytes.begin() + static_cast<std::ptrdiff_t>(stop));
    start = end + 1;
  }
  return lines;
}

// Where one section sits: its header line and the first line after its body.
struct SectionSpan {
  std::size_t header = 0;
  std::size_t end = 0;
};

std::vector<SectionSpan> FindSections(const std::vector<Line>& parsed, std::string_view name) {
  std::vector<SectionSpan> spans;
  for (std::size_t i = 0; i < parsed.size(); ++i) {
    if (parsed[i].kind != Line::kSection || !SameName(parsed[i].name, name)) continue;
    std::size_t end = i + 1;
    while (end < parsed.size() && parsed[end].kind != Line::kSection)
      ++end;
    spans.push_back({i, end});
  }
  return spans;
}

std::optional<std::size_t> FindKey(const std::vector<Line>& parsed, SectionSpan span,
                                   std::string_view key) {
  for (std::size_t i = span.header + 1; i < span.end; ++i) {
    if (parsed[i].kind == Line::kKey && SameName(parsed[i].name, key)) return i;
  }
  return std::nullopt;
}

// A new file written beside the one at path, which replaces it in one rename on Commit, so
// that a reader sees either the old file or the new one, never half of it. Written through a
// buffer of its own; dropped when not committed.
class FileReplacement {
 public:
  explicit FileReplacement(const std::string& path, LinkAtPath links)
      : path_(path), links_(links) {}
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  ~FileReplacement() {
    if (fd_.Valid()) {
      fd_.Reset();
      unlink(temp_.c_str());
    }
  }

  bool Open() {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100 && !fd_.Valid(); ++attempt) {
      temp_ = path_ + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter++);
      // 0666 lets the umask decide, as for any file the program creates.
      fd_.Reset(open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
      if (!fd_.Valid() && errno != EEXIST) return false;
    }
    return fd_.Valid();
  }

  // One line and its "\r\n".
  void PutLine(const std::uint8_t* first, const std::uint8_t* last) {
    Put(first, static_cast<std::size_t>(last - first));
    static constexpr std::uint8_t kEnd[] = {'\r', '\n'};
    Put(kEnd, sizeof kEnd);
  }
  void PutLine(const Bytes& line) { PutLine(line.data(), line.data() + line.size()); }

  void Put(const std::uint8_t* data, std::size_t n) {
    while (ok_ && n > 0) {
      const std::size_t room = sizeof buffer_ - used_;
      const std::size_t take = n < room ? n : room;
      std::copy(data, data + take, buffer_ + used_);
      used_ += take;
      data += take;
      n -= take;
      if (used_ == sizeof buffer_) Flush();
    }
  }

  bool Commit() {
    Flush();
    struct stat st {};
    // The new file keeps the old one's permissions; a refused link lends it none of its
    // target's.
    const bool found = links_ == LinkAtPath::Absent
                           ? lstat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode)
                           : stat(path_.c_str(), &st) == 0;
    if (found) ok_ = ok_ && fchmod(fd_.Get(), st.st_mode & 07777) == 0;
    ok_ = ok_ && fsync(fd_.Get()) == 0;
    ok_ = (close(fd_.Release()) == 0) && ok_;
    ok_ = ok_ && rename(temp_.c_str(), path_.c_str()) == 0;
    if (!ok_) unlink(temp_.c_str());
    return ok_;
  }

 private:
  void Flush() {
    std::size_t done = 0;
    while (ok_ && done < used_) {
      const ssize_t n = write(fd_.Get(), buffer_ + done, used_ - done);
      if (n < 0) {
        if (errno != EINTR) ok_ = false;
        continue;
      }
      done += static_cast<std::size_t>(n);
    }
    used_ = 0;
  }

  std::string path_;
  LinkAtPath links_;
  std::string temp_;
  UniqueFd fd_;
  bool ok_ = true;
  std::uint8_t buffer_[1 << 16];
  std::size_t used_ = 0;
};

bool ReplaceFile(const std::string& path, const Bytes& content, LinkAtPath links) {
  const auto out = std::make_unique<FileReplacement>(path, links);
  if (!out->Open()) return false;
  out->Put(content.data(), content.size());
  return out->Commit();
}

Bytes KeyLine(std::string_view key, std::string_view value) {
  std::string text(key);
  text += '=';
  text += value;
  return Utf8ToGbk(text);
}

}  // namespace

std::string GetProfileString(const std::string& path, const std::string& section,
                             const std::string& key, const std::string& defaultValue,
                             std::size_t maxChars, LinkAtPath links) {
  std::string result = defaultValue;
  if (const auto bytes = ReadFileLimited(path, kMaxProfileBytes, nullptr, links)) {
    std::vector<Line> parsed;
    for (const Bytes& raw : SplitLines(*bytes))
      parsed.push_back(Parse(raw));
    const auto spans = FindSections(parsed, Trim(section));
    // Only the first section of a repeated name is consulted; later ones are never read.
    if (!spans.empty()) {
      if (const auto at = FindKey(parsed, spans.front(), Trim(key))) result = parsed[*at].value;
    }
  }
  return CharSub(result, 0, maxChars);
}

namespace {

// The file's lines, or nothing when it exists but cannot be read: rewriting a file we
// could not read would lose its content.
std::optional<std::vector<Bytes>> LoadLines(const std::string& path, LinkAtPath links) {
  int error = 0;
  if (const auto bytes = ReadFileLimited(path, kMaxProfileBytes, &error, links))
    return SplitLines(*bytes);
  if (error != ENOENT) return std::nullopt;
  return std::vector<Bytes>{};
}

bool StoreLines(const std::string& path, const std::vector<Bytes>& lines, LinkAtPath links) {
  Bytes content;
  for (const Bytes& line : lines) {
    content.insert(content.end(), line.begin(), line.end());
    content.push_back('\r');
    content.push_back('\n');
  }
  return ReplaceFile(path, content, links);
}

// key=value set in the section, parsed kept in step with lines.
void SetKey(std::vector<Bytes>& lines, std::vector<Line>& parsed, std::string_view sectionName,
            std::string_view key, const std::string& value) {
  const auto spans = FindSections(parsed, sectionName);
  const auto insert = [&](std::size_t at, Bytes raw) {
    parsed.insert(parsed.begin() + static_cast<std::ptrdiff_t>(at), Parse(raw));
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(raw));
  };
  if (spans.empty()) {
    if (!lines.empty() && !Trim(GbkToUtf8(lines.back())).empty()) insert(lines.size(), Bytes{});
    insert(lines.size(), Utf8ToGbk("[" + std::string(sectionName) + "]"));
    insert(lines.size(), KeyLine(key, value));
    return;
  }
  const SectionSpan span = spans.front();
  if (const auto at = FindKey(parsed, span, key)) {
    // The name keeps the spelling it has in the file; only the value changes.
    lines[*at] = KeyLine(parsed[*at].name, value);
    parsed[*at] = Parse(lines[*at]);
    return;
  }
  // New keys go after the section's last entry, ahead of the blank lines that set it apart
  // from the next section.
  std::size_t insertAt = span.header + 1;
  for (std::size_t i = span.header + 1; i < span.end; ++i) {
    if (parsed[i].kind != Line::kOther || !Trim(GbkToUtf8(lines[i])).empty()) insertAt = i + 1;
  }
  insert(insertAt, KeyLine(key, value));
}

// A name as SameName compares it.
std::string Folded(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return folded;
}

// The entries set one after the other, each as SetKey sets it, with the section's keys
// found through an index instead of a walk of its lines for every entry: a hand record
// sheet is some 200 keys. Whatever the index does not follow (a line that parses back as
// something else than the key written, a section not found) goes through SetKey again.
void SetKeys(std::vector<Bytes>& lines, std::vector<Line>& parsed, std::string_view sectionName,
             const ProfileEntries& entries) {
  std::unordered_map<std::string, std::size_t> keyAt;  // the first line of each name
  std::size_t insertAt = 0;  // after the section's last entry, where SetKey adds a key
  bool indexed = false;
  const auto index = [&] {
    const auto spans = FindSections(parsed, sectionName);
    if (spans.empty()) return false;
    const SectionSpan span = spans.front();
    keyAt.clear();
    insertAt = span.header + 1;
    for (std::size_t i = span.header + 1; i < span.end; ++i) {
      if (parsed[i].kind == Line::kKey) keyAt.emplace(Folded(parsed[i].name), i);
      if (parsed[i].kind != Line::kOther || !Trim(GbkToUtf8(lines[i])).empty()) insertAt = i + 1;
    }
    return true;
  };
  for (const auto& [rawKey, value] : entries) {
    const std::string_view key = Trim(rawKey);
    if (!indexed) indexed = index();
    if (!indexed) {
      SetKey(lines, parsed, sectionName, key, value);
      continue;
    }
    if (const auto found = keyAt.find(Folded(key)); found != keyAt.end()) {
      const std::size_t at = found->second;
      lines[at] = KeyLine(parsed[at].name, value);
      Line p = Parse(lines[at]);
      indexed = p.kind == Line::kKey && SameName(p.name, parsed[at].name);
      parsed[at] = std::move(p);
      continue;
    }
    Bytes raw = KeyLine(key, value);
    Line p = Parse(raw);
    // Every key line lies before insertAt, so none moves; a key line never reads as blank.
    if (p.kind == Line::kKey) keyAt.emplace(Folded(p.name), insertAt);
    indexed = p.kind != Line::kSection;
    parsed.insert(parsed.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(p));
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(raw));
    ++insertAt;
  }
}

std::vector<Line> ParseAll(const std::vector<Bytes>& lines) {
  std::vector<Line> parsed;
  parsed.reserve(lines.size());
  for (const Bytes& raw : lines)
    parsed.push_back(Parse(raw));
  return parsed;
}

}  // namespace

bool WriteProfileString(const std::string& path, const std::string& section,
                        const std::optional<std::string>& key,
                        const std::optional<std::string>& value, LinkAtPath links) {
  auto loaded = LoadLines(path, links);
  if (!loaded) return false;
  std::vector<Bytes>& lines = *loaded;
  std::vector<Line> parsed = ParseAll(lines);
  const std::string_view sectionName = Trim(section);
  const auto spans = FindSections(parsed, sectionName);

  if (!key) {
    if (spans.empty()) return true;
    // Back to front, so the earlier spans stay where they were found.
    for (auto it = spans.rbegin(); it != spans.rend(); ++it) {
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(it->header),
                  lines.begin() + static_cast<std::ptrdiff_t>(it->end));
    }
  } else if (!value) {
    if (spans.empty()) return true;
    const auto at = FindKey(parsed, spans.front(), Trim(*key));
    if (!at) return true;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*at));
  } else {
    SetKey(lines, parsed, sectionName, Trim(*key), *value);
  }
  return StoreLines(path, lines, links);
}

ProfileEntries GetProfileSection(const std::string& path, const std::string& section,
                                 LinkAtPath links) {
  ProfileEntries entries;
  const auto bytes = ReadFileLimited(path, kMaxProfileBytes, nullptr, links);
  if (!bytes) return entries;
  const std::vector<Line> parsed = ParseAll(SplitLines(*bytes));
  const auto spans = FindSections(parsed, Trim(section));
  if (spans.empty()) return entries;
  for (std::size_t i = spans.front().header + 1; i < spans.front().end; ++i) {
    if (parsed[i].kind == Line::kKey) entries.emplace_back(parsed[i].name, parsed[i].value);
  }
  return entries;
}

// The file goes through once, a buffer at a time, straight into its replacement; only the
// section written is held as lines. The hand records grow by a section a hand and are
// rewritten after every hand: holding the whole file, or all of its lines, left the heap at
// a peak a few times the file's size that grew with it.
bool WriteProfileSection(const std::string& path, const std::string& section,
                         const ProfileEntries& entries, LinkAtPath links) {
  const auto out = std::make_unique<FileReplacement>(path, links);
  if (!out->Open()) return false;
  const std::string_view sectionName = Trim(section);

  // The first section of that name, header and body, parsed and kept until the next
  // section's header (or the end) shows where it ends; before it, lines are parsed only to
  // find it, and after it, only copied.
  enum class Stage { kBefore, kInside, kAfter };
  Stage stage = Stage::kBefore;
  std::vector<Bytes> lines;
  std::vector<Line> parsed;
  bool anyBytes = false;
  bool lastBlank = true;
  const auto putSection = [&] {
    SetKeys(lines, parsed, sectionName, entries);
    for (const Bytes& line : lines)
      out->PutLine(line);
  };
  const auto onLine = [&](const std::uint8_t* first, const std::uint8_t* last) {
    if (stage == Stage::kAfter) {
      out->PutLine(first, last);
      return;
    }
    if (stage == Stage::kBefore) {
      // Most lines begin with a printable ASCII character other than '[' (a key): neither a
      // section header nor blank, whatever follows, so they need no decoding.
      const std::uint8_t* text = first;
      while (text < last && (*text == ' ' || *text == '\t'))
        ++text;
      if (text<last&& * text> ' ' && *text < 0x7F && *text != '[') {
        lastBlank = false;
        out->PutLine(first, last);
        return;
      }
    }
    Bytes line(first, last);
    Line p = Parse(line);
    if (stage == Stage::kBefore) {
      if (p.kind == Line::kSection && SameName(p.name, sectionName)) {
        stage = Stage::kInside;
      } else {
        lastBlank = Trim(GbkToUtf8(line)).empty();
        out->PutLine(line);
        return;
      }
    } else if (p.kind == Line::kSection) {
      putSection();
      stage = Stage::kAfter;
      out->PutLine(line);
      return;
    }
    lines.push_back(std::move(line));
    parsed.push_back(std::move(p));
  };

  // Lines without their "\n" or "\r\n"; a final line without one counts as a line too. A
  // line cut between two pieces waits in carry.
  Bytes carry;
  const auto cutLines = [&](const std::uint8_t* data, std::size_t n) {
    anyBytes = anyBytes || n > 0;
    const std::uint8_t* const end = data + n;
    while (data < end) {
      const std::uint8_t* newline = std::find(data, end, '\n');
      if (newline == end) {
        carry.insert(carry.end(), data, end);
        return;
      }
      const std::uint8_t* first = data;
      const std::uint8_t* last = newline;
      if (!carry.empty()) {
        carry.insert(carry.end(), data, newline);
        first = carry.data();
        last = carry.data() + carry.size();
      }
      if (last > first && *(last - 1) == '\r') --last;
      onLine(first, last);
      carry.clear();
      data = newline + 1;
    }
  };
  int error = 0;
  if (!ReadFileInPieces(path, kMaxProfileBytes, &error, links, cutLines) && error != ENOENT)
    return false;
  if (!carry.empty()) {
    const std::uint8_t* last = carry.data() + carry.size();
    if (*(last - 1) == '\r') --last;
    onLine(carry.data(), last);
  }

  if (stage == Stage::kInside) {
    putSection();
  } else if (stage == Stage::kBefore) {
    SetKeys(lines, parsed, sectionName, entries);
    // A new section goes at the end, set apart by a blank line from a last line that is not.
    if (!lines.empty() && anyBytes && !lastBlank) out->PutLine(Bytes{});
    for (const Bytes& line : lines)
      out->PutLine(line);
  }
  return out->Commit();
}

}  // namespace plat
