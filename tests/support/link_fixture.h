// The fixture of wire-link tests: the bare main window with only its link's events bound,
// Winsock1 connected to a scripted peer, and a hall window that exists.
#pragma once

#include "platform/headless/headless_platform.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "support/game_fixture.h"
#include "wiring/main_form_events.h"

class LinkTest : public GameTest {
 protected:
  static constexpr const char* kHall = "Vexel山庄";

  void SetUp() override {
    GameTest::SetUp();
    P().windows.insert(kHall);
    g_hallCaption = kHall;
    BindLinkEvents(MainForm());
  }

  // Winsock1, connected; the returned socket is the peer's end.
  plat::HeadlessSocket& Connect() {
    MainForm().Winsock1.Connect();
    P().Advance(P().connectDelay);
    return P().LastSocket();
  }
  // Bytes from the peer, delivered as one arrival.
  void Arrive(const plat::Bytes& bytes) {
    P().LastSocket().PeerSend(bytes);
    P().RunPending();
  }
  // The hall was sent its restore command.
  bool HallRestored() const {
    for (const plat::HallMessage& m : platform->hallReceived)
      if (m.sent && m.msg == 0x112 && m.wParam == 0xF120) return true;
    return false;
  }
};
