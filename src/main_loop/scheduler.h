// The scheduler: the 50 ms tick of TimerBong that runs all periodic work of the client, and
// its three link tasks (send, receive with dispatch, login).
#pragma once

#include <functional>

// One tick: the timer off, every task counter advanced, the due tasks in their order, the
// props tail, a few pictures decoded ahead when the tick handled no frame, the timer on
// again. A tick never runs inside another one.
void TimerBong_Timer();

// For tests: called at the start of every tick ("tick") and with the name of every task the
// scheduler runs ("send", "login", "blink", "turn", "ready", "watchdog", "bubble", "tail",
// "decode"),
// at the time it runs; the receive task only when it reads a frame ("receive") or gives the
// seat up after a long silence ("silence"). nullptr stops it.
void ObserveSchedulerTasks(std::function<void(const char*)> observer);

// How long one instruction-21 frame may be held at the head of the receive ring while the
// hand's result is awaited, before it is dispatched anyway.
inline constexpr int kHandEndHoldLimitMs = 30000;
