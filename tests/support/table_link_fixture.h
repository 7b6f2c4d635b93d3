// The fixture of leaving, hall-order, dialog and reconnect tests: the wire-link fixture on
// the laid-out main window, with the hall's procedure installed and a program folder of
// the test's own.
#pragma once

#include <cstdint>
#include <vector>

#include "net/hall_link.h"
#include "results/hand_records.h"
#include "support/link_fixture.h"
#include "support/table_fixture.h"
#include "support/temp_dir.h"

class TableLinkTest : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    AddCataloguePictures(P());
    LayOutMainForm();
    MainForm().WindowProc = [](std::uint32_t m, std::uint32_t w, std::uint32_t l) {
      return HallWndProc(m, w, l);
    };
    MainForm().EnableWindowLink();
    // Tests run in parallel processes, and every table reset deletes the hand records it
    // finds in the program folder; a choice of folder an earlier test left is forgotten.
    P().programFolder = folder.Path();
    ForgetHandRecordFile();
  }
  // The messages the hall received (posts and sends), in order.
  std::vector<std::uint32_t> HallGot() const {
    std::vector<std::uint32_t> out;
    for (const plat::HallMessage& m : platform->hallReceived)
      out.push_back(m.msg);
    return out;
  }
  // The hall posts a message and the loop delivers it.
  void Order(std::uint32_t msg) {
    P().HallPostToClient(msg);
    P().RunPending();
  }

  TempDir folder{"tarmj-table-link"};
};
