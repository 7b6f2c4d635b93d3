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

void Timer::Restart() {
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
