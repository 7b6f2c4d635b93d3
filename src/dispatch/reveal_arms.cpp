// The wild tile (instruction 14) and the hands shown at a hand's end (15), with the
// further wall tiles the player may turn up afterwards.
#include "apply/hand_reveal.h"
#include "dispatch/arms.h"
#include "services/wall.h"
#include "state/table_state.h"

namespace {

// Instruction 15: five further wall tiles, tile codes, 0 = none.
constexpr int kExtraTilesFirst = 16;
constexpr Integer kExtraTiles = 5;
// The tail slots whose successor is not the tail walk's: the spare pair and the tail
// block's first slot.
constexpr Integer kSpareFirst = 144;
constexpr Integer kSpareSecond = 145;
constexpr Integer kAfterSpare = 141;
constexpr Integer kLastWallSlot = 143;

void FillRevealLeft() {
  for (Integer i = 0; i <= 3; ++i)
    g_revealLeft(i) =
        ToInteger(custom(i).sum + g_kouTotalNum(i) - static_cast<long long>(g_kouFlowerNum(i)));
  g_bRevealInit = -1;
}

// The replacement draws that would have come next, from the wall's tail.
void TailSlots() {
  g_revealKouSlot(0) = g_wallTail;
  if (g_wallTail == kSpareFirst) {
    g_revealKouSlot(1) = kSpareSecond;
  } else if (g_wallTail == kSpareSecond) {
    g_revealKouSlot(1) = kAfterSpare;
  } else if (g_wallTail < kSpareFirst) {
    Integer pos = g_wallTail;
    g_revealKouSlot(1) = Mod(kLastWallSlot - g_wallTail, 3) == 0
                             ? static_cast<Integer>(Mod(g_wallTail + 141, 146))
                             : StepWallPos(pos);
  }
}

// The ordinary draws that would have come next, from the wall's head.
void HeadSlots() {
  g_revealKouSlot(2) = g_wallHead;
  // Mended: each step was given the slot entry itself, and a step from 143 set that entry
  // to 0, so slot 143 could never be clicked; each step works on a copy.
  Integer pos = g_revealKouSlot(2);
  g_revealKouSlot(3) = StepWallPos(pos);
  pos = g_revealKouSlot(3);
  g_revealKouSlot(4) = StepWallPos(pos);
}

}  // namespace

void OnWildPai(InstrRecord& info) {
  g_wildArg = static_cast<Integer>(info.value(3) & 255);
  g_wildPai = static_cast<Integer>(info.value(2) & 255);
}

void OnRevealHands(InstrRecord& info) {
  if (g_bRevealInit == 0) FillRevealLeft();
  info.seat = static_cast<Byte>(info.seat & 15);
  ShowOtherHands(info.seat, info.value);
  // The extra tiles come with the first frame that carries any.
  if (g_revealKouNum != 0) return;
  for (Integer i = 0; i < kExtraTiles; ++i) {
    g_revealKou(i) = Msg(kExtraTilesFirst + i);
    if (g_revealKou(i) != 0) ++g_revealKouNum;
  }
  TailSlots();
  if (g_revealKouNum > 2) HeadSlots();
}
