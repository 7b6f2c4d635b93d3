// The main window as start-up lays it out, for tests of the table and of anything that
// needs the controls the layout passes create (Tou(1..3), AnNiu(1..8), MJ_Image(1..145)...).
#pragma once

#include "support/game_fixture.h"
#include "support/table_layout.h"

// Game tests on the laid-out main window with the catalogue's pictures.
class TableTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    AddCataloguePictures(P());
  }
};
