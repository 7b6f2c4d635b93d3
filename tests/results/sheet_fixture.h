// The fixture of the score sheet's tests: the laid-out table at the start of a hand with a
// data folder of the test's own for the hand record file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/form.h"
#include "results/hand_records.h"
#include "results/result_forms.h"
#include "results/won_hand_results.h"
#include "state/table_state.h"
#include "support/hand_fixture.h"
#include "support/results_fixture.h"

class SheetTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    P().environment["TARMJ_DATA_DIR"] = data_.Path();
    SeatTable(Scale());
    NewHand();
    ForgetHandRecordFile();
  }
  void TearDown() override {
    ForgetHandRecordFile();
    TableTest::TearDown();
  }
  virtual float Scale() const { return 1.0f; }
  static Score& S() { return plat::TheForm<Score>(); }
  static Hero& H() { return plat::TheForm<Hero>(); }
  static const std::vector<std::string>& Lines(Integer list) { return S().State(list).Items(); }

  TempDir data_{"tarmj-sheet"};
};
