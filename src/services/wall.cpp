// The wall walk.
#include "services/wall.h"

#include <algorithm>

#include "platform/bounded.h"
#include "state/link_state.h"
#include "state/table_state.h"

namespace {

// The wall's slots, then the two spare pictures that complete the ring of 146.
constexpr Integer kWallSlots = 144;
constexpr Integer kLastWallSlot = kWallSlots - 1;
constexpr Integer kFirstSpare = kWallSlots;
constexpr Integer kSlots = 146;
constexpr Integer kGroup = 6;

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

// Tail order inside 0..143.
Integer TailSuccessor(Integer pos) {
  if (pos == 4) return 139;
  switch (Mod(pos, 6)) {
    case 4:
      return static_cast<Integer>(pos - 9);
    case 5:
      return static_cast<Integer>(pos - 5);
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
  g_wallTail = TailSuccessor(g_wallTail);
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
  const auto nonNegative = [](Long a, Long m) { return ((a % m) + m) % m; };
  const Long d0 = g_restoreDice(0);
  const Long d1 = g_restoreDice(1);
  g_wallHead = static_cast<Integer>(
      nonNegative((nonNegative(dealer + 13 - d0, 4) * 17 + d0 + d1) * 2, kSlots));
  g_wallTail = static_cast<Integer>((g_wallHead + 144) % kSlots);
}

Integer SnapshotSlot(Integer count) {
  if (g_bWatch != 0 || !OnTheWall(g_wallHead) || count < 0)
    return static_cast<Integer>(Mod(Long{g_wallHead} + count, kSlots));
  Integer pos = g_wallHead;
  for (Integer k = 0; k < count % kWallSlots; ++k)
    pos = HeadSuccessor(pos);
  return pos;
}

Integer SnapshotSlots() {
  return g_bWatch != 0 || !OnTheWall(g_wallHead) ? kSlots : kWallSlots;
}

void RestoreWallWalks(Integer laid, Integer left, WallSlots& wall) {
  wall.Fill(true);
  if (!OnTheWall(g_wallHead)) return;
  const Integer group = static_cast<Integer>(g_wallHead - Mod(g_wallHead, kGroup));
  // A restored head may stand inside its group; the slots before it in head order are drawn
  // by its walk only once round the whole wall, so they count as no tile.
  for (Integer v = group; v != g_wallHead; v = HeadSuccessor(v))
    wall(v) = false;
  Integer free = 0;
  for (Integer v = 0; v <= kLastWallSlot; ++v)
    if (wall(v)) ++free;
  for (Integer k = 0; k < laid && free > 0; ++k, --free) {
    wall(g_wallHead) = false;
    g_wallHead = HeadSuccessor(g_wallHead);
  }
  // The tail starts where a new hand's starts, at the first tail slot of the group before
  // the head's; it passes over slots the head took when the two meet.
  Integer tail = static_cast<Integer>(Mod(group - 5 + kWallSlots, kWallSlots));
  Integer taken = std::max<Integer>(free - std::max<Integer>(left, 0), 0);
  for (Integer step = 0; taken > 0 && step < kWallSlots; ++step) {
    if (wall(tail)) {
      wall(tail) = false;
      --taken;
    }
    tail = TailSuccessor(tail);
  }
  // The spares take the tail's next two draws, as in a new hand, and the slot after them is
  // where the tail stands now; a slot of 0 cannot wait there (0 marks none), so the tail
  // starts on it and the spares stay unused.
  if (tail == 0) {
    g_wallTail = 0;
    g_bFirstImage = FALSE16;
    g_freeImage = 0;
  } else {
    g_wallTail = kFirstSpare;
    g_bFirstImage = TRUE16;
    g_freeImage = tail;
  }
}
