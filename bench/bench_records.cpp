// The save of a hand's score sheet into the hand records after many hands: the file grows by
// a section a hand and is rewritten whole each time, so what a save costs, and the heap it
// leaves behind, must not grow with it beyond the copying itself. And the save as the frame
// that completes the sheet makes it, timed on the wall clock: the file is replaced through
// fsync and a rename while the frame is handled.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/form.h"
#include "platform/headless/headless_platform.h"
#include "platform/profile.h"
#include "results/hand_records.h"
#include "results/result_forms.h"
#include "state/table_state.h"

namespace {

std::size_t ResidentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stoul(line.substr(6));
  }
  return 0;
}

// Line j of each of a sheet's lists.
constexpr int kSheetLines = 24;
std::string SheetLine(int j) {
  return j % 3 != 0 ? " " : "胡牌总分：-80金币";
}

// One hand's sheet as the client saves it: four names and pictures, eight lists of 24 lines.
plat::ProfileEntries HandSheet() {
  plat::ProfileEntries entries;
  for (int i = 0; i < 4; ++i) {
    entries.emplace_back("name( " + std::to_string(i) + " )", "小翠");
    entries.emplace_back("PicIndex( " + std::to_string(i) + " )", "14");
  }
  for (int i = 0; i < 8; ++i) {
    const std::string count = "count( " + std::to_string(i) + " )";
    entries.emplace_back(count, std::to_string(kSheetLines));
    for (int j = 0; j < kSheetLines; ++j)
      entries.emplace_back(count + "( " + std::to_string(j) + " )", SheetLine(j));
  }
  return entries;
}

// The hand after `hands` saved ones, saved again and again: after the first time it stands at
// the end, and everything before it is copied as for a new one. rss_growth_kB is what the
// resident memory grew by from the first save to the last of the `hands` before.
void BM_SaveHandAfter(benchmark::State& state) {
  const std::string path = "/tmp/tarmj-bench-records-" + std::to_string(getpid()) + ".vx";
  std::remove(path.c_str());
  const plat::ProfileEntries sheet = HandSheet();
  const auto hands = static_cast<int>(state.range(0));
  std::size_t residentAfterFirst = 0;
  for (int n = 1; n <= hands; ++n) {
    plat::WriteProfileSection(path, "juNum:" + std::to_string(n), sheet);
    if (n == 1) residentAfterFirst = ResidentKb();
  }
  state.counters["rss_growth_kB"] =
      static_cast<double>(ResidentKb()) - static_cast<double>(residentAfterFirst);
  const std::string next = "juNum:" + std::to_string(hands + 1);
  for (auto _ : state)
    benchmark::DoNotOptimize(plat::WriteProfileSection(path, next, sheet));
  std::remove(path.c_str());
}
// A fixed count of saves runs the setup once, so that its growth is not hidden by a second run
// finding the heap the first one left.
BENCHMARK(BM_SaveHandAfter)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// The headless backend, the record file in a folder of its own beside the other temporary
// files (on this machine's disk, not in memory) and the Score window holding a sheet like
// HandSheet's, for as long as one benchmark runs; the backend installed before comes back.
class SheetInFrame {
 public:
  SheetInFrame() : previous_(plat::InstalledPlatform()) {
    folder_ =
        (std::filesystem::temp_directory_path() / ("tarmj-bench-sheet-" + std::to_string(getpid())))
            .string();
    std::filesystem::create_directory(folder_);
    plat::InstallPlatform(&platform_);
    platform_.environment["TARMJ_DATA_DIR"] = folder_;
    ForgetHandRecordFile();
    for (int i = 0; i < 4; ++i) {
      g_juPlayer(i).name = "小翠";
      g_juPlayer(i).picIndex = "14";
    }
    Score& score = plat::TheForm<Score>();
    for (int i = 0; i < 8; ++i) {
      score.State(i).Clear();
      for (int j = 0; j < kSheetLines; ++j)
        score.State(i).AddItem(SheetLine(j));
    }
  }
  ~SheetInFrame() {
    ForgetHandRecordFile();
    plat::FormRegistry::Instance().Clear();
    plat::InstallPlatform(previous_);
    std::filesystem::remove_all(folder_);
  }
  SheetInFrame(const SheetInFrame&) = delete;
  SheetInFrame& operator=(const SheetInFrame&) = delete;

  // The record file of `hands` hands, each section holding what SaveJuInfo writes of the
  // window's sheet, made in one write.
  void HandsOnDisk(int hands) const {
    const std::string file = folder_ + "/info.vx";
    std::filesystem::remove(file);
    plat::ProfileEntries sheet = HandSheet();
    for (int i = 0; i < 4; ++i)
      sheet.emplace_back("count( " + std::to_string(i) + " ) ForeColor", "0");
    plat::WriteProfileSection(file, "juNum:1", sheet);
    std::ifstream in(file, std::ios::binary);
    const std::string first(std::istreambuf_iterator<char>(in), {});
    const std::string head = "[juNum:1]";
    std::string all;
    for (int n = 1; n <= hands; ++n) {
      if (n > 1) all += "\r\n";  // a save sets a new section apart by a blank line
      all += "[juNum:" + std::to_string(n) + "]" + first.substr(head.size());
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << all;
  }

 private:
  plat::Platform* previous_;
  plat::HeadlessPlatform platform_;
  std::string folder_;
};

// SaveJuInfo of the hand after `hands` on disk, again and again, as the frame that completes
// the sheet runs it: the sheet taken from the window and its section written.
void BM_SaveJuInfoInFrame(benchmark::State& state) {
  SheetInFrame sheet;
  const auto hands = static_cast<int>(state.range(0));
  sheet.HandsOnDisk(hands);
  const auto next = static_cast<Integer>(hands + 1);
  for (auto _ : state)
    SaveJuInfo(next);
}
BENCHMARK(BM_SaveJuInfoInFrame)
    ->Arg(1)
    ->Arg(1000)
    ->Iterations(50)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
