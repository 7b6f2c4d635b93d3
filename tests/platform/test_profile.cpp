// Profile files: reading, writing in place, deleting, and the GBK bytes on disk.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/profile.h"
#include "support/interrupt_after.h"
#include "support/temp_dir.h"

namespace plat {
namespace {

class ProfileTest : public ::testing::Test {
 protected:
  std::string FileBytes() const {
    std::ifstream in(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void PutFile(const std::string& bytes) const { std::ofstream(path_, std::ios::binary) << bytes; }
  std::string Get(const std::string& section, const std::string& key) const {
    return GetProfileString(path_, section, key, "<none>");
  }

  TempDir dir_{"tarmj-profile"};
  const std::string path_ = dir_.File("game.ini");
};

TEST_F(ProfileTest, MissingFileSectionOrKeyGivesDefault) {
  EXPECT_EQ(Get("Setup", "Name"), "<none>");
  EXPECT_FALSE(std::filesystem::exists(path_));
  PutFile("[Setup]\nName=Li\n");
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {"Setup", "Name", "Li"},
      {"Other", "Name", "<none>"},
      {"Setup", "Nick", "<none>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "." + c.key);
    EXPECT_EQ(Get(c.section, c.key), c.expected);
  }
}

TEST_F(ProfileTest, ValueIsTrimmed) {
  ASSERT_TRUE(WriteProfileString(path_, "Setup", "Name", "  abc  "));
  EXPECT_EQ(Get("Setup", "Name"), "abc");
  PutFile("[Setup]\n\t Name \t=\t x y \t\n");
  EXPECT_EQ(Get("Setup", "Name"), "x y");
}

TEST_F(ProfileTest, ValueIsCutToMaxCharacters) {
  // Two-byte characters in the file make a byte count and a character count differ.
  std::string value;
  for (int i = 0; i < 750; ++i)
    value += "麻a";
  std::string first1023;
  for (int i = 0; i < 511; ++i)
    first1023 += "麻a";
  first1023 += "麻";
  ASSERT_TRUE(WriteProfileString(path_, "Setup", "Long", value));
  EXPECT_EQ(Get("Setup", "Long"), first1023);
  EXPECT_EQ(GetProfileString(path_, "Setup", "Long", "", 3), "麻a麻");
  EXPECT_EQ(GetProfileString(path_, "Setup", "Missing", "abcdef", 2), "ab");
}

TEST_F(ProfileTest, NamesMatchWithoutCase) {
  ASSERT_TRUE(WriteProfileString(path_, "Setup", "PlayerName", "Li"));
  EXPECT_EQ(Get("SETUP", "playername"), "Li");
  ASSERT_TRUE(WriteProfileString(path_, "setup", "PLAYERNAME", "Wang"));
  EXPECT_EQ(Get("Setup", "PlayerName"), "Wang");
  // One section and one key: the second write replaced the first in place.
  EXPECT_EQ(FileBytes(), "[Setup]\r\nPlayerName=Wang\r\n");
}

TEST_F(ProfileTest, DeletesKeyAndSection) {
  PutFile("[A]\nx=1\ny=2\n; about B\n[B]\nx=3\ny=4\n[C]\nz=5\n");
  ASSERT_TRUE(WriteProfileString(path_, "A", "x", std::nullopt));
  EXPECT_EQ(Get("A", "x"), "<none>");
  EXPECT_EQ(Get("A", "y"), "2");

  ASSERT_TRUE(WriteProfileString(path_, "b", std::nullopt, std::nullopt));
  EXPECT_EQ(Get("B", "x"), "<none>");
  EXPECT_EQ(Get("B", "y"), "<none>");
  EXPECT_EQ(Get("C", "z"), "5");
  // The comment sits inside A, so it stays with A.
  EXPECT_EQ(FileBytes(), "[A]\r\ny=2\r\n; about B\r\n[C]\r\nz=5\r\n");

  // Deleting what is not there changes nothing and is no failure.
  ASSERT_TRUE(WriteProfileString(path_, "Nope", std::nullopt, std::nullopt));
  ASSERT_TRUE(WriteProfileString(path_, "A", "nope", std::nullopt));
  EXPECT_EQ(FileBytes(), "[A]\r\ny=2\r\n; about B\r\n[C]\r\nz=5\r\n");
}

TEST_F(ProfileTest, ChineseNamesAndValuesAreGbkOnDisk) {
  ASSERT_TRUE(WriteProfileString(path_, "设置", "昵称", "麻将"));
  EXPECT_EQ(Get("设置", "昵称"), "麻将");
  const std::string expected =
      "[\xC9\xE8\xD6\xC3]\r\n"
      "\xEA\xC7\xB3\xC6=\xC2\xE9\xBD\xAB\r\n";
  EXPECT_EQ(FileBytes(), expected);
}

TEST_F(ProfileTest, WritingKeepsOtherLines) {
  PutFile(
      "; settings\n"
      "[A]\n"
      "X = 1\n"
      "junk line\n"
      "\n"
      "[B]\r\n"
      "y=2");
  ASSERT_TRUE(WriteProfileString(path_, "a", "x", "9"));
  ASSERT_TRUE(WriteProfileString(path_, "A", "z", "3"));
  ASSERT_TRUE(WriteProfileString(path_, "C", "w", "4"));
  EXPECT_EQ(FileBytes(),
            "; settings\r\n"
            "[A]\r\n"
            "X=9\r\n"
            "junk line\r\n"
            "z=3\r\n"
            "\r\n"
            "[B]\r\n"
            "y=2\r\n"
            "\r\n"
            "[C]\r\n"
            "w=4\r\n");
  // The temporary file of each write is gone.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()), {}), 1);
}

TEST_F(ProfileTest, FirstOfRepeatedSectionsAndKeysWins) {
  PutFile("[A]\nx=1\nx=2\n[A]\nx=3\ny=4\n");
  EXPECT_EQ(Get("A", "x"), "1");
  EXPECT_EQ(Get("A", "y"), "<none>");
}

TEST_F(ProfileTest, WriteFailsWhenFileCannotBeMade) {
  EXPECT_FALSE(WriteProfileString(dir_.File("no/such/dir/game.ini"), "A", "x", "1"));
}

TEST_F(ProfileTest, SectionWriteMatchesKeyByKeyWrites) {
  // The same edits, once key by key and once in one section write, give the same bytes.
  const std::string start =
      "[A]\n"
      "x=1\n"
      "\n"
      "[juNum:2]\r\n"
      "Count( 0 )=20\r\n"
      "count( 0 )( 19 )=old\r\n"
      "\n"
      "[B]\n"
      "y=2\n";
  // Past the first four, keys that write a line reading back as another key ("A=b" as "A"),
  // as a section header, or as the same key spelt otherwise.
  const ProfileEntries entries = {{"count( 0 )", "15"},
                                  {"count( 0 )( 0 )", "东风"},
                                  {"new", " v "},
                                  {"count( 0 )", "14"},
                                  {"A=b", "1"},
                                  {"a", "2"},
                                  {"[C]", "3"},
                                  {"k", "4"},
                                  {" NEW ", "5"},
                                  {"", "6"},
                                  {"x", "7"}};
  // Sections enough to pass over several of the reader's buffers, so that lines are cut
  // between them, some at a "\r" before its "\n".
  std::string many;
  for (int i = 0; many.size() < 200000; ++i)
    many += "[S" + std::to_string(i) +
            "]\r\nk=" + std::string(static_cast<std::size_t>(i % 97), 'v') +
            (i % 2 ? "\r\n" : "\n");
  // The file as it may end, and a section named twice (the first one counts).
  const std::string starts[] = {start,
                                many + start + many,
                                start + "[juNum:2]\nCount( 0 )=7\n",
                                start + "z=3",
                                start + "\n\n",
                                "[juNum:2]\n\n\n[A]\r\n",
                                "only a line",
                                ""};
  for (const std::string& file : starts) {
    for (const char* section : {"juNum:2", "juNum:3"}) {
      SCOPED_TRACE(file + " | " + section);
      PutFile(file);
      for (const auto& [key, value] : entries)
        ASSERT_TRUE(WriteProfileString(path_, section, key, value));
      const std::string keyByKey = FileBytes();
      PutFile(file);
      ASSERT_TRUE(WriteProfileSection(path_, section, entries));
      EXPECT_EQ(FileBytes(), keyByKey);
    }
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()), {}), 1);
}

TEST_F(ProfileTest, SectionReadGivesFirstSectionsKeysInOrder) {
  PutFile("[A]\nx = 1 \njunk\n\xC3\xFB=\xC2\xE9\xBD\xAB\nx=2\n[a]\nz=3\n");
  EXPECT_EQ(GetProfileSection(path_, "a"),
            (ProfileEntries{{"x", "1"}, {"名", "麻将"}, {"x", "2"}}));
  EXPECT_TRUE(GetProfileSection(path_, "B").empty());
  EXPECT_TRUE(GetProfileSection(dir_.File("missing.ini"), "A").empty());
}

TEST_F(ProfileTest, SectionWriteReplacesALinkInsteadOfFollowingIt) {
  const std::string target = dir_.File("elsewhere.ini");
  std::ofstream(target, std::ios::binary) << "[Keep]\nk=1\n";
  std::filesystem::create_symlink(target, path_);
  ASSERT_TRUE(WriteProfileSection(path_, "S", {{"a", "b"}}));
  EXPECT_FALSE(std::filesystem::is_symlink(path_));
  std::ifstream in(target, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "[Keep]\nk=1\n");
}

// Only a regular file is read, and a pipe is never waited on; a link at the path reads as
// its target, or as no file where links there are refused.
TEST_F(ProfileTest, OnlyARegularFileIsReadAndALinkOnlyWhereLinksAreFollowed) {
  const std::string target = dir_.File("elsewhere.ini");
  std::ofstream(target, std::ios::binary) << "[S]\nk=linked\n";
  const std::string link = dir_.File("link.ini");
  std::filesystem::create_symlink(target, link);
  const std::string pipe = dir_.File("pipe.ini");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  struct Case {
    std::string path;
    LinkAtPath links;
    const char* value;
  };
  const Case cases[] = {{link, LinkAtPath::Followed, "linked"},
                        {link, LinkAtPath::Absent, "<none>"},
                        {pipe, LinkAtPath::Followed, "<none>"}};
  for (const Case& c : cases) {
    const InterruptAfter guard(std::chrono::seconds(5));
    EXPECT_EQ(GetProfileString(c.path, "S", "k", "<none>", 1023, c.links), c.value) << c.path;
    EXPECT_EQ(GetProfileSection(c.path, "S", c.links).size(), *c.value == '<' ? 0u : 1u) << c.path;
  }
}

TEST_F(ProfileTest, SectionWriteLeavesAnUnreadableFileAlone) {
  // What cannot be read (a folder in the file's place) is never rewritten from nothing.
  std::filesystem::create_directory(path_);
  EXPECT_FALSE(WriteProfileSection(path_, "S", {{"a", "b"}}));
  EXPECT_FALSE(WriteProfileSection(dir_.File("no/such/dir/game.ini"), "S", {{"a", "b"}}));
}

}  // namespace
}  // namespace plat
