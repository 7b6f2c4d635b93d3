// The table canvas layout: the four walls, the seats' anchors and the hand's controls in
// their empty state.
#include "table/table_canvas.h"

#include <array>

#include "chat/chat.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"

namespace {

constexpr int kSides = 4;
constexpr int kColumns = 12;
constexpr int kRows = 3;
constexpr int kWallSlots = 144;

// Per side, in design pixels: the wall tile, the step between the rows of a wall column,
// and the anchors of the seat's concealed row and river.
struct Side {
  int width, height;
  int rowStep;
  int handX, handY;
  int riverX, riverY;
};
constexpr std::array<Side, kSides> kSide = {{
    {36, 50, 22, 19, 564, 358, 438},
    {48, 35, 20, 163, 192, 287, 238},
    {30, 36, 16, 842, 122, 635, 238},
    {48, 35, 20, 942, 560, 758, 438},
}};

// The window is looked up once by the callers: a desk's layout places some 400 tiles.
plat::Image& Wall(MainFormT& f, int side, int column, int row) {
  return f.MJ_Image(WallSlot(static_cast<Integer>(side), static_cast<Integer>(column),
                             static_cast<Integer>(row)));
}

// Rows 1 and 2 hang below row 0 of their column.
void PlaceLowerRows(MainFormT& f, int side, int column) {
  const plat::Image& top = Wall(f, side, column, 0);
  for (int row = 1; row < kRows; ++row) {
    plat::Image& tile = Wall(f, side, column, row);
    tile.SetTop(top.Top() + kSide[side].rowStep * row * double{g_scaleY});
    tile.SetLeft(top.Left());
  }
}

void HideHandControls() {
  MainFormT& f = MainForm();
  f.Time_Img.SetVisible(false);
  f.Number.SetVisible(false);
  for (int i = 0; i <= 4; ++i)
    f.Operation(i).SetVisible(false);
  f.ZhiNan.SetVisible(false);
  f.Host.SetVisible(false);
  f.Zhuang.SetVisible(false);
  // The notice bubbles too, which the hand's own reset used to leave up.
  for (int i = 0; i <= 2; ++i) {
    f.Speak(i).SetVisible(false);
    f.tsSpeak(i).SetVisible(false);
    f.Words.SetVisible(false);
  }
  for (int i = 0; i <= 5; ++i)
    f.Chi(i).SetVisible(false);
  for (int i = 0; i <= 4; ++i)
    f.Gang(i).SetVisible(false);
  HideChatLog();
}

void LayFirstColumns() {
  MainFormT& f = MainForm();
  const double sx = g_scaleX;
  const double sy = g_scaleY;
  struct Origin {
    double top, left;
  };
  const std::array<Origin, kSides> origin = {{
      {476 * sy, (809 - 3.5 * g_paiWidth(0)) * sx},
      {ToInteger(476 - g_paiHeight(1)) * sy, 166 * sx},
      // Exact on purpose: only the full-size layout centres the opposite wall by its width.
      {180 * sy, g_scaleX == 1.0f ? (2.5 * g_paiWidth(2) + 236) * sx : 329 * sx},
      {(2.5 * g_paiHeight(3) + 192) * sy, 778 * sx},
  }};
  for (int side = 0; side < kSides; ++side) {
    plat::Image& top = Wall(f, side, 0, 0);
    top.SetTop(origin[side].top);
    top.SetLeft(origin[side].left);
    if (side == 3) top.ZOrder(0);
    PlaceLowerRows(f, side, 0);
  }
  for (int row = kRows - 1; row >= 0; --row)
    Wall(f, 3, 0, row).ZOrder(0);
}

// Each column continues from row 0 of the column before it: the own and opposite walls run
// sideways, the side walls step 15 design pixels up (left) or down (right) and 4 inwards,
// and the z-order makes every wall read as stacked tiles seen from the own seat.
void LayLaterColumns() {
  MainFormT& f = MainForm();
  const double sx = g_scaleX;
  const double sy = g_scaleY;
  for (int column = 1; column < kColumns; ++column) {
    for (int side = 0; side < kSides; ++side) {
      const plat::Image& prev = Wall(f, side, column - 1, 0);
      plat::Image& top = Wall(f, side, column, 0);
      switch (side) {
        case 0:
          top.SetTop(prev.Top());
          top.SetLeft(prev.Left() - prev.Width());
          break;
        case 1:
          top.SetTop(prev.Top() - 15 * sy);
          top.SetLeft(prev.Left() + 4 * sx);
          break;
        case 2:
          top.SetTop(prev.Top());
          top.SetLeft(prev.Left() + prev.Width());
          break;
        default:
          top.SetTop(prev.Top() + 15 * sy);
          top.SetLeft(prev.Left() + 4 * sx);
          break;
      }
      PlaceLowerRows(f, side, column);
      switch (side) {
        case 0:
          Wall(f, 0, column, 2).ZOrder(column % 2 == 1 ? 0 : 1);
          Wall(f, 0, column, 1).ZOrder(0);
          Wall(f, 0, column, 0).ZOrder(0);
          break;
        case 2:
          Wall(f, 2, column, 2).ZOrder(1);
          Wall(f, 2, column, 1).ZOrder(0);
          Wall(f, 2, column, 0).ZOrder(0);
          break;
        case 3:
          for (int row = kRows - 1; row >= 0; --row)
            Wall(f, 3, column, row).ZOrder(0);
          break;
        default:
          break;
      }
    }
  }
}

void FinishWallOrder() {
  MainFormT& f = MainForm();
  for (int slot : {4, 2, 0, 1})
    f.MJ_Image(slot).ZOrder(0);
  for (int column = kColumns - 1; column >= 0; --column) {
    for (int row = kRows - 1; row >= 0; --row)
      Wall(f, 1, column, row).ZOrder(0);
  }
  for (int slot : {72, 74, 76})
    f.MJ_Image(slot).ZOrder(1);
}

void WriteAnchors() {
  for (int s = 0; s < kSides; ++s) {
    HandInfo& hand = custom(s);
    hand.handX = RoundToInteger(kSide[s].handX * double{g_scaleX});
    hand.handY = RoundToInteger(kSide[s].handY * double{g_scaleY});
    hand.riverX = RoundToInteger(kSide[s].riverX * double{g_scaleX});
    hand.riverY = RoundToInteger(kSide[s].riverY * double{g_scaleY});
    hand.riverLeft = hand.riverX;
    hand.riverTop = hand.riverY;
  }
}

void ResetMultiplierGroup() {
  MainFormT& f = MainForm();
  f.lblDifen.SetCaption("1");
  f.lblDifen.SetVisible(false);
  f.imgsezi(0).SetVisible(false);
  f.imgsezi(1).SetVisible(false);
  f.imgBeishu.SetVisible(false);
  for (int i = 0; i <= 2; ++i)
    f.lbfont(i).SetVisible(false);
  // A table that plays for wealth keeps its wealth multiple from hand to hand.
  if (isWealthMutiple == 0) {
    f.lbwealth.SetCaption("1");
    f.lbwealth.SetVisible(false);
    f.Imgwealth.SetVisible(false);
  }
}

}  // namespace

