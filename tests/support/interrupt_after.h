// A guard for tests of calls that must not block: a call that blocks anyway is interrupted
// (it fails with EINTR) after a few seconds, so the test fails instead of hanging.
#pragma once

#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class InterruptAfter {
 public:
  explicit InterruptAfter(std::chrono::seconds after) : target_(pthread_self()) {
    // The handler does nothing, and without SA_RESTART the blocked call returns.
    struct sigaction quiet {};
    quiet.sa_handler = [](int) {};
    sigaction(SIGALRM, &quiet, &old_);
    // The signal goes to this thread itself (another thread of the process could take a
    // process-wide one), and again every second, in case the call is tried again.
    watcher_ = std::thread([this, after] {
      std::unique_lock<std::mutex> lock(mutex_);
      std::chrono::milliseconds wait = after;
      while (!cv_.wait_for(lock, wait, [this] { return done_; })) {
        pthread_kill(target_, SIGALRM);
        wait = std::chrono::seconds(1);
      }
    });
  }
  ~InterruptAfter() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    cv_.notify_one();
    watcher_.join();
    sigaction(SIGALRM, &old_, nullptr);
  }
  InterruptAfter(const InterruptAfter&) = delete;
  InterruptAfter& operator=(const InterruptAfter&) = delete;

 private:
  pthread_t target_;
  struct sigaction old_ {};
  std::mutex mutex_;
  std::condition_variable cv_;
  bool done_ = false;
  std::thread watcher_;
};
