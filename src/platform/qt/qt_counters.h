// Counters that a benchmark reads from outside while the program runs: how long each
// repaint and each run of the loop's events took, and where pictures were decoded and
// scaled. Off unless TARMJ_COUNTERS names a file; then they live in that file, mapped into
// memory, so that keeping them costs a few stores and no system call, and the reader sees
// them at any moment without asking the program (bench/hand_cost.py reads this layout).
#pragma once

#include <cstdint>

namespace plat::counters {

// Where the program was when a picture was decoded or scaled.
enum class Where : int {
  Outside = 0,  // start-up, Qt's own events outside the ones below
  Event = 1,    // the loop's timers and posted events: the scheduler's ticks, frames
  Repaint = 2,  // a paint event of a window
  Ahead = 3,    // decoding ahead, asked for by the program in its idle ticks
};
inline constexpr int kWheres = 4;
inline constexpr std::uint32_t kRingSize = 1 << 16;

// The file's layout (native byte order), version 1.
struct Block {
  char magic[8];  // "TARMJC1"
  std::uint64_t repaints;
  std::uint64_t repaintNsTotal;
  std::uint64_t repaintNsMax;
  std::uint64_t events;
  std::uint64_t eventNsTotal;
  std::uint64_t eventNsMax;
  std::uint64_t decodes[kWheres];
  std::uint64_t scaled[kWheres];
  std::uint64_t decodesInOneEventMax;
  std::uint64_t decodesInOneRepaintMax;
  // Time on the CPU (the painting thread's) in repaints and in runs of the loop's events.
  std::uint64_t repaintCpuNsTotal;
  std::uint64_t eventCpuNsTotal;
  // The duration in microseconds of repaint n and event run n at [n % kRingSize].
  std::uint32_t repaintUs[kRingSize];
  std::uint32_t eventUs[kRingSize];
};

// Maps the file TARMJ_COUNTERS names, if any; once, at the backend's start.
void OpenFromEnvironment();

// Counted when the counters are on; nothing otherwise.
void Decoded();
void Scaled();

// A repaint, a run of the loop's events, or decoding ahead, from construction to
// destruction. They nest: a picture counts where the innermost scope says.
class Scope {
 public:
  explicit Scope(Where where);
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 private:
  Where where_;
  Where outer_;
  std::uint64_t startNs_ = 0;
  std::uint64_t startCpuNs_ = 0;
  std::uint64_t decodesBefore_ = 0;
};

}  // namespace plat::counters
