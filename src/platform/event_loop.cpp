// The event loop's timers and posted events.
#include "platform/event_loop.h"

#include <algorithm>

#include "platform/timer.h"

namespace plat {

void EventLoop::Post(Ms at, std::function<void()> fn) {
  posted_.emplace(at, Posted{postSeq_++, std::move(fn)});
  ScheduleChanged();
}

void EventLoop::Register(Timer* t) {
  if (std::find(timers_.begin(), timers_.end(), t) == timers_.end()) timers_.push_back(t);
}

void EventLoop::Unregister(Timer* t) {
  std::erase(timers_, t);
}

void EventLoop::ScheduleChanged() {
  if (OnScheduleChanged) OnScheduleChanged();
}

std::optional<Ms> EventLoop::NextDue() const {
  std::optional<Ms> next;
  if (!posted_.empty()) next = posted_.begin()->first;
  for (const Timer* t : timers_) {
    if (t->Armed() && (!next || t->due_ < *next)) next = t->due_;
  }
  return next;
}

bool EventLoop::RunOne(Ms now) {
  Timer* timer = nullptr;
  for (Timer* t : timers_) {
    if (t->Armed() && t->due_ <= now && (!timer || t->due_ < timer->due_)) timer = t;
  }
  bool postedDue = !posted_.empty() && posted_.begin()->first <= now;
  // Posted events (socket bytes, input) that fell due no later than the timer go first.
  if (postedDue && (!timer || posted_.begin()->first <= timer->due_)) {
    auto it = posted_.begin();
    auto fn = std::move(it->second.fn);
    posted_.erase(it);
    fn();
    return true;
  }
  if (timer) {
    timer->Fire(now);
    return true;
  }
  return false;
}

void EventLoop::RunDue(Ms now) {
  while (RunOne(now)) {
  }
}

}  // namespace plat
