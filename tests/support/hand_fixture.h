// The laid-out table at the start of a hand, for tests of the turn flow: the seats as the
// stand-in server gives them (own 4; left 2, opposite 1, right 8), the table reset, the wall
// broken at a side and tile, and every wall tile showing its lying back.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/bounded.h"
#include "services/pictures.h"
#include "services/wall.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "support/table_fixture.h"
#include "table/table_canvas.h"
#include "table/table_reset.h"

// Seat bits by relative seat.
constexpr Byte kOwnSeat = 4;
constexpr Byte kLeftSeat = 2;
constexpr Byte kOppositeSeat = 1;
constexpr Byte kRightSeat = 8;
constexpr Byte kSeatBits[4] = {kOwnSeat, kLeftSeat, kOppositeSeat, kRightSeat};

// The table laid out and the seats taken; NewHand starts a hand on it.
inline MainFormT& SeatTable(float scale = 1.0f) {
  MainFormT& f = LayOutMainForm(scale);
  for (int rel = 0; rel <= 3; ++rel)
    custom(rel).seat = kSeatBits[rel];
  return f;
}

// What the start of a hand leaves: the full reset, the wall broken at tile n of side, the
// wall tiles showing their backs.
inline void NewHand(Integer side = 0, Integer n = 0) {
  ResetRound();
  ClearDesk();
  InitGameData();
  StartWall(side, n);
  for (Integer slot = 0; slot <= 143; ++slot)
    ShowPaiPicture(slot, static_cast<Integer>(8 + 36 * (slot / 36)));
}

// The key of tile picture index (0..224) as the headless backend names it: "GIF/266".
inline std::string TilePicture(Integer index) {
  return "GIF/" + g_paiGif(index);
}
inline std::string PictureOf(const plat::Image& image) {
  return image.GetPicture() ? image.GetPicture()->Key() : "";
}

// Relative seat rel's concealed row made of these codes, on pictures first, first + 1, ...
// (other seats keep no codes: give them 0s).
inline void GiveRow(Integer rel, std::initializer_list<Integer> codes, Integer first) {
  HandInfo& hand = custom(rel);
  Integer slot = hand.handStart;
  Integer image = first;
  for (Integer code : codes) {
    hand.mj(slot) = PaiInfo{TYP_HAND, code, image};
    ++slot;
    ++image;
  }
  hand.sum = static_cast<Integer>(codes.size());
}

// The codes of the own concealed row, in slot order.
inline std::vector<Integer> OwnCodes() {
  std::vector<Integer> out;
  const HandInfo& hand = custom(0);
  for (Integer i = hand.handStart; i < hand.handStart + hand.sum; ++i)
    out.push_back(hand.mj(i).pai);
  return out;
}

// Position in the canvas's drawing order: higher is drawn later, in front.
inline std::size_t Depth(const plat::Control& c) {
  const auto& order = MainForm().Pic1.Children();
  return static_cast<std::size_t>(std::find(order.begin(), order.end(), &c) - order.begin());
}
inline std::size_t Depth(Integer slot) {
  return Depth(MainForm().MJ_Image(slot));
}

class HandTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    SeatTable();
    NewHand();
  }
};
