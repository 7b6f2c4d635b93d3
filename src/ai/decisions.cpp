// The discard choice, the chow and pong decision and the kong decision.
#include "ai/decisions.h"

#include <array>

#include "ai/evaluation.h"
#include "services/codes.h"
#include "state/table_state.h"

namespace {

constexpr Integer kNoValue = -20000;
constexpr Integer kSetValue = 1000;
// What a claim must add to the hand's value before it is taken.
constexpr Integer kClaimGain = 150;
// The leftover score below which a kong is not worth it.
constexpr Integer kGangFloor = -100;

// The rank-1 tile of a suit index: it only names the suit to EvaluateSuit.
Byte SuitCode(Byte s) {
  return ToByte(BitOfIndex(s) * 16 + 1);
}

Integer CodeOf(Byte s, Integer rank) {
  return ToInteger(BitOfIndex(s) * 16 + rank);
}

Integer CountOf(Byte s, Integer rank) {
  return rank < 1 || rank > 9 ? 0 : g_aiCount(s, rank);
}

// The first own concealed slot holding code; the code itself when none does.
Integer SlotOrCode(Integer code) {
  const HandInfo& own = custom(0);
  for (Integer k = own.handStart; k < own.handStart + own.sum; ++k)
    if (own.mj(k).pai == code) return k;
  return code;
}

// The best chow of pai into g_aiClaim and g_aiClaim2 as codes; its value, kNoValue when
// the hand holds no pair of partners. Options go below, around, above, and a later one
// replaces an earlier only when strictly better.
Integer BestChow(Byte pai) {
  const Byte s = SuitIndexOf(pai);
  const Integer r = static_cast<Integer>(pai & 15);
  struct Option {
    bool allowed;
    Integer a, b;
  };
  const std::array<Option, 3> options = {{
      {r > 2, ToInteger(r - 2), ToInteger(r - 1)},
      {r > 1 && r < 9, ToInteger(r - 1), ToInteger(r + 1)},
      {r < 8, ToInteger(r + 1), ToInteger(r + 2)},
  }};
  Integer value = kNoValue;
  for (const Option& o : options) {
    if (!o.allowed) continue;
    CountHandPai();
    if (CountOf(s, o.a) < 1 || CountOf(s, o.b) < 1) continue;
    g_aiCount(s, o.a) = ToInteger(g_aiCount(s, o.a) - 1);
    g_aiCount(s, o.b) = ToInteger(g_aiCount(s, o.b) - 1);
    const Integer v = ToInteger(EvaluateSuit(2, pai) + kSetValue);
    if (v > value) {
      value = v;
      g_aiClaim = CodeOf(s, o.a);
      g_aiClaim2 = CodeOf(s, o.b);
    }
  }
  return value;
}

}  // namespace

Integer ChooseDiscard() {
  const HandInfo& own = custom(0);
  Integer best = kNoValue;
  Integer choice = ToInteger(own.handStart + own.sum - 1);
  for (Integer k = own.handStart; k < own.handStart + own.sum; ++k) {
    const Integer t = own.mj(k).pai;
    const Byte suit = SuitIndexOf(t);
    Integer total = 0;
    for (Byte s = 0; s <= 3; ++s) {
      if (s == suit) continue;
      CountHandPai();
      total = ToInteger(total + EvaluateSuit(0, SuitCode(s)));
    }
    CountHandPai();
    total = ToInteger(total + EvaluateSuit(1, static_cast<Byte>(t & 0xFF)));
    // Strictly better only: of equal totals the lowest slot stays chosen.
    if (total > best) {
      best = total;
      choice = k;
    }
  }
  return own.mj(choice).pai;
}

Integer DiscardSlotOf(Integer code) {
  const HandInfo& own = custom(0);
  for (Integer k = own.handStart; k < own.handStart + own.sum; ++k)
    if ((own.mj(k).pai & 0xFF) == code) return k;
  return ToInteger(own.handStart + own.sum - 1);
}

bool DecideClaim(Integer kind, Byte pai) {
  g_aiClaim = 0;
  g_aiClaim2 = 0;
  const Byte s = SuitIndexOf(pai);
  const Integer r = static_cast<Integer>(pai & 15);
  Integer value = kNoValue;
  if (kind == 1) {
    value = BestChow(pai);
    if (value > kNoValue) {
      g_aiClaim = SlotOrCode(g_aiClaim);
      g_aiClaim2 = SlotOrCode(g_aiClaim2);
    }
  } else {
    CountHandPai();
    // The pong is valued from two copies in the row; the held tiles that could stand in
    // for them are not counted, so without two copies it is declined.
    if (CountOf(s, r) < 2) return false;
    g_aiCount(s, r) = ToInteger(g_aiCount(s, r) - 2);
    g_aiClaim = CodeOf(s, r);
    value = ToInteger(EvaluateSuit(3, pai) + kSetValue);
  }
  CountHandPai();
  const Integer base = EvaluateSuit(0, pai);
  return ToInteger(value - base) > kClaimGain;
}

bool IsGangWorth() {
  Integer total = 0;
  for (Byte s = 0; s <= 3; ++s) {
    CountHandPai();
    total = ToInteger(total + EvaluateSuit(4, SuitCode(s)));
  }
  return total > kGangFloor;
}
