// The fixture of start-up and main-loop tests: the real program's start-up on the headless
// backend, with the hall's window present and a command line for a direct connection.
#pragma once

#include <string>

#include "platform/headless/headless_platform.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "support/table_fixture.h"
#include "wiring/main_form_events.h"

class StartupTest : public TableTest {
 public:
  static constexpr const char* kHall = "Vexel山庄";
  // User, login string, server, port, table, direct, proxy host and port, user, password,
  // own caption off, hall caption, own caption, props switch, props argument.
  static constexpr const char* kLine = "tester$secret$10.0.0.7$8000$一号桌$0$$1080$$$0$$$0$0$";

 protected:
  void SetUp() override {
    TableTest::SetUp();
    P().windows.insert(kHall);
    P().commandLine = kLine;
    UseWiredMainForm();
  }
  void TearDown() override {
    UseBareMainForm();
    TableTest::TearDown();
  }

  // Start-up as the program runs it: the main window's first use.
  MainFormT& Start() { return MainForm(); }
  // Started, with the socket connected; the peer's end of it.
  plat::HeadlessSocket& StartConnected() {
    Start();
    P().Advance(P().connectDelay);
    return P().LastSocket();
  }
  // Started, connected and logged in (the login frame went out on the first login run):
  // the peer's end, with what it received so far cleared.
  plat::HeadlessSocket& StartLoggedIn() {
    plat::HeadlessSocket& peer = StartConnected();
    P().AdvanceUntil([&] { return !g_bLoginPending; }, 1000);
    peer.sent.clear();
    peer.sends.clear();
    return peer;
  }
  // The hall was sent its restore command.
  bool HallRestored(const std::string& caption = kHall) const {
    for (const plat::HallMessage& m : platform->hallReceived)
      if (m.caption == caption && m.sent && m.msg == 0x112 && m.wParam == 0xF120) return true;
    return false;
  }
};
