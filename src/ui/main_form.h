// The main window: the table canvas and the controls the game code moves, named as the
// design names them. Reached through MainForm().
#pragma once

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/socket.h"
#include "platform/timer.h"

class MainFormT : public plat::Form {
 public:
  MainFormT();

  plat::PictureBox& Pic1;                      // the table canvas, 1024 x 768 design pixels
  plat::ControlArray<plat::Image>& MJ_Image;   // the 146 tile pictures, 0..145
  plat::ControlArray<plat::Image>& imgKoupai;  // set-aside / give-up buttons, 0..1
  plat::ControlArray<plat::Image>& ImgWind;    // wind-declaration buttons, 0..2
  plat::ControlArray<plat::Image>& Chi;        // chow and kong option buttons, 0..5
  // Per relative seat 0..3: avatar, name, coins and title.
  plat::ControlArray<plat::Image>& Tou;
  plat::ControlArray<plat::Label>& Nid;
  plat::ControlArray<plat::Label>& Cash;
  plat::ControlArray<plat::Label>& Level;
  plat::ControlArray<plat::ListBox>& Sysmsg;  // the two-line ticker, 0..1
  plat::Timer& TimerBong;                     // the scheduler's 50 ms tick
  plat::TcpClient& Winsock1;                  // the link to the game server
};

// The main window, created on first use.
MainFormT& MainForm();
