// The two dialogs that end the player's stay at a table: frmExit asks whether the player
// really leaves, frmOtherExit shows a notice the server sent. Both hand the screen back
// to the hall when the table is left.
#pragma once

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

// The small dialogs' common look: layered with alpha 200 and centred over the main
// window; a notice is also kept above other windows.
void PlaceDialog(plat::Form& dialog, bool topMost);
