// The main window: the table canvas and the controls the game code moves, named as the
// design names them. Reached through MainForm().
#pragma once

#include "platform/controls.h"
#include "platform/form.h"

class MainFormT : public plat::Form {
 public:
  MainFormT();

  plat::PictureBox& Pic1;                      // the table canvas, 1024 x 768 design pixels
  plat::ControlArray<plat::Image>& MJ_Image;   // the 146 tile pictures, 0..145
  plat::ControlArray<plat::Image>& imgKoupai;  // set-aside / give-up buttons, 0..1
  plat::ControlArray<plat::Image>& ImgWind;    // wind-declaration buttons, 0..2
  plat::ControlArray<plat::Image>& Chi;        // chow and kong option buttons, 0..5
};

// The main window, created on first use.
MainFormT& MainForm();
