// The timer control.
#pragma once

#include <functional>
#include <string>

#include "platform/event_loop.h"

namespace plat {

class Form;

// Fires OnTimer every Interval ms while Enabled. Enabling (or changing the interval)
// restarts the interval. A handler is never re-entered by its own timer: while OnTimer
// runs (also inside a pumping wait) the timer does not fire; afterwards it continues on
// its own beat, with no backlog of missed ticks.
class Timer {
 public:
  Timer(Form* owner, std::string name);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  const std::string& Name() const { return name_; }
  int Interval() const { return interval_; }
  void SetInterval(int ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool Running() const { return running_; }

  std::function<void()> OnTimer;

  // Sleeps through beats on which the owner knows there is nothing to do: the next fire
  // is `beats` intervals on, on the same beat as before (1 changes nothing). Before any
  // handler runs meanwhile, and before the timer fires, onSlept hears how many beats have
  // gone by, and the timer is armed for the first beat still to come: the handler may
  // give it work. Enabling, disabling or a new interval ends the sleep without a word.
  void SleepBeats(int beats, std::function<void(int)> onSlept);
  bool Sleeping() const { return asleep_ > 0; }

 private:
  friend class EventLoop;
  void Wake(Ms now);
  bool Armed() const { return enabled_ && interval_ > 0 && !running_ && !stopped_; }
  void Fire(Ms now);
  void Restart();

  Form* owner_;
  std::string name_;
  int interval_ = 0;
  bool enabled_ = false;
  bool running_ = false;
  bool stopped_ = false;  // owner form unloaded
  Ms due_ = 0;
  unsigned generation_ = 0;
  int asleep_ = 0;      // beats slept through that have not been reported
  Ms firstAsleep_ = 0;  // the earliest of them
  std::function<void(int)> onSlept_;

 public:
  // For the owner form when it unloads: the timer never fires again.
  void StopForever() { stopped_ = true; }
};

}  // namespace plat
