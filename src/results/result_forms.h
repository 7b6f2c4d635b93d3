// The result windows: the score sheet Score, the hand board Hero and the player card
// Information. Small borderless windows over the table, created on first use and then
// shown and hidden.
#pragma once

#include <array>

#include "platform/controls.h"
#include "platform/form.h"
#include "state/types.h"

// Queues the score sheet's background to be stretched ahead to the sheet's size, after the
// pictures a hand shows (at the login, with them).
void QueueScoreSheetAhead();

class Score : public plat::Form {
 public:
  Score();

  plat::ControlArray<plat::ListBox>& State;  // 0..3 the seats' sheets, 4..7 their finals
  plat::ControlArray<plat::Label>& ID;       // 0..3
  plat::ControlArray<plat::Image>& Tou;      // 0..3
  plat::Image& Image1;                       // closes the window

  void Form_Load();
  void Form_MouseDown(Integer Button, Integer Shift, Single X, Single Y);
  void Image1_Click();
  void State_Click(Integer Index);
  void State_Scroll(Integer Index);
};

class Hero : public plat::Form {
 public:
  Hero();

  plat::ListBox& Num;
  plat::ControlArray<plat::ListBox>& Grade;   // 0..3
  plat::ControlArray<plat::Label>& sumScore;  // 0..3
  plat::ControlArray<plat::Label>& ID;        // 0..3
  plat::ControlArray<plat::Image>& Tou;       // 0..3
  plat::Label& Label1;
  plat::Label& Label2;
  plat::Image& Image1;  // closes the window

  void Form_Load();
  void Form_MouseDown(Integer Button, Integer Shift, Single X, Single Y);
  void ID_MouseDown(Integer Index, Integer Button, Integer Shift, Single X, Single Y);
  void Label1_MouseDown(Integer Button, Integer Shift, Single X, Single Y);
  void Tou_MouseDown(Integer Index, Integer Button, Integer Shift, Single X, Single Y);
  void Image1_Click();
  void Grade_DblClick(Integer Index);
  void Num_DblClick();
  void Grade_MouseDown(Integer Index, Integer Button, Integer Shift, Single X, Single Y);
  void Num_MouseDown(Integer Button, Integer Shift, Single X, Single Y);

 private:
  void LoadHandOf(const plat::ListBox& list);
};

class Information : public plat::Form {
 public:
  Information();

  // The window's Label1 .. Label9, the captions beside the values.
  std::array<plat::Label*, 9> Labels{};
  plat::ControlArray<plat::Label>& Inf;  // 0..8, the values

  void Form_Load();
};
