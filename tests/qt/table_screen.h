// What the screenshot tests share: the two screen sizes, the table laid out as start-up
// leaves it at a size, a dealt wall, and the shots saved under <build>/screens/.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/bounded.h"
#include "platform/system.h"
#include "play/turn.h"
#include "services/pictures.h"
#include "services/sound.h"
#include "services/wall.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "table/form_layout.h"
#include "table/table_canvas.h"
#include "table/table_reset.h"
#include "wiring/program_state.h"

struct Screen {
  float scale;
  int width, height;
};

inline const Screen kBothScreens[] = {{1.0f, 1024, 768}, {0.78125f, 800, 600}};

// Test names and shot names end in the screen's width.
inline std::string ScreenName(const ::testing::TestParamInfo<Screen>& info) {
  return std::to_string(info.param.width);
}

// Start-up's two layout passes at the screen's scale, the window and canvas at its size;
// on a small screen the small felt is painted into the canvas and the ticker's lines get
// their smaller font, as start-up does.
inline MainFormT& LayOutScreen(const Screen& s) {
  InitProgramState();
  g_bSound = 0;
  g_scaleX = g_scaleY = s.scale;
  InitGifTables();
  InitFormLayout();
  InitFormLayout2();
  MainFormT& f = MainForm();
  const double tw = plat::kTwipsPerPixel;
  f.Move(0, 0, s.width * tw, s.height * tw);
  f.Pic1.Move(0, 0, s.width * tw, s.height * tw);
  if (s.scale < 1.0f) {
    f.Pic1.SetPicture(nullptr);
    f.Pic1.PaintPicture(f.Pic2.GetPicture(), 0, 0, f.Pic2.Width(), f.Pic2.Height(), 0, 0,
                        f.Pic2.Width(), f.Pic2.Height());
    f.Pic1.ZOrder(1);
    for (int i = 0; i <= 1; ++i) {
      plat::Font font = f.Sysmsg(i).GetFont();
      font.size = 8;
      f.Sysmsg(i).SetFont(font);
    }
  }
  return f;
}

// The own seat 4 with the left 2, the opposite 1 and the right 8.
inline void SeatTheTable() {
  const Byte seats[4] = {4, 2, 1, 8};
  for (int rel = 0; rel <= 3; ++rel)
    custom(rel).seat = seats[rel];
}

// Every wall tile showing its back, as the start of a hand leaves the wall.
inline void ShowWallBacks() {
  for (Integer slot = 0; slot <= 143; ++slot)
    ShowPaiPicture(slot, static_cast<Integer>(8 + 36 * (slot / 36)));
}

// The reset of a new hand and the wall built, broken by dice 2 and 7.
inline void StartDealtWall() {
  ResetRound();
  ClearDesk();
  InitGameData();
  ShowWallBacks();
  StartWall(2, 7);
}

// A deal frame of n tiles (or a draw, n = 1) for a seat as the dispatcher hands it on:
// the codes in the frame's values, a draw's in value 3; another seat's come as 0.
inline void Tiles(Byte seat, Byte n, std::vector<Integer> codes = {}) {
  plat::Bounded<Integer, 0, 3> tiles;
  for (std::size_t i = 0; i < codes.size(); ++i)
    tiles(static_cast<long>(n == 1 ? 3 : i)) = codes[i];
  WireFrame frame;
  NextTurn(seat, n, tiles, frame);
}

// Saves a grabbed window as <build>/screens/<name>.png.
inline void SaveShot(const QImage& shot, const std::string& name) {
  const QString dir = QString::fromStdString(plat::ExecutableFolder()) + "/screens";
  QDir().mkpath(dir);
  EXPECT_TRUE(shot.save(dir + "/" + QString::fromStdString(name) + ".png")) << name;
}

// The window grabbed, saved as <name>_<width>.png and checked for the screen's size.
inline QImage GrabShot(QWidget* window, const Screen& s, const std::string& name) {
  const QImage shot = window->grab().toImage();
  SaveShot(shot, name + "_" + std::to_string(s.width));
  EXPECT_EQ(shot.size(), QSize(s.width, s.height));
  return shot;
}
