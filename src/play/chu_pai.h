// The notice window: one line of text that closes itself 1.5 s after the window was
// loaded. The set-aside requests show why they were refused in it.
#pragma once

#include <string>

#include "platform/form.h"

class ChuPai : public plat::Form {
 public:
  ChuPai();
  plat::Label& message;
  plat::Timer& Timer1;

 private:
  void Form_Load();
  void Timer1_Timer();
};

// The prompt text in the notice window, in yellow, shown in front.
void ShowChuPaiMsg(const std::string& text);
