// A hand in play for tests of the player's turn: the seated table of HandTest with the
// main window's events bound as the program binds them, the own seat at the table in play,
// an own row laid out from codes, claim offers given through instruction 6's arm, and the
// records queued for the server read back.
#pragma once

#include <initializer_list>
#include <vector>

#include "dispatch/arms.h"
#include "play/hand_drawing.h"
#include "play/hand_records.h"
#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "support/hand_fixture.h"
#include "support/sent_records.h"
#include "wiring/main_form_events.h"

// The own row: codes from the row's first slot, on pictures first, first + 1, ..., face up
// and laid out as the program draws it (the newest tile apart when a discard is due).
inline void LayOwnRow(std::initializer_list<Integer> codes, Integer first = 0) {
  GiveRow(0, codes, first);
  SetStandingPaiSizes();
  const HandInfo& own = custom(0);
  for (Integer i = own.handStart; i < own.handStart + own.sum; ++i) {
    const RowSpot spot = RowSpotOf(0, i, false);
    MainForm().MJ_Image(own.mj(i).image).Move(spot.left, spot.top, g_paiWidth(0), g_paiHeight(0));
    ShowPaiPicture(own.mj(i).image, PaiPictureIndex(own.mj(i).pai, 4));
  }
  g_turnMode = 0;
  DrawHand(0);
}

// Instruction 6 for the own seat with this option mask and countdown byte.
inline void OfferToOwnSeat(Integer mask, Byte seconds = 15) {
  Msg.Fill(0);
  Msg(100) = seconds;
  InstrRecord info;
  info.cmd = INS_ACTION_OFFER;
  info.seat = custom(0).seat;
  info.value(0) = mask;
  OnActionOffer(info);
}

// Where a picture's middle lies in the window's client pixels.
struct Point {
  double x, y;
};
inline Point MiddleOf(const plat::Control& c) {
  const plat::RectPx r = c.AbsoluteRectPx();
  return {r.x + r.w / 2, r.y + r.h / 2};
}

class TurnTest : public HandTest {
 protected:
  void SetUp() override {
    HandTest::SetUp();
    BindMainFormEvents(MainForm());
    g_bAtTable = TRUE16;
    g_handPhase = 1;
    g_anNiuDown(kNextHandButton) = true;
  }
  plat::Image& OwnTile(Integer slot) { return MainForm().MJ_Image(custom(0).mj(slot).image); }
  // Pointer input where the player would give it.
  plat::Control* MoveTo(Point p) { return P().MouseMove(MainForm(), p.x, p.y); }
  plat::Control* ClickAt(Point p, int button = plat::kLeftButton) {
    return P().Click(MainForm(), p.x, p.y, button);
  }
  plat::Control* ClickOn(const plat::Control& c, int button = plat::kLeftButton) {
    return ClickAt(MiddleOf(c), button);
  }
};
