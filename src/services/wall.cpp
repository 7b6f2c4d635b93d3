// The wall walk.
#include "services/wall.h"

#include "platform/bounded.h"
#include "state/table_state.h"

namespace {

constexpr Integer kLastWallSlot = 143;

// Head order inside 0..143.
Integer HeadSuccessor(Integer pos) {
  if (pos == kLastWallSlot) return 0;
  switch (Mod(pos, 6)) {
    case 4:
      return static_cast<Integer>(pos - 3);
    case 5:
      return static_cast<Integer>(pos + 1);
    default:
      return static_cast<Integer>(pos + 2);
  }
}

bool OnTheWall(Integer pos) {
  return pos >= 0 && pos <= kLastWallSlot;
}

}  // namespace

// Mended: a head or tail of 144 or 145 used to step on to 146 or 147, slots that do not
// exist; every position off the wall is now left unchanged, as negative ones always were.
void NextWallHead() {
  if (!OnTheWall(g_wallHead)) return;
  g_wallHead = HeadSuccessor(g_wallHead);
}

void NextWallTail() {
  if (!OnTheWall(g_wallTail)) return;
  if (g_wallTail == 4) {
    g_wallTail = 139;
    return;
  }
  switch (Mod(g_wallTail, 6)) {
    case 4:
      g_wallTail = static_cast<Integer>(g_wallTail - 9);
      break;
    case 5:
      g_wallTail = static_cast<Integer>(g_wallTail - 5);
      break;
    default:
      g_wallTail = static_cast<Integer>(g_wallTail + 2);
      break;
  }
}

// Mended as NextWallHead: the extra slots 144 and 145 had successors 146 and 147, pictures
// that do not exist; a position past the wall is now its own successor.
Integer StepWallPos(Integer& pos) {
  if (pos == kLastWallSlot) {
    pos = 0;
    return 0;
  }
  if (pos < 0) return 0;
  if (pos > kLastWallSlot) return pos;
  return HeadSuccessor(pos);
}

Integer WalkOnFrom(Integer pos) {
  if (!OnTheWall(pos)) return 0;
  if (Mod(pos, 6) == 2 || Mod(pos, 6) == 4) return static_cast<Integer>(pos + 1);
  return pos;
}

Integer WallPos(Integer side, Integer n) {
  static const plat::Bounded<Integer, 0, 3> kSideBase = [] {
    plat::Bounded<Integer, 0, 3> b;
    for (Integer s = 0; s <= 3; ++s)
      b(s) = static_cast<Integer>(36 * s);
    return b;
  }();
  Integer pos = kSideBase(side);
  for (Integer step = 1; step < n; ++step)
    pos = static_cast<Integer>(pos + (step % 2 == 1 ? 1 : 5));
  return pos;
}

void StartWall(Integer side, Integer n) {
  Integer head = WallPos(side, n);
  if (head % 2 != 0) --head;
  g_wallHead = static_cast<Integer>(Mod(head, 146));
  g_wallTail = 144;
  g_freeImage = static_cast<Integer>(Mod(g_wallHead + 144 - 5, 144));
}

void RestoreWallStart(Integer dealer) {
  constexpr Long kSlots = 146;
  const auto nonNegative = [](Long a, Long m) { return ((a % m) + m) % m; };
  const Long d0 = g_restoreDice(0);
  const Long d1 = g_restoreDice(1);
  g_wallHead = static_cast<Integer>(
      nonNegative((nonNegative(dealer + 13 - d0, 4) * 17 + d0 + d1) * 2, kSlots));
  g_wallTail = static_cast<Integer>((g_wallHead + 144) % kSlots);
}
