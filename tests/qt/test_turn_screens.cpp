// The player's turn on the screen at both sizes: an opening played with the own discards
// clicked through the window, then the left seat's discard offered to the player (chow,
// pong, pass lit, the countdown by the wealth badge) with the pointer over an own tile,
// which stands raised. Grabbed to <build>/screens/turn_1024.png and turn_800.png and
// checked at a few pixels.
#include <QImage>
#include <cstdlib>
#include <vector>

#include "apply/apply_operation.h"
#include "dispatch/arms.h"
#include "platform/bounded.h"
#include "platform/qt/qt_picture.h"
#include "platform/qt/qt_render.h"
#include "play/action_bubble.h"
#include "play/discard.h"
#include "play/turn.h"
#include "qt_fixture.h"
#include "screen_pixels.h"
#include "services/codes.h"
#include "services/picture_catalog.h"
#include "services/pictures.h"
#include "services/sound.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "table_screen.h"
#include "wiring/main_form_events.h"

namespace {

constexpr Byte kOwn = 4, kRight = 8, kOpposite = 1, kLeft = 2;

class TurnScreens : public QtTest, public ::testing::WithParamInterface<Screen> {
 protected:
  // Start-up's layout with the window's events bound, the wealth badge of a table with a
  // multiple, the reset of a new hand and the wall built, broken by the dice.
  MainFormT& LayOutTable() {
    MainFormT& f = LayOutScreen(GetParam());
    BindMainFormEvents(f);
    SeatTheTable();
    StartDealtWall();
    f.lbwealth.SetCaption("4");
    f.lbwealth.SetVisible(true);
    f.Imgwealth.SetVisible(true);
    g_bAtTable = TRUE16;
    g_anNiuDown(kNextHandButton) = true;
    return f;
  }

