// The sound settings window: four options switched at once by a click (background tune,
// system sounds, function sounds, dialect or Mandarin voices), a button that keeps the
// changes and one that takes back every change made since the window was shown.
#pragma once

#include "platform/bounded.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "state/types.h"

class VosSet : public plat::Form {
 public:
  VosSet();

  plat::ControlArray<plat::Image>& Image1;    // option labels, 0..3
  plat::ControlArray<plat::Image>& Command2;  // option switches, 0..3 (1..3 made at load)
  plat::ControlArray<plat::Image>& Command1;  // 0 confirm, 1 cancel

  // Option i was switched an odd number of times since the window was shown.
  plat::Bounded<Integer, 0, 3> m_changed;

  void Form_Load();
  void Command2_Click(Integer index);
  void Command1_Click(Integer index);

 private:
  void ShowSwitch(Integer index, long gifEntry);
  void SwitchDialect(bool numericCodeTest);
};
