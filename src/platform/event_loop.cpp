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

struct EventLoop::DeliveringGuard {
  DeliveringGuard(EventLoop& l, Delivering d) : loop(l) { loop.delivering_.push_back(d); }
  ~DeliveringGuard() { loop.delivering_.pop_back(); }
  DeliveringGuard(const DeliveringGuard&) = delete;
  DeliveringGuard& operator=(const DeliveringGuard&) = delete;
  EventLoop& loop;
};

void EventLoop::WakeSleepers(Ms now) {
  // Every handler comes here: most of the time no timer sleeps.
  if (std::none_of(timers_.begin(), timers_.end(), [](const Timer* t) { return t->Sleeping(); }))
    return;
  // A copy: a timer's report runs program code, which may make or destroy timers.
  const std::vector<Timer*> timers = timers_;
  for (Timer* t : timers) {
    if (std::find(timers_.begin(), timers_.end(), t) != timers_.end() && t->Sleeping())
      t->Wake(now);
  }
}

bool EventLoop::WouldHaveRunBefore(const Timer& t, Ms beat, Ms now) const {
  if (delivering_.empty()) return beat <= now;
  const Delivering& d = delivering_.back();
  if (beat != d.at) return beat < d.at;
  if (!d.timer) return false;  // posted events go first
  if (d.timer == &t) return false;
  const auto mine = std::find(timers_.begin(), timers_.end(), &t);
  const auto theirs = std::find(timers_.begin(), timers_.end(), d.timer);
  return mine < theirs;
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
    const Ms at = it->first;
    auto fn = std::move(it->second.fn);
    posted_.erase(it);
    DeliveringGuard guard(*this, {nullptr, at});
    fn();
    return true;
  }
  if (timer) {
    DeliveringGuard guard(*this, {timer, timer->due_});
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
