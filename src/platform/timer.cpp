// The timer control.
#include "platform/timer.h"

#include <algorithm>

#include "platform/form.h"
#include "platform/platform.h"

namespace plat {

Timer::Timer(Form* owner, std::string name) : owner_(owner), name_(std::move(name)) {
  Plat().Loop().Register(this);
}

Timer::~Timer() {
  Plat().Loop().Unregister(this);
}

void Timer::SetInterval(int ms) {
  interval_ = ms < 0 ? 0 : ms;
  Restart();
}

void Timer::SetEnabled(bool on) {
  enabled_ = on;
  Restart();
}

void Timer::SleepBeats(int beats, std::function<void(int)> onSlept) {
  if (beats <= 1 || !enabled_ || interval_ <= 0 || stopped_) return;
  asleep_ = beats - 1;
  firstAsleep_ = due_;
  due_ += static_cast<Ms>(interval_) * asleep_;
  onSlept_ = std::move(onSlept);
  Plat().Loop().ScheduleChanged();
}

void Timer::Wake(Ms now) {
  int passed = 0;
  while (asleep_ > 0 && Plat().Loop().WouldHaveRunBefore(*this, firstAsleep_, now)) {
    ++passed;
    --asleep_;
    firstAsleep_ += interval_;
  }
  // The first beat still to come: the handler about to run may have given the timer work.
  due_ = firstAsleep_;
  asleep_ = 0;
  std::function<void(int)> report = std::move(onSlept_);
  onSlept_ = nullptr;
  Plat().Loop().ScheduleChanged();
  if (passed > 0 && report) report(passed);
}

void Timer::Restart() {
  asleep_ = 0;
  onSlept_ = nullptr;
  ++generation_;
  due_ = Plat().Now() + interval_;
  Plat().Loop().ScheduleChanged();
}

void Timer::Fire(Ms now) {
  unsigned before = generation_;
  running_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{running_};
  if (OnTimer) {
    if (owner_) {
      owner_->Dispatch([this] { OnTimer(); });
    } else {
      OnTimer();
    }
  }
  // `this` may only be touched if the owner still holds it; timers live as long as their
  // form object, which the registry keeps while its handlers run.
  if (generation_ == before && interval_ > 0) {
    // No backlog: the next tick is the first beat of the timer's rhythm after the handler
    // returned (a handler that pumped for a while skips the beats it covered).
    Ms after = std::max(now, Plat().Now());
    due_ += static_cast<Ms>(interval_) * ((after - due_) / interval_ + 1);
  }
}

}  // namespace plat
