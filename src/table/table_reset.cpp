// The table model's reset between hands (ResetRound and InitGameData; ClearDesk lives with
// the canvas) and the hand-size rule.
#include "table/table_reset.h"

#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "table/table_canvas.h"

namespace {

constexpr int kSeats = 4;
constexpr int kResetSlots = 21;  // slots 21..30 are valid only inside a concealed row

// The declared-honours labels stand by each seat's row; (Top, Left) in design pixels.
struct Place {
  int top, left;
};
constexpr Place kDeclaredPlace[kSeats] = {{657, 110}, {87, 143}, {87, 436}, {87, 773}};

void ResetDeclaredLabels() {
  MainFormT& f = MainForm();
  for (int s = 0; s < kSeats; ++s) {
    useInkou(s) = 0;
    f.labRright(s).SetVisible(false);
    f.labRright(s).SetCaption("明");
    f.labRright(s).ZOrder(0);
  }
  if (g_scaleX < 1) {
    for (int s = 1; s < kSeats; ++s)
      f.labRright(s).SetFontSize(8);
    f.labRright(0).SetFontSize(10);
  }
  // Both coordinates follow g_scaleX, which always equals g_scaleY.
  const double scale = g_scaleX;
  for (int s = 0; s < kSeats; ++s) {
    f.labRright(s).SetTop(kDeclaredPlace[s].top * scale);
    f.labRright(s).SetLeft(kDeclaredPlace[s].left * scale);
  }
}

}  // namespace

void ResetRound() {
  MainFormT& f = MainForm();
  g_curPaiImage = -1;
  g_prevPaiImage = -1;
  g_sideLaidImage = -1;
  SetWallPaiSizes();
  for (int i = 0; i <= 145; ++i) {
    f.MJ_Image(i).SetVisible(false);
    f.MJ_Image(i).SetPicture(nullptr);
  }
  for (int s = 0; s < kSeats; ++s) {
    for (int j = 0; j < kResetSlots; ++j)
      custom(s).mj(j).pai = 0;
  }
  for (int k = 0; k <= 4; ++k) {
    f.Operation(k).SetEnabled(false);
    f.Operation(k).SetVisible(false);
  }
  for (int s = 0; s < kSeats; ++s) {
    for (int i = 0; i <= 20; ++i) {
      g_kouPai(s, i) = 0;
      g_kouImage(s, i) = 0;
      g_bonusPai(s, i) = 0;
      if (i <= 9) g_kouList10(i) = 0;
    }
    g_kouRowNum(s) = 0;
    g_kouLayer(s) = 0;
    g_kouRowX(s) = 0;
    g_kouActNum(s) = 0;
    g_kouStep(s) = 1;
    g_bFengShown(s) = 0;
  }
  g_kouRule = 0;
  g_bKouPending = FALSE16;
  g_windNum = 0;
  g_drawFrames = 0;
  g_turnNum = 0;
  g_turnMode = 4;
  ResetDeclaredLabels();
  g_bFirstImage = TRUE16;
  g_kouFree.Fill(true);
  for (int s = 0; s < kSeats; ++s) {
    g_kouFlowerNum(s) = 0;
    g_kouTotalNum(s) = 0;
  }
  kouGangNum = 0;
  for (int n = 0; n <= 15; ++n) {
    g_mingGangTile(n) = 0;
    for (int s = 0; s < kSeats; ++s)
      g_mingGangKind(n, s) = 0;
  }
  g_mingGangNum = 0;
  g_userNames.Fill("");
  f.VX_Image.SetVisible(false);
  if (g_bWatch == 0) f.Zhuang.SetCaption("");
}

void InitGameData() {
  for (int s = 0; s < kSeats; ++s) {
    HandInfo& hand = custom(s);
    hand.huTotal = 0;
    hand.dealer = FALSE16;
    for (int j = 0; j < kResetSlots; ++j) {
      hand.mj(j).typ = TYP_EMPTY;
      hand.mj(j).image = -1;
    }
    hand.handStart = 4;
    hand.sum = 0;
    hand.wildNum = 0;
    hand.stackNum1 = 0;
    hand.stackNum2 = 0;
    // The own seat's first meld lies below its concealed row; another seat's overlaps the
    // row's first slot, which moves up with handStart.
    hand.meldEnd = s == 0 ? 3 : 4;
    g_resultTab(s, 16) = 0;
    g_finalScore(s) = 0;
    g_userNames(s) = "";
  }
  g_wildPai = -1;
  g_bFrontDraw = TRUE16;
  g_bMayDiscard = FALSE16;
  g_startStep = 0;
  g_revealPai.Fill(0);
  g_rightRiverImage.Fill(0);
  g_rightRiverNum = 0;
  g_seatTab8.Fill(0);
  g_huSeat = -1;
  g_handMark = 0;
  g_bPlaying = FALSE16;
}

bool IsDiscardDue(Integer seat) {
  // Step by step in 16-bit arithmetic, as the rule counts; Mod keeps the dividend's sign,
  // so an empty hand (-2) is not due.
  Integer n = custom(seat).sum;
  n = ToInteger(n + g_kouTotalNum(seat));
  n = ToInteger(n - g_kouFlowerNum(seat));
  n = ToInteger(n - useInkou(seat));
  n = ToInteger(n - 2);
  return Mod(n, 3) == 0;
}

void ResetForGame() {
  ResetRound();
  ClearDesk();
  InitGameData();
  g_bDeskInit = TRUE16;
}
