// The fixture of game-code tests: the headless backend and every program-wide variable
// at its start value. Later subsystems add what they need of the windows here.
#pragma once

#include "support/headless_fixture.h"
#include "wiring/program_state.h"

class GameTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    InitProgramState();
  }
};