  static void Offer(Integer mask, Byte seconds) {
    Msg.Fill(0);
    Msg(100) = seconds;
    InstrRecord info;
    info.cmd = INS_ACTION_OFFER;
    info.seat = kOwn;
    info.value(0) = mask;
    OnActionOffer(info);
  }
  static QPointF Middle(const plat::Control& c) {
    const plat::RectPx r = c.AbsoluteRectPx();
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  static plat::Image& OwnTile(Integer slot) {
    return MainForm().MJ_Image(custom(0).mj(slot).image);
  }
  // The own newest tile clicked away on the offer that came with the draw, and the
  // server's announcement of it.
  void DiscardNewest() {
    Offer(OP_PASS, 15);
    const HandInfo& own = custom(0);
    const Integer slot = static_cast<Integer>(own.handStart + own.sum - 1);
    const Integer code = own.mj(slot).pai;
    Click(WindowOf(MainForm()), Middle(OwnTile(slot)));
    ASSERT_EQ(own.sum, 13);
    ShowDiscard(kOwn, code, g_curPaiImage);
  }

  // Twelve deal frames from the dealer (right), the own seat's twelve codes in three
  // fours, then a draw for each seat, the own one thirteenth.
  static void DealHand(const std::vector<Integer> (&own)[3], Integer thirteenth) {
    for (int round = 0; round < 3; ++round) {
      for (Byte seat : {kRight, kOpposite, kLeft, kOwn})
        seat == kOwn ? Tiles(seat, 4, own[round]) : Tiles(seat, 4);
    }
    // What the first draw frame does before its tile: the deal's set-aside choice is over
    // and every own tile can be clicked again.
    g_handPhase = 1;
    for (Integer k = custom(0).handStart; k < custom(0).handStart + custom(0).sum; ++k)
      MainForm().MJ_Image(custom(0).mj(k).image).SetEnabled(true);
    for (Byte seat : {kRight, kOpposite, kLeft, kOwn})
      Tiles(seat, 1, {seat == kOwn ? thirteenth : Integer{0}});
  }

  // The hand dealt, then two rounds of draws and discards, the own discards clicked; the
  // left seat's last discard, a 4 of characters, is the player's to claim.
  void PlayOpening() {
    DealHand({{0x45, 0x12, 0x89, 0x21}, {0x22, 0x81, 0x44, 0x15}, {0x13, 0x23, 0x88, 0x44}}, 0x46);
    const Integer discards[2][3] = {{0x29, 0x11, 0x87}, {0x84, 0x14, 0x44}};
    const Byte others[3] = {kRight, kOpposite, kLeft};
    for (int round = 0; round < 2; ++round) {
      for (int k = 0; k < 3; ++k) {
        Tiles(others[k], 1);
        ShowDiscard(others[k], discards[round][k], g_curPaiImage);
      }
      if (round == 0) {
        Tiles(kOwn, 1, {0x83});
        DiscardNewest();
      }
    }
  }
};

TEST_P(TurnScreens, AClaimOfferWithATileRaisedUnderThePointer) {
  MainFormT& f = LayOutTable();
  f.Show();
  P().Pump(30);
  PlayOpening();
  Offer(OP_PASS | OP_CHI | OP_PENG, 12);
  const HandInfo& own = custom(0);
  ASSERT_EQ(own.sum, 13);
  plat::Image& hovered = OwnTile(static_cast<Integer>(own.handStart + 5));
  SendMouse(WindowOf(f), QEvent::MouseMove, Middle(hovered), Qt::NoButton, Qt::NoButton);
  P().Pump(30);

  const Screen& s = GetParam();
  const QImage shot = GrabShot(WindowOf(f), s, "turn");

  EXPECT_EQ(hovered.Top(), own.handY - 10);
  // The raised tile shows its face where it rose to, its top strip included.
  const QRect r = plat::SnapRect(hovered.AbsoluteRectPx());
  for (QPoint offset : {QPoint(r.width() / 2, 4), QPoint(r.width() / 2, r.height() / 2)}) {
    const QColor got = shot.pixelColor(r.topLeft() + offset);
    EXPECT_TRUE(Near(got, Shown(hovered, offset)))
        << "raised tile at " << offset.x() << "," << offset.y() << ": " << got.name().toStdString();
  }
  // Lit and idle claim buttons and the clock are on the screen where the model put them:
  // an opaque pixel of each picture shows.
  for (const plat::Image* c :
       {&f.Operation(0), &f.Operation(1), &f.Operation(3), &f.Operation(4), &f.Time_Img}) {
    const QRect b = plat::SnapRect(c->AbsoluteRectPx());
    ASSERT_TRUE(QRect(QPoint(0, 0), shot.size()).contains(b)) << c->Name() << c->Index();
    QPoint at(-1, -1);
    for (int x = b.width() / 4; x < b.width() && at.x() < 0; ++x)
      if (Shown(*c, {x, b.height() / 2}).alpha() == 255) at = {x, b.height() / 2};
    ASSERT_GE(at.x(), 0) << c->Name() << c->Index();
    EXPECT_TRUE(Near(shot.pixelColor(b.topLeft() + at), Shown(*c, at))) << c->Name() << c->Index();
  }
  EXPECT_EQ(f.Number.Caption(), "12");
  EXPECT_EQ(g_claimOffer(0), 2);
  EXPECT_EQ(g_claimOffer(1), 2);
}

TEST_P(TurnScreens, TheOwnDiscardLiesInTheMiddleAfterARightClickPass) {
  MainFormT& f = LayOutTable();
  f.Show();
  P().Pump(30);
  PlayOpening();
  Offer(OP_PASS | OP_CHI | OP_PENG, 12);
  // The offer passed with the right button on the left seat's river, then the own draw and
  // a click on the tile beside the drawn one.
  const HandInfo& own = custom(0);
  ASSERT_TRUE(f.Operation(4).Visible());
  Click(WindowOf(f), Middle(f.MJ_Image(g_curPaiImage)), Qt::RightButton);
  EXPECT_FALSE(f.Operation(4).Visible());
  Tiles(kOwn, 1, {0x47});
  Offer(OP_PASS, 15);
  const Integer slot = static_cast<Integer>(own.handStart + 10);
  plat::Image& tile = OwnTile(slot);
  const Integer code = own.mj(slot).pai;
  SendMouse(WindowOf(f), QEvent::MouseMove, Middle(tile), Qt::NoButton, Qt::NoButton);
  Click(WindowOf(f), Middle(tile));
  ShowDiscard(kOwn, code, g_curPaiImage);
  P().Pump(30);

  const Screen& s = GetParam();
  const QImage shot = GrabShot(WindowOf(f), s, "turn_discard");

  ASSERT_EQ(own.sum, 13);
  EXPECT_EQ(g_curPai, code);
  // The discard lies near the middle of the table at the lying size, its face showing.
  const QRect r = plat::SnapRect(tile.AbsoluteRectPx());
  EXPECT_EQ(r.size(),
            QSize(RoundToInteger(36 * double{s.scale}), RoundToInteger(50 * double{s.scale})));
  EXPECT_LT(std::abs(r.center().x() - s.width / 2), r.width());
  EXPECT_LT(std::abs(r.center().y() - s.height / 2), r.height());
  const QPoint mid(r.width() / 2, r.height() / 2);
  EXPECT_TRUE(Near(shot.pixelColor(r.topLeft() + mid), Shown(tile, mid)));
  // The row closed up: no gap where the tile stood.
  for (Integer i = own.handStart; i + 1 < own.handStart + own.sum; ++i)
    EXPECT_DOUBLE_EQ(OwnTile(i + 1).Left() - OwnTile(i).Left(), g_paiWidth(0)) << i;
}

// The chow options, two and three of them, offered on the left seat's discard: each small
// control shows its tile whole, scaled to it, where the option above leaves it uncovered
// (the top fifth of each lower option lies under the one above). Grabbed to
// <build>/screens/chow_two_*.png and chow_three_*.png.
TEST_P(TurnScreens, TheChowOptionsShowTheirTilesWhole) {
  struct Case {
    Integer claimed;
    int options;
    const char* name;
  };
  MainFormT& f = LayOutTable();
  f.Show();
  P().Pump(30);
  // Held 1-2 4-5-6-7 9万: 8万 is taken with 6-7 or 7-9, 3万 with 1-2, 2-4 or 4-5. Each case
  // deals a new hand.
  for (const Case& c : {Case{0x48, 2, "chow_two"}, Case{0x43, 3, "chow_three"}}) {
    SCOPED_TRACE(c.name);
    StartDealtWall();
    DealHand({{0x41, 0x42, 0x44, 0x45}, {0x46, 0x47, 0x49, 0x11}, {0x12, 0x13, 0x21, 0x22}}, 0x23);
    const Integer discards[3] = {0x87, 0x29, c.claimed};
    const Byte others[3] = {kRight, kOpposite, kLeft};
    for (int k = 0; k < 3; ++k) {
      Tiles(others[k], 1);
      ShowDiscard(others[k], discards[k], g_curPaiImage);
    }
    Offer(OP_PASS | OP_CHI, 12);
    Click(WindowOf(f), Middle(f.Operation(0)));
    P().Pump(30);

    const QImage shot = GrabShot(WindowOf(f), GetParam(), c.name);
    for (int k = 0; k < 2 * c.options; ++k) {
      const plat::Image& chi = f.Chi(k);
      ASSERT_TRUE(chi.Visible()) << k;
      const QRect r = plat::SnapRect(chi.AbsoluteRectPx());
      const QImage whole = plat::QtPicture(chi.GetPicture())->Scaled(r.size());
      const int uncovered = k / 2 + 1 < c.options ? r.height() / 5 + 1 : 0;
      int wrong = 0;
      for (int y = uncovered; y < r.height(); ++y) {
        for (int x = 0; x < r.width(); ++x) {
          if (whole.pixelColor(x, y).alpha() == 255 &&
              !Near(shot.pixelColor(r.topLeft() + QPoint(x, y)), whole.pixelColor(x, y)))
            ++wrong;
        }
      }
      EXPECT_EQ(wrong, 0) << "option tile " << k << " of " << r.width() << "x" << r.height();
    }
    for (int k = 2 * c.options; k <= 5; ++k)
      EXPECT_FALSE(f.Chi(k).Visible()) << k;
  }
}

// Every claim word play shows, in its bubble beside the right seat, stands on the felt
// inside its rail (which the window's edge would otherwise cut at 800x600), and so do the
// left and the opposite seats' bubbles; the pong's is shown where the model put it, and the
// flower's bubble stays inside the window. Grabbed to <build>/screens/bubble_<claim>_*.png
// and bubble_flower_*.png.
TEST_P(TurnScreens, TheClaimBubblesStandOnTheFelt) {
  MainFormT& f = LayOutTable();
  f.Show();
  P().Pump(30);
  PlayOpening();

  const Screen& s = GetParam();
  const QRect window(0, 0, s.width, s.height);
  // The rail's edge, less what the model's arithmetic may round away.
  const double rail = svc::FeltRailPx(s.width) - 1e-9;
  const auto onFelt = [&](const plat::Image& c) {
    const plat::RectPx r = c.AbsoluteRectPx();
    return r.x >= rail && r.x + r.w <= s.width - rail && r.y >= rail &&
           r.y + r.h <= s.height - rail;
  };
  plat::Bounded<Integer, 0, 2> tiles;
  tiles.Fill(0x44);
  Integer split = 2;
  for (Byte seat : {kLeft, kOpposite}) {
    split = 2;
    ApplyOperation(OP_PENG, seat, tiles, split);
    const plat::Image& bubble = f.Speak(RelativeSeat(seat) - 1);
    EXPECT_TRUE(onFelt(bubble)) << int{seat} << ": " << bubble.Left();
    EXPECT_TRUE(onFelt(f.Words)) << int{seat} << ": " << f.Words.Left();
  }

  struct Claim {
    Integer op;
    Integer split;
    const char* name;
    int wordWidth;
  };
  // The win last: it ends the hand.
  const Claim claims[] = {{OP_CHI, 2, "chow", 56},          {OP_PENG, 2, "pong", 56},
                          {OP_GANG, 0, "kong", 58},         {OP_ANGANG, 0, "concealed_kong", 78},
                          {OP_BUGANG, 0, "added_kong", 78}, {OP_HU, 0, "win", 43}};
  for (const Claim& c : claims) {
    SCOPED_TRACE(c.name);
    split = c.split;
    ApplyOperation(c.op, kRight, tiles, split);
    P().Pump(30);
    const QImage shot = GrabShot(WindowOf(f), s, std::string("bubble_") + c.name);
    ASSERT_TRUE(f.Speak(2).Visible());
    ASSERT_TRUE(f.Words.Visible());
    EXPECT_EQ(f.Words.Width(), c.wordWidth);
    EXPECT_TRUE(onFelt(f.Speak(2))) << f.Speak(2).Left() + f.Speak(2).Width();
    EXPECT_TRUE(onFelt(f.Words)) << f.Words.Left() + f.Words.Width();
    // The word stands over its bubble.
    EXPECT_TRUE(plat::SnapRect(f.Speak(2).AbsoluteRectPx())
                    .intersects(plat::SnapRect(f.Words.AbsoluteRectPx())));
    if (c.op == OP_PENG) {
      const QRect bubble = plat::SnapRect(f.Speak(2).AbsoluteRectPx());
      const QPoint middle(bubble.width() / 2, bubble.height() / 8);
      EXPECT_TRUE(Near(shot.pixelColor(bubble.topLeft() + middle), Shown(f.Speak(2), middle)));
    }
  }

  ShowSpeak(3, g_speakGif(8));
  P().Pump(30);
  GrabShot(WindowOf(f), s, "bubble_flower");
  EXPECT_TRUE(window.contains(plat::SnapRect(f.tsSpeak(2).AbsoluteRectPx())));
}

INSTANTIATE_TEST_SUITE_P(BothScreens, TurnScreens, ::testing::ValuesIn(kBothScreens), ScreenName);

}  // namespace
