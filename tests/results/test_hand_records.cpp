// The hand record file: a sheet saved and brought back, the keys as they stand in the file,
// what a damaged or hostile file does to the window, and where the file lives.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "net/leave_table.h"
#include "platform/form.h"
#include "platform/text.h"
#include "results/hand_records.h"
#include "results/result_forms.h"
#include "services/pictures.h"
#include "state/table_state.h"
#include "support/results_fixture.h"
#include "support/table_link_fixture.h"

namespace {

// The key test expects a list in this colour to be written as ForeColor=16711680, so the stored
// number is this value, with blue in the third byte.
constexpr plat::Colour kBlue = plat::RgbColour(0, 0, 255);

// Works on the raw hand record file in the fixture's data folder, next to the Score form's lists,
// so each test can compare what was saved, what lies on disk and what a load puts back.
class HandRecordsTest : public ResultsTest {
 protected:
  Score& S() { return plat::TheForm<Score>(); }
  std::string File() const { return data_.File("info.vx"); }
  std::string FileBytes() const {
    std::ifstream in(File(), std::ios::binary);
    // Reads the whole file as bytes; a file that does not exist reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The temporary stream truncates the file before writing, so the tests can plant any bytes,
  // damaged ones included.
  void PutFile(const std::string& bytes) const { std::ofstream(File(), std::ios::binary) << bytes; }
  // The file holds GBK, so expected Chinese text is converted before it is searched for in the raw
  // bytes.
  static std::string Gbk(const std::string& utf8) {
    const plat::Bytes b = plat::Utf8ToGbk(utf8);
    return std::string(b.begin(), b.end());
  }
  void Lines(int list, const std::vector<std::string>& lines) {
    S().State(list).Clear();
    for (const std::string& line : lines)
      S().State(list).AddItem(line);
  }
  std::vector<std::string> Lines(int list) { return S().State(list).Items(); }
  // A sheet of every list, names and avatars, and State(1) in blue.
  void FillSheet() {
    for (int i = 0; i <= 3; ++i) {
      g_juPlayer(i).name = "玩家甲乙" + std::to_string(i);
      g_juPlayer(i).picIndex = std::to_string(3 * i + 1);
      std::vector<std::string> lines;
      for (int j = 0; j < 14; ++j)
        lines.push_back("  庄家 × " + std::to_string(i * 100 + j));
      lines[4] = "";
      lines[5] = "------------------------------";
      Lines(i, lines);
      Lines(i + 4, {"最终分：" + std::to_string(i) + "金币"});
    }
    // Only list 1 is coloured, so a colour that turns up on the wrong list shows.
    S().State(1).SetForeColor(kBlue);
  }
};

TEST_F(HandRecordsTest, ASheetComesBackAsItWasSaved) {
  FillSheet();
  SaveJuInfo(3);
  // After the save every caption, colour and list is overwritten, so the load must restore each
  // one from the file.
  for (int i = 0; i <= 3; ++i) {
    S().ID(i).SetCaption("other");
    S().State(i).SetForeColor(kBlue);
  }
  for (int i = 0; i <= 7; ++i)
    Lines(i, {"x", "y"});
  // List 2 is left empty, so the load has to refill a list that has no items.
  S().State(2).Clear();

  LoadJuInfo(3);
  for (int i = 0; i <= 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(S().ID(i).Caption(), "玩家甲乙" + std::to_string(i));
    // Names come back at 255 even though FillSheet never set a name colour.
    EXPECT_EQ(S().ID(i).ForeColor(), 255u);
    ASSERT_TRUE(S().Tou(i).GetPicture());
    // Index 3*i+1 goes through g_touGif, so seat 2 (index 7) must show the picture whose key ends
    // in the GIF id of g_touGif(7).
    EXPECT_EQ(S().Tou(i).GetPicture()->Key(), "GIF/" + std::to_string(GifId(g_touGif(3 * i + 1))));
    EXPECT_EQ(S().State(i).ForeColor(), i == 1 ? kBlue : 0u);
    const std::vector<std::string> lines = Lines(i);
    ASSERT_EQ(lines.size(), 14u);
    // Leading blanks are lost, and an empty line comes back as one blank.
    EXPECT_EQ(lines[0], "庄家 × " + std::to_string(i * 100));
    EXPECT_EQ(lines[4], " ");
    EXPECT_EQ(lines[5], "------------------------------");
    EXPECT_EQ(Lines(i + 4), std::vector<std::string>{"最终分：" + std::to_string(i) + "金币"});
  }
}

TEST_F(HandRecordsTest, TheKeysStandInTheFileAsGbkInOneSection) {
  FillSheet();
  SaveJuInfo(3);
  const std::string bytes = FileBytes();
  // Key shapes: name( i ) and PicIndex( i ) per seat, count( l ) for a list's length, count( l )(
  // j ) per line, count( l ) ForeColor per list. Lines are written with their leading blanks and
  // empty lines as empty values, so both losses seen in the load test happen when reading.
  for (const std::string& line :
       {std::string("[juNum:3]\r\n"), Gbk("name( 0 )=玩家甲乙0\r\n"),
        std::string("PicIndex( 2 )=7\r\n"), std::string("count( 1 )=14\r\n"),
        Gbk("count( 1 )( 12 )=  庄家 × 112\r\n"), std::string("count( 1 )( 4 )=\r\n"),
        std::string("count( 5 )=1\r\n"), std::string("count( 3 ) ForeColor=0\r\n"),
        std::string("count( 1 ) ForeColor=16711680\r\n")}) {
    EXPECT_NE(bytes.find(line), std::string::npos)
        << plat::GbkToUtf8(plat::Bytes(line.begin(), line.end()));
  }
  // Only one '[' in the whole file: the save wrote a single section header.
  EXPECT_EQ(bytes.find("["), bytes.rfind("["));
}

TEST_F(HandRecordsTest, HandZeroIsNeitherSavedNorLoaded) {
  FillSheet();
  // No file is created for hand 0.
  SaveJuInfo(0);
  EXPECT_FALSE(std::filesystem::exists(File()));
  // Saving hand 1 makes the file exist, so the load of hand 0 below is refused while there is a
  // file it could read.
  SaveJuInfo(1);
  const std::vector<std::string> before = Lines(0);
  S().ID(0).SetCaption("kept");
  LoadJuInfo(0);
  EXPECT_EQ(S().ID(0).Caption(), "kept");
  EXPECT_EQ(Lines(0), before);
}

TEST_F(HandRecordsTest, ASecondSaveWithFewerLinesLoadsTheNewCount) {
  FillSheet();
  std::vector<std::string> twenty;
  for (int j = 0; j < 20; ++j)
    twenty.push_back("a" + std::to_string(j));
  Lines(0, twenty);
  SaveJuInfo(2);
  Lines(0, std::vector<std::string>(twenty.begin(), twenty.begin() + 15));
  SaveJuInfo(2);
  Lines(0, {});
  LoadJuInfo(2);
  // The load follows count( 0 )=15, so the stale lines a15..a19 are never read back.
  EXPECT_EQ(Lines(0), std::vector<std::string>(twenty.begin(), twenty.begin() + 15));
  // The stale line keys stay behind, unread.
  EXPECT_NE(FileBytes().find("count( 0 )( 19 )=a19"), std::string::npos);
}

TEST_F(HandRecordsTest, AHandWithoutASectionClearsTheNamesOnly) {
  FillSheet();
  SaveJuInfo(1);
  S().State(0).SetForeColor(kBlue);
  const std::vector<std::string> before = Lines(0);
  // Hand 7 has no section: captions are emptied and all colours reset, but the lists keep what
  // they held.
  LoadJuInfo(7);
  for (int i = 0; i <= 3; ++i) {
    EXPECT_EQ(S().ID(i).Caption(), "");
    EXPECT_EQ(S().ID(i).ForeColor(), 255u);
    EXPECT_EQ(S().State(i).ForeColor(), 0u);
  }
  EXPECT_EQ(Lines(0), before);
}

TEST_F(HandRecordsTest, ABadCountEndsTheLoadANegativeOneEmptiesItsListAndAHugeOneIsHeld) {
  struct Case {
    const char* count;
    bool ends;          // the load stops at list 1: its lines and the colours are left
    std::size_t lines;  // of list 1 when the load goes on
  };
  // "-3" empties list 1 and the load goes on; "abc" and "" stop it; "2.9" reads as 2 lines;
  // 1000000000 is held to 1000 lines; "0" empties the list.
  const Case cases[] = {
      {"-3", false, 0},
      {"abc", true, 0},
      {"", true, 0},
      {"2.9", false, 2},
      {"1000000000", false, 1000},
      {"0", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    PutFile(std::string("[juNum:1]\r\nname( 0 )=n\r\ncount( 0 )=1\r\ncount( 0 )( 0 )=zero\r\n") +
            "count( 1 )=" + c.count + "\r\ncount( 1 )( 1 )=one\r\ncount( 2 )=0\r\n" +
            "count( 3 )=0\r\ncount( 4 )=0\r\ncount( 5 )=0\r\ncount( 6 )=0\r\ncount( 7 )=0\r\n" +
            "count( 0 ) ForeColor=16711680\r\n");
    // "old" in lists 1 and 3 tells a stopped load (they stay) from a finished one (list 3's count
    // of 0 empties it).
    Lines(1, {"old"});
    Lines(3, {"old"});
    S().State(0).SetForeColor(0);
    LoadJuInfo(1);
    EXPECT_EQ(Lines(0), std::vector<std::string>{"zero"});
    if (c.ends) {
      EXPECT_EQ(Lines(1), std::vector<std::string>{"old"});
      EXPECT_EQ(Lines(3), std::vector<std::string>{"old"});
      EXPECT_EQ(S().State(0).ForeColor(), 0u);
    } else {
      ASSERT_EQ(Lines(1).size(), c.lines);
      if (c.lines > 1) {
        EXPECT_EQ(Lines(1)[0], " ");
        EXPECT_EQ(Lines(1)[1], "one");
      }
      EXPECT_TRUE(Lines(3).empty());
      EXPECT_EQ(S().State(0).ForeColor(), kBlue);
    }
  }
}

TEST_F(HandRecordsTest, ALineBreakInANameOrLineStaysInItsValue) {
  FillSheet();
  // A caption holding CR, LF and a fake section header with a fake name key.
  g_juPlayer(1).name = "evil\r\n[juNum:9]\nname( 0 )=x";
  // Five bytes that include an LF and a NUL.
  Lines(2, {std::string("a\nb\0c", 5)});
  SaveJuInfo(4);
  const std::string bytes = FileBytes();
  // Neither break was written raw, so the injected text cannot start a header or a key line of its
  // own.
  EXPECT_EQ(bytes.find("[juNum:9]\r"), std::string::npos);
  EXPECT_EQ(bytes.find("\nb"), std::string::npos);
  LoadJuInfo(4);
  // Each CR and each LF becomes a space ("evil\r\n" gives "evil  "), and the NUL also becomes a
  // space ("a b c").
  EXPECT_EQ(S().ID(1).Caption(), "evil  [juNum:9] name( 0 )=x");
  EXPECT_EQ(S().ID(0).Caption(), "玩家甲乙0");
  EXPECT_EQ(Lines(2), std::vector<std::string>{"a b c"});
  // The injected header is not a real section, so hand 9 loads as missing and seat 0's name is
  // cleared.
  LoadJuInfo(9);
  EXPECT_EQ(S().ID(0).Caption(), "");
}

TEST_F(HandRecordsTest, AnAvatarOutsideTheTwentyChangesNothing) {
  // "20" and "-1" fall outside the range; "x" and "1e3" are not plain integers.
  for (const char* index : {"20", "-1", "x", "1e3"}) {
    SCOPED_TRACE(index);
    S().Tou(0).SetPicture({});
    PutFile(std::string("[juNum:1]\r\nPicIndex( 0 )=") + index + "\r\n");
    LoadJuInfo(1);
    EXPECT_FALSE(S().Tou(0).GetPicture());
  }
}

TEST_F(HandRecordsTest, ADamagedFileReadsAsFarAsItGoes) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* name0;
  };
  const Case cases[] = {
      {"truncated", "[juNum:1]\r\nname( 0 )=ab\r\ncount( 0 )=3\r\ncount( 0 )( 0 )=l", "ab"},
      {"not GBK", "[juNum:1]\r\nname( 0 )=\xFF\xFE\x80\r\ncount( 0 )=\xFF\r\n", nullptr},
      {"foreign",
       "\x7F"
       "ELF\x02\x01\x01\0\0\0[juNum:1\n\0\0name( 0 )",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutFile(c.bytes);
    Lines(0, {"kept"});
    LoadJuInfo(1);
    if (c.name0) {
      EXPECT_EQ(S().ID(0).Caption(), c.name0);
    }
  }
  // Over the profile layer's limit nothing is read and nothing is rewritten.
  std::filesystem::resize_file(File(), (16u << 20) + 1);
  FillSheet();
  LoadJuInfo(1);
  EXPECT_EQ(S().ID(0).Caption(), "");
  SaveJuInfo(1);
  // The size is unchanged after the save, so an oversized file is left as it is rather than
  // replaced.
  EXPECT_EQ(std::filesystem::file_size(File()), (16u << 20) + 1);
}

TEST_F(HandRecordsTest, TheFileIsChosenOncePerRun) {
  TempDir program("tarmj-program");
  TempDir xdg("tarmj-xdg");
  P().programFolder = program.Path();
  ScopedEnv xdgEnv("XDG_DATA_HOME", xdg.Path() + "/data");
  struct Case {
    const char* what;
    std::optional<std::string> dataDir;
    std::string programFolder;
    std::string expected;
  };
  // Order of choice: TARMJ_DATA_DIR; otherwise the program folder if it exists, is a folder and is
  // writable; otherwise tarmj under XDG_DATA_HOME.
  const Case cases[] = {
      {"data folder", data_.Path(), program.Path(), data_.Path() + "/info.vx"},
      {"program folder", std::nullopt, program.Path(), program.Path() + "/info.vx"},
      {"no program folder", std::nullopt, program.File("missing"),
       xdg.Path() + "/data/tarmj/info.vx"},
      {"a file for a folder", std::nullopt, "/dev/null", xdg.Path() + "/data/tarmj/info.vx"},
      {"read-only folder", std::nullopt, program.File("ro"), xdg.Path() + "/data/tarmj/info.vx"},
  };
  std::filesystem::create_directory(program.File("ro"));
  // Owner read and search only, so the folder exists but cannot be written.
  std::filesystem::permissions(
      program.File("ro"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The superuser may write anywhere: a folder's mode says nothing then.
    if (c.programFolder == program.File("ro") && geteuid() == 0) continue;
    if (c.dataDir) {
      P().environment["TARMJ_DATA_DIR"] = *c.dataDir;
    } else {
      P().environment.erase("TARMJ_DATA_DIR");
    }
    P().programFolder = c.programFolder;
    // Each call here returns the choice for the settings as they stand at that moment.
    EXPECT_EQ(ChooseHandRecordFile(), c.expected);
  }
  struct stat st {};
  ASSERT_EQ(stat((xdg.Path() + "/data/tarmj").c_str(), &st), 0);
  // The fallback folder is created so that only its owner can use it.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// The table reset deletes the file the saves of this run chose, even when the program's
// folder has changed its mind since.
class RecordsResetTest : public TableLinkTest {
 protected:
  void SetUp() override {
    TableLinkTest::SetUp();
    // A choice left by an earlier test would send this test's saves to a file elsewhere.
    ForgetHandRecordFile();
  }
  void TearDown() override {
    ForgetHandRecordFile();
    TableLinkTest::TearDown();
  }
};

TEST_F(RecordsResetTest, TheResetDeletesTheFileWhereItWasWritten) {
  TempDir data("tarmj-records");
  for (const bool dataDir : {true, false}) {
    SCOPED_TRACE(dataDir);
    if (dataDir) {
      P().environment["TARMJ_DATA_DIR"] = data.Path();
    } else {
      P().environment.erase("TARMJ_DATA_DIR");
    }
    ForgetHandRecordFile();
    // The file the first save must go to: the data folder when it is set, otherwise the program
    // folder.
    const std::string file = (dataDir ? data.Path() : P().programFolder) + "/info.vx";
    const std::string folder = P().programFolder;
    plat::TheForm<Score>().State(0).AddItem("line");
    SaveJuInfo(1);
    // The second save still writes to the file chosen first, even though the program folder is now
    // not a folder at all.
    P().programFolder = "/dev/null";
    SaveJuInfo(2);
    ASSERT_TRUE(std::filesystem::exists(file));
    ResetTable();
    EXPECT_FALSE(std::filesystem::exists(file));
    // The folder is put back so the next pass resolves to the real program folder.
    P().programFolder = folder;
  }
}

}  // namespace
