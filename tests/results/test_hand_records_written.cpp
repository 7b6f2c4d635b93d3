// When the hand record file is written: while the frame that completes the sheet is
// handled, so that nothing the program does afterwards (more frames, its end, a kill) can
// lose it; the table reset deletes the sheets written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "main_loop/scheduler.h"
#include "net/leave_table.h"
#include "net/rings.h"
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

TEST_F(RecordsWritten, TheSheetIsOnDiskWhenTheFrameThatCompletesItReturns) {
  plat::HeadlessSocket& peer = AtQuietTable();
  struct Case {
    const char* what;
    Integer hand;
    std::vector<Frame> frames;  // the last one completes the sheet
    int framesBehind;           // chat lines sent with them, still waiting then
  };
  auto totals = [](int ownTotal) {
    std::vector<Frame> frames;
    for (int seat : {1, 2, 4, 8})
      frames.push_back(Frame(9).Seat(seat).Value(1, 1).LE(16, seat == 4 ? ownTotal : 0, 8));
    return frames;
  };
  std::vector<Frame> scored = totals(300);
  for (int seat : {1, 2, 4, 8})
    scored.push_back(Frame(17).Seat(seat).Value(1, 100).Value(3, 1));
  const Case cases[] = {
      // The fourth total of a drawn hand writes its sheet; the link is quiet after it.
      {"drawn", 3, totals(0), 0},
      // The fourth result brings the score sheet while the server keeps sending.
      {"scored", 4, scored, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MainForm().Dispatch([&c] {
      g_juNum = c.hand;
      g_bReadyCount = false;
    });
    std::vector<bool> frameInTick;  // one per tick
    ObserveSchedulerTasks([&](const char* task) {
      const std::string name = task;
      if (name == "tick") frameInTick.push_back(false);
      if (name == "receive") frameInTick.back() = true;
    });
    std::vector<Frame> frames = c.frames;
    for (int i = 0; i < c.framesBehind; ++i)
      frames.push_back(Frame(19).Type(1).Text(16, "张三说道: 你好"));
    for (Frame& f : frames)
      peer.PeerSend(f.Token(1, 2).ToBytes());
    // The sheet's ready countdown starts in the frame that completes it.
    P().AdvanceUntil([] { return g_bReadyCount; }, 5000);
    ASSERT_TRUE(g_bReadyCount) << "the sheet was not completed";
    ASSERT_FALSE(frameInTick.empty());
    ASSERT_TRUE(frameInTick.back()) << "a later tick ran";
    EXPECT_TRUE(HasHand(c.hand)) << "not written while the frame was handled";
    EXPECT_EQ(RecvBytesWaiting(), Long{c.framesBehind} * kFrameSize);
    ObserveSchedulerTasks(nullptr);
    P().AdvanceUntil([] { return RecvBytesWaiting() == 0; }, 5000);
  }
  // Nothing is left to write: the table sleeps again, and the ready countdown wakes it once
  // a second, not every tick.
  int ticks = 0;
  ObserveSchedulerTasks([&](const char* task) { ticks += std::string(task) == "tick" ? 1 : 0; });
  P().Advance(2000);
  EXPECT_LT(ticks, 8);
}

TEST_F(RecordsWritten, ALoadRightAfterTheSaveSeesTheNewSheet) {
  AtQuietTable();
  Save(3, "first");
  Save(3, "second");
  Save(4, "fourth");
  MainForm().Dispatch([] {
    plat::TheForm<Score>().State(0).Clear();
    LoadJuInfo(3);
  });
  EXPECT_EQ(plat::TheForm<Score>().State(0).Items(), std::vector<std::string>{"second"});
  EXPECT_TRUE(HasHand(4));
}

TEST_F(RecordsWritten, TheProgramsEndFindsTheSheetWritten) {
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

TEST_F(RecordsWritten, TheTableResetDeletesTheSheetsWritten) {
  AtQuietTable();
  Save(2, "earlier");
  Save(3, "last");
  ASSERT_TRUE(HasHand(3));
  MainForm().Dispatch([] { ResetTable(); });
  EXPECT_FALSE(std::filesystem::exists(data_.File("info.vx")));
  P().Advance(500);
  EXPECT_FALSE(std::filesystem::exists(data_.File("info.vx")));
}

}  // namespace
