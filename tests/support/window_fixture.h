// The laid-out main window with its events bound as the program binds them, at a seated
// table (the own seat 4 with 2, 1 and 8 around) and with the hall's window present: for the
// tests of the toolbar, the frame buttons and the keys.
#pragma once

#include <cstdint>
#include <string>

#include "platform/headless/headless_platform.h"
#include "services/hall_window.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "support/table_fixture.h"
#include "wiring/main_form_events.h"

class WindowTest : public TableTest {
 public:
  static constexpr const char* kHall = "Vexel山庄";
  static constexpr std::uint32_t kSysCommand = 0x112;
  static constexpr std::uint32_t kMinimise = 0xF020;
  static constexpr std::uint32_t kRestore = 0xF120;

 protected:
  void SetUp() override {
    TableTest::SetUp();
    LayOutMainForm();
    BindMainFormEvents(MainForm());
    MainForm().Show();
    const Byte seats[] = {4, 2, 1, 8};
    for (int rel = 0; rel <= 3; ++rel)
      custom(rel).seat = seats[rel];
    g_bAtTable = TRUE16;
    g_hallCaption = kHall;
    P().windows.insert(kHall);
  }

  // How many times the hall was told the system command (minimise or restore).
  int HallCommands(std::uint32_t command) const {
    int n = 0;
    for (const plat::HallMessage& m : platform->hallReceived)
      if (m.caption == kHall && m.msg == kSysCommand && m.wParam == command) ++n;
    return n;
  }
};
