// The save of a hand's score sheet into the hand records after many hands: the file grows by
// a section a hand and is rewritten whole each time, so what a save costs, and the heap it
// leaves behind, must not grow with it beyond the copying itself.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/profile.h"

namespace {

std::size_t ResidentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stoul(line.substr(6));
  }
  return 0;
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
    entries.emplace_back(count, "24");
    for (int j = 0; j < 24; ++j)
      entries.emplace_back(count + "( " + std::to_string(j) + " )",
                           j % 3 != 0 ? " " : "胡牌总分：-80金币");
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

}  // namespace
