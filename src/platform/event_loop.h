// The one event loop of the program: timers and posted events in time order.
//
// Both backends drive this loop; they differ only in where time comes from (a monotonic
// clock, or a virtual clock that tests step) and in how they wait for the next event.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace plat {

using Ms = std::int64_t;  // milliseconds on the loop's monotonic clock

class Timer;

class EventLoop {
 public:
  EventLoop() = default;
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  // Posts fn to run at (or after) time `at`. Events posted for the same time run in the
  // order they were posted.
  void Post(Ms at, std::function<void()> fn);

  // Runs the earliest event (timer or posted) due at or before `now`. Returns false when
  // nothing was due.
  bool RunOne(Ms now);
  // Runs everything due at or before `now`, earliest first.
  void RunDue(Ms now);

  // The time of the next event that can run, if any. A timer whose handler is running is
  // not counted: it cannot fire until its handler returns.
  std::optional<Ms> NextDue() const;

  // Called whenever NextDue may have moved earlier (a timer enabled, an event posted), so
  // a backend that sleeps until NextDue can wake up.
  std::function<void()> OnScheduleChanged;

  // For timers.
  void Register(Timer* t);
  void Unregister(Timer* t);
  void ScheduleChanged();

  // Before any handler runs: every timer sleeping through its beats (Timer::SleepBeats)
  // learns how many of them have passed, so that the handler finds the program as it
  // would be had the timer fired on each of them.
  void WakeSleepers(Ms now);
  // Whether a beat of timer t at time `beat` would have run before the event being
  // delivered now: by time, and at the same time in the loop's own order (posted events
  // first, then timers in the order they were made). Outside the loop's own events (input
  // and sockets of the window system, a test's direct call) every beat up to now has.
  bool WouldHaveRunBefore(const Timer& t, Ms beat, Ms now) const;

 private:
  struct Delivering {
    const Timer* timer;  // nullptr for a posted event
    Ms at;               // the event's time: its post time or the timer's due
  };
  struct DeliveringGuard;
  struct Posted {
    std::uint64_t seq;
    std::function<void()> fn;
  };
  std::multimap<Ms, Posted> posted_;
  std::uint64_t postSeq_ = 0;
  std::vector<Timer*> timers_;
  std::vector<Delivering> delivering_;  // the loop's events being run, innermost last
};

}  // namespace plat
