// The ini-file class: reading, writing and deleting keys, GBK on disk, the path rules.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "services/ini_file.h"
#include "support/temp_dir.h"

// Forwards to classIniFile's JoinPath and SetIniPath, so the tests call those two only through
// this struct.
struct IniFileTestAccess {
  static std::string JoinPath(const std::string& folder, const std::string& file) {
    return classIniFile::JoinPath(folder, file);
  }
  static void SetIniPath(classIniFile& ini, const std::string& folder, const std::string& file) {
    ini.SetIniPath(folder, file);
  }
};

namespace {

class IniFileTest : public ::testing::Test {
 protected:
  // Each test gets its own info.vx inside the fixture's temporary folder, so no test sees another
  // test's keys.
  void SetUp() override { ini_.INIFileName(dir_.File("info.vx")); }
  // Reads the whole file as raw bytes, so the encoding and line ends can be compared exactly.
  std::vector<unsigned char> FileBytes() {
    std::ifstream in(ini_.INIFileName(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  TempDir dir_{"tarmj-ini"};
  classIniFile ini_;
};

// Reading strips leading and trailing spaces but keeps inner ones. It also returns at most 1023
// characters, so a 1500-character value comes back cut to 1023.
TEST_F(IniFileTest, ValuesReadBackTrimmedAndCut) {
  struct Case {
    std::string value, read;
  };
  const Case cases[] = {
      {"  abc  ", "abc"},
      {std::string(1500, 'x'), std::string(1023, 'x')},
      {"一二三四", "一二三四"},
      {"a b", "a b"},
      {"", ""},
  };
  // Every case writes the same section and key, so each write replaces the value before it.
  for (const Case& c : cases) {
    ini_.WriteIniKey("s", "k", c.value);
    EXPECT_EQ(ini_.GetIniKey("s", "k"), c.read) << c.value.substr(0, 20);
  }
}

// Sections, keys and values are stored in GBK with CRLF line ends, and reading converts them back,
// so the round trip returns the same text.
TEST_F(IniFileTest, ChineseSectionsKeysAndValuesAreGbkOnDisk) {
  ini_.WriteIniKey("战绩", "张三", "张三");
  EXPECT_EQ(ini_.GetIniKey("战绩", "张三"), "张三");
  const std::vector<unsigned char> expected = {
      '[',  0xD5, 0xBD, 0xBC, 0xA8, ']',  '\r', '\n', 0xD5, 0xC5,
      0xC8, 0xFD, '=',  0xD5, 0xC5, 0xC8, 0xFD, '\r', '\n',
  };
  EXPECT_EQ(FileBytes(), expected);
}

// A file not yet created, an unknown section and an unknown key all read as the empty string
// rather than failing.
TEST_F(IniFileTest, MissingFileSectionOrKeyReadsEmpty) {
  EXPECT_EQ(ini_.GetIniKey("s", "k"), "");
  ini_.WriteIniKey("s", "k", "1");
  EXPECT_EQ(ini_.GetIniKey("s", "other"), "");
  EXPECT_EQ(ini_.GetIniKey("other", "k"), "");
}

// DelIniKey removes one key and leaves the rest of its section. DelIniSec removes a whole section
// and leaves other sections alone.
TEST_F(IniFileTest, DeletingAKeyOrASection) {
  ini_.WriteIniKey("juNum:1", "a", "1");
  ini_.WriteIniKey("juNum:1", "b", "2");
  ini_.WriteIniKey("juNum:2", "a", "3");

  ini_.DelIniKey("juNum:1", "a");
  EXPECT_EQ(ini_.GetIniKey("juNum:1", "a"), "");
  EXPECT_EQ(ini_.GetIniKey("juNum:1", "b"), "2");

  ini_.DelIniSec("juNum:1");
  EXPECT_EQ(ini_.GetIniKey("juNum:1", "b"), "");
  EXPECT_EQ(ini_.GetIniKey("juNum:2", "a"), "3");
}

// The folder does not exist, so the file cannot be created. WriteIniKey reports nothing, and the
// read afterwards finds nothing.
TEST_F(IniFileTest, AWriteThatFailsIsSilent) {
  ini_.INIFileName(dir_.File("no-such-folder/x.ini"));
  ini_.WriteIniKey("s", "k", "v");
  EXPECT_EQ(ini_.GetIniKey("s", "k"), "");
}

// Trailing separators are dropped from the folder and leading ones from the file name, then a
// single "/" joins them. An empty folder therefore yields a path starting with "/".
TEST_F(IniFileTest, JoinPathLeavesExactlyOneSeparatorAtTheSeam) {
  struct Case {
    const char *folder, *file, *joined;
  };
  const Case cases[] = {
      {"/game//", "/chat.ini", "/game/chat.ini"},
      {"/game", "chat.ini", "/game/chat.ini"},
      {"", "chat.ini", "/chat.ini"},
      {"/a/b/", "//c/d.ini", "/a/b/c/d.ini"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IniFileTestAccess::JoinPath(c.folder, c.file), c.joined) << c.folder << c.file;

  // A new classIniFile has an empty file name until one is set.
  classIniFile ini;
  EXPECT_EQ(ini.INIFileName(), "");
  IniFileTestAccess::SetIniPath(ini, dir_.Path() + "/", "/x.ini");
  EXPECT_EQ(ini.INIFileName(), dir_.File("x.ini"));
}

}  // namespace
