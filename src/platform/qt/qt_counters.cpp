// The benchmark's counters in a shared file mapping.
#include "platform/qt/qt_counters.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace plat::counters {

namespace {

// Null while the counters are off; every function below checks it first, so keeping counters costs
// nothing then.
Block* block = nullptr;
// The innermost open scope's place; each Scope saves it on construction and restores it on
// destruction, so nested scopes behave like a stack.
Where current = Where::Outside;

// Whole nanoseconds of the given clock: 2 s and 5 ns gives 2000000005.
std::uint64_t ClockNs(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1000000000u +
         static_cast<std::uint64_t>(ts.tv_nsec);
}

// Decodes that something waited for: all but those made ahead.
std::uint64_t WaitedDecodes() {
  // Ahead is left out so that decoding ahead inside a repaint or event run does not count as
  // decoding that run waited for.
  std::uint64_t n = 0;
  for (int i = 0; i < kWheres; ++i)
    if (i != static_cast<int>(Where::Ahead)) n += block->decodes[i];
  return n;
}

std::uint32_t Micros(std::uint64_t ns) {
  // Saturates instead of wrapping: 5,000,000,000 ns gives 5,000,000 µs, and anything past
  // UINT32_MAX µs stays at UINT32_MAX.
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(ns / 1000, UINT32_MAX));
}

}  // namespace

void OpenFromEnvironment() {
  const char* path = std::getenv("TARMJ_COUNTERS");
  // An unset or empty variable, or a block already mapped, leaves things as they are, so a second
  // call keeps the first mapping.
  if (!path || !*path || block) return;
  // Truncating and then growing the file zero-fills the block, so every counter starts at zero.
  const int fd = open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0 || ftruncate(fd, sizeof(Block)) != 0) {
    std::fprintf(stderr, "tarmj: counters not kept in %s\n", path);
    if (fd >= 0) close(fd);
    return;
  }
  void* map = mmap(nullptr, sizeof(Block), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  // The mapping stays valid after its descriptor is closed.
  close(fd);
  if (map == MAP_FAILED) return;
  block = static_cast<Block*>(map);
  std::memcpy(block->magic, "TARMJC1", 8);
}

void Decoded() {
  if (block) ++block->decodes[static_cast<int>(current)];
}

void Scaled() {
  if (block) ++block->scaled[static_cast<int>(current)];
}

Scope::Scope(Where where) : where_(where), outer_(current) {
  if (!block) return;
  current = where;
  startNs_ = ClockNs(CLOCK_MONOTONIC);
  startCpuNs_ = ClockNs(CLOCK_THREAD_CPUTIME_ID);
  decodesBefore_ = WaitedDecodes();
}

Scope::~Scope() {
  if (!block) return;
  // Restored first, so decodes after this scope ends count in the outer one.
  current = outer_;
  const std::uint64_t ns = ClockNs(CLOCK_MONOTONIC) - startNs_;
  const std::uint64_t cpuNs = ClockNs(CLOCK_THREAD_CPUTIME_ID) - startCpuNs_;
  const std::uint64_t decodes = WaitedDecodes() - decodesBefore_;
  switch (where_) {
    case Where::Repaint:
      // Slot taken before the count rises: repaint 65536 overwrites slot 0.
      block->repaintUs[block->repaints % kRingSize] = Micros(ns);
      ++block->repaints;
      block->repaintNsTotal += ns;
      block->repaintCpuNsTotal += cpuNs;
      block->repaintNsMax = std::max(block->repaintNsMax, ns);
      block->decodesInOneRepaintMax = std::max(block->decodesInOneRepaintMax, decodes);
      break;
    case Where::Event:
      block->eventUs[block->events % kRingSize] = Micros(ns);
      ++block->events;
      block->eventNsTotal += ns;
      block->eventCpuNsTotal += cpuNs;
      block->eventNsMax = std::max(block->eventNsMax, ns);
      block->decodesInOneEventMax = std::max(block->decodesInOneEventMax, decodes);
      break;
    // Outside and Ahead scopes record no durations; they only set where decodes count.
    default:
      break;
  }
}

}  // namespace plat::counters
