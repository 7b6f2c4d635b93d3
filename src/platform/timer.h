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

 private:
  friend class EventLoop;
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

 public:
  // For the owner form when it unloads: the timer never fires again.
  void StopForever() { stopped_ = true; }
};

}  // namespace plat
