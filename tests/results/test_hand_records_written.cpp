// When the hand record file is written: never in the tick that handles the hand's end, but
// in the next tick (the scheduler wakes for it), before any load reads the file, and when
// the program ends; a table reset drops a sheet not written yet with the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "main_loop/scheduler.h"
#include "net/leave_table.h"
#include "platform/failure.h"
#include "platform/form.h"
#include "results/hand_records.h"
#include "results/result_forms.h"
#include "services/decode_ahead.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "support/frame_builder.h"
#include "support/startup_fixture.h"
#include "support/temp_dir.h"

namespace {

class RecordsWritten : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    P().environment["TARMJ_DATA_DIR"] = data_.Path();
    ForgetHandRecordFile();
  }
  void TearDown() override {
    ObserveSchedulerTasks(nullptr);
    ForgetHandRecordFile();
    StartupTest::TearDown();
  }
  std::string FileBytes() const {
    std::ifstream in(data_.File("info.vx"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool HasHand(int n) const {
    return FileBytes().find("[juNum:" + std::to_string(n) + "]") != std::string::npos;
  }
  // Logged in at a quiet table (the pictures decoded ahead), seated, in hand 3.
  plat::HeadlessSocket& AtQuietTable() {
    P().sleepThroughIdleTicks = true;
    plat::HeadlessSocket& peer = StartLoggedIn();
    P().AdvanceUntil([] { return PicturesWaiting() == 0; }, 10000);
    MainForm().Dispatch([] {
      const Byte seats[4] = {1, 8, 4, 2};
      for (int k = 0; k <= 3; ++k)
        custom(k).seat = seats[k];
      g_juNum = 3;
      g_bPlaying = -1;
    });
    return peer;
  }
  // Saves a sheet with one line as a handler would.
  void Save(int n, const std::string& line) {
    MainForm().Dispatch([&] {
      Score& score = plat::TheForm<Score>();
      score.State(0).Clear();
      score.State(0).AddItem(line);
      SaveJuInfo(n);
    });
  }

  TempDir data_{"tarmj-records"};
};

TEST_F(RecordsWritten, TheHandsEndIsWrittenByTheNextTickNotTheOneHandlingIt) {
  plat::HeadlessSocket& peer = AtQuietTable();
  struct Tick {
    plat::Ms at;
    bool frame = false, written = false;
  };
  std::vector<Tick> ticks;
  ObserveSchedulerTasks([&](const char* task) {
    const std::string name = task;
    if (name == "tick") ticks.push_back({P().Now()});
    if (name == "receive") ticks.back().frame = true;
    // The file as the tick found it before the write: written in an earlier tick or not.
    if (name == "records") ticks.back().written = HasHand(3);
  });
  // A drawn hand: the four seats' ends with no score; the fourth saves the sheet.
  for (int seat : {1, 2, 4, 8})
    peer.PeerSend(Frame(9).Seat(seat).Value(1, 1).LE(16, 0, 8).Token(1, 2).ToBytes());
  P().AdvanceUntil([] { return g_handMark == 0 && g_bReadyCount; }, 2000);
  ASSERT_TRUE(g_bReadyCount) << "the hand did not end drawn";
  ASSERT_TRUE(ticks.back().frame);
  const plat::Ms ended = ticks.back().at;
  EXPECT_FALSE(HasHand(3)) << "written while the frame was handled";
  EXPECT_TRUE(JuInfoWaiting());

  P().Advance(50);
  EXPECT_TRUE(HasHand(3));
  EXPECT_FALSE(JuInfoWaiting());
  ASSERT_FALSE(ticks.empty());
  EXPECT_EQ(ticks.back().at, ended + 50) << "the sleeping scheduler did not wake for it";
  EXPECT_FALSE(ticks.back().frame);
  EXPECT_FALSE(ticks.back().written);

  // Written, the table sleeps again: the ready countdown wakes it once a second, not
  // every tick.
  const std::size_t before = ticks.size();
  P().Advance(2000);
  EXPECT_LT(ticks.size() - before, 8u);
}

TEST_F(RecordsWritten, ALoadRightAfterTheSaveSeesTheNewSheet) {
  AtQuietTable();
  Save(3, "first");
  Save(3, "second");
  Save(4, "fourth");
  EXPECT_FALSE(HasHand(3));
  MainForm().Dispatch([] {
    plat::TheForm<Score>().State(0).Clear();
    LoadJuInfo(3);
  });
  EXPECT_EQ(plat::TheForm<Score>().State(0).Items(), std::vector<std::string>{"second"});
  EXPECT_TRUE(HasHand(4)) << "the later save was left behind";
  EXPECT_FALSE(JuInfoWaiting());
}

TEST_F(RecordsWritten, TheProgramsEndWritesWhatWaits) {
  AtQuietTable();
  for (const bool failing : {false, true}) {
    SCOPED_TRACE(failing);
    Save(3, failing ? "failed" : "ended");
    EXPECT_THROW(MainForm().Dispatch([failing] {
      if (failing) {
        plat::Plat().FailProgram("test");
      } else {
        plat::Plat().EndProgram("test");
      }
    }),
                 plat::ProgramEnded);
    EXPECT_TRUE(HasHand(3));
    EXPECT_NE(FileBytes().find(failing ? "=failed" : "=ended"), std::string::npos);
    std::filesystem::remove(data_.File("info.vx"));
  }
}

TEST_F(RecordsWritten, TheTableResetDropsASheetNotWrittenYet) {
  AtQuietTable();
  Save(2, "written");
  P().Advance(50);
  ASSERT_TRUE(HasHand(2));
  Save(3, "waiting");
  MainForm().Dispatch([] { ResetTable(); });
  EXPECT_FALSE(std::filesystem::exists(data_.File("info.vx")));
  EXPECT_FALSE(JuInfoWaiting());
  P().Advance(500);
  EXPECT_FALSE(std::filesystem::exists(data_.File("info.vx")));
}

}  // namespace
