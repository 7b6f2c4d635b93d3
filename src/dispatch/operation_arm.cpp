// The arm of an announced operation (instruction 7): a chow's split worked out from where
// its partners came from, the computer player's count of seen tiles, and the operation
// applied to the table, or to the spectator view while watching.
#include <array>

#include "apply/apply_operation.h"
#include "dispatch/arms.h"
#include "play/hand_records.h"
#include "services/codes.h"
#include "state/link_state.h"
#include "state/table_state.h"
#include "watch/watch_play.h"

namespace {

// The high bytes of value(1) and value(2), the chow's partners: a low nibble of 0 marks a
// partner from the claimer's concealed hand, 8 one from its kou row.
constexpr int kFirstPartnerSource = kValueOffset + 2;

// A tile seen, by suit index and rank; a rank of 0 (no tile) counts as 1. A rank above 9
// takes the fault path.
void CountSeen(Integer tile, Integer n) {
  const Byte suit = BitIndex(static_cast<Byte>((tile / 16) & 15));
  const auto rank = static_cast<Integer>(tile & 15);
  const Integer r = rank == 0 ? static_cast<Integer>(1) : rank;
  g_aiSeen(suit, r) = ToInteger(g_aiSeen(suit, r) + n);
}

}  // namespace

void OnOperation(InstrRecord& info, WireFrame& frameCopy) {
  const Integer op = info.value(0);
  if (op == OP_CHI) {
    Byte split = 0;
    for (int k = 0; k <= 1; ++k) {
      if ((frameCopy(kFirstPartnerSource + 2 * k) & 15) == 0) ++split;
    }
    frameCopy(kMeldSplitOffset) = split;
    Msg(kMeldSplitOffset) = split;
    if (split == 1) g_chiList(0) = FindPai(info.value(1));
  }
  plat::Bounded<Integer, 0, 2> tiles;
  for (int k = 0; k <= 2; ++k)
    tiles(k) = info.value(k + 1);
  if (g_bWatch != 0) {
    WatchOperation(op, info.seat, tiles);
    return;
  }
  // The claimed tile itself was counted when it was discarded.
  switch (op) {
    case OP_CHI:
    case OP_PENG:
      CountSeen(tiles(0), 1);
      CountSeen(tiles(1), 1);
      break;
    case OP_GANG:
      CountSeen(tiles(2), 3);
      break;
    case OP_BUGANG:
      CountSeen(tiles(2), 1);
      break;
    default:
      break;
  }
  Integer split = Msg(kMeldSplitOffset);
  ApplyOperation(op, info.seat, tiles, split);
}
