// The two dialogs that end the player's stay at a table: frmExit asks whether the player
// really leaves, frmOtherExit shows a notice the server sent. Both hand the screen back
// to the hall when the table is left.
#pragma once

#include <string>

#include "platform/controls.h"
#include "platform/form.h"

class frmExit : public plat::Form {
 public:
  frmExit();

  plat::Label& Label1;
  plat::Label& Label2;  // the penalty warning, shown only while a hand is played
  plat::Image& pbCloseMe;
  plat::Image& pbCancel;

  void Form_Load();
  void pbCancel_Click();
  void pbCloseMe_Click();
};

class frmOtherExit : public plat::Form {
 public:
  frmOtherExit();

  plat::Label& Label1;  // the notice text, written by the dispatcher
  plat::Image& imgOK;
  plat::Image& imgCancel;

  void Form_Load();
  void imgCancel_Click();
  void imgOK_Click();
};

// frmOtherExit with the text, kept above other windows, centred over the main window and
// shown; its load has already ended the stay at the table.
void ShowNotice(const std::string& text);
