// The automatic reconnect: the hidden dialog frmReconnect whose timers make one attempt
// every 3 s after a 1 s countdown, and the attempt itself, which turns the login frame
// into a reconnect request.
#pragma once

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/timer.h"
#include "state/wire.h"

class frmReconnect : public plat::Form {
 public:
  frmReconnect();

  plat::Label& lbReconnect;
  plat::Label& lbTime;  // the countdown text
  plat::Image& pbReconnect;
  plat::Image& pbCancel;
  plat::Timer& TimerReconnect;  // 1000 ms: the countdown to the first attempt
  plat::Timer& TimerCount;      // 3000 ms: one attempt per tick

  void Form_Load();
  void TimerReconnect_Timer();
  void TimerCount_Timer();
  void pbReconnect_Click();
  void pbCancel_Click();

 private:
  void StartAttempts();
};

// One attempt: the frame becomes a reconnect request with the last token and the
// reconnect id, and the socket connects again (directly, or through the whole proxy
// handshake); the frame goes out once the connection is up.
void SendReconnect(WireFrame& frame);