Integer WallSlot(Integer side, Integer column, Integer row) {
  return static_cast<Integer>(36 * side + 6 * (column / 2) + column % 2 + 2 * row);
}

void SetWallPaiSizes() {
  for (int s = 0; s < kSides; ++s) {
    g_paiWidth(s) = RoundToInteger(kSide[s].width * double{g_scaleX});
    g_paiHeight(s) = RoundToInteger(kSide[s].height * double{g_scaleY});
  }
}

void ClearDesk() {
  MainFormT& f = MainForm();
  g_handPhase = 0;
  for (int i = 0; i <= 145; ++i)
    f.MJ_Image(i).SetVisible(false);
  HideHandControls();

  SetWallPaiSizes();
  for (int slot = 0; slot < kWallSlots; ++slot) {
    plat::Image& tile = f.MJ_Image(slot);
    const int side = slot / 36;
    tile.SetWidth(g_paiWidth(side));
    tile.SetHeight(g_paiHeight(side));
  }
  LayFirstColumns();
  LayLaterColumns();
  FinishWallOrder();
  WriteAnchors();

  ResetMultiplierGroup();
  for (int s = 0; s < kSides; ++s) {
    g_bCapped(s) = false;
    g_subTotal(s) = 0;
  }
  g_bPropExitPending = 0;
  g_resultPhase = 0;
  g_bPropSettle = 0;
  g_bPropHidden = 0;
  f.Bank.SetVisible(true);
  f.Bank.ZOrder(0);
}
