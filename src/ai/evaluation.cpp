// The count of the own concealed row and the value of one suit of it.
#include "ai/evaluation.h"

#include <cstdlib>

#include "services/codes.h"
#include "state/table_state.h"

namespace {

constexpr int kMaxPasses = 5;
constexpr Integer kNoWeight = 20000;
constexpr Integer kSetValue = 1000;
// Pattern bits of a rank: the run ending at it, the run around it, the run starting at it,
// three of a kind.
constexpr Integer kRunBelow = 1;
constexpr Integer kRunAround = 2;
constexpr Integer kRunAbove = 4;
constexpr Integer kThreeOfAKind = 8;

// The count of one suit, 0 outside ranks 1..9.
class SuitCount {
 public:
  explicit SuitCount(Byte suit) : suit_(suit) {}
  Integer operator()(Integer r) const { return r < 1 || r > 9 ? 0 : g_aiCount(suit_, r); }
  Integer Weight(Integer r) const { return g_aiWeight(suit_, r); }
  Integer Sets(Integer r) const { return g_aiSets(suit_, r); }
  // A set taken out: one tile fewer at each rank, one more among the sets.
  void TakeOut(Integer a, Integer b, Integer c) const {
    for (Integer r : {a, b, c}) {
      g_aiCount(suit_, r) = ToInteger(g_aiCount(suit_, r) - 1);
      g_aiSets(suit_, r) = ToInteger(g_aiSets(suit_, r) + 1);
    }
  }

 private:
  Byte suit_;
};

void Add(Integer& n, long long v) {
  n = ToInteger(n + v);
}

// One extraction pass: weighs every rank and takes out the set through the lightest rank
// that can be part of one, trying three of a kind before the runs above, around and
// below it. False when no rank can be part of a set.
bool TakeOutLightestSet(Byte s, const SuitCount& c) {
  const bool numbers = s > 0;
  Integer best = kNoWeight;
  Integer chosen = -1;
  Integer pattern = 0;
  for (Integer r = 1; r <= 9; ++r) {
    g_aiWeight(s, r) = 0;
  }
  for (Integer r = 1; r <= 9; ++r) {
    if (c(r) < 1) continue;
    Integer w = 0;
    Add(w, 3 * c(r));
    Integer p = 0;
    if (numbers) {
      if (r > 2) Add(w, c(r - 2));
      if (r > 1) Add(w, 2 * c(r - 1));
      if (r < 9) Add(w, 2 * c(r + 1));
      if (r < 8) Add(w, c(r + 2));
      if (r > 2 && c(r - 1) > 0 && c(r - 2) > 0) p |= kRunBelow;
      if (r > 1 && r < 9 && c(r - 1) > 0 && c(r + 1) > 0) p |= kRunAround;
      if (r < 8 && c(r + 1) > 0 && c(r + 2) > 0) p |= kRunAbove;
    }
    if (c(r) > 2) p |= kThreeOfAKind;
    if (p == 0) w = 0;  // no set passes through this rank
    g_aiWeight(s, r) = w;
    // Strictly lighter only: of equal weights the lowest rank stays chosen.
    if (w > 0 && w < best) {
      best = w;
      chosen = r;
      pattern = p;
    }
  }
  if (chosen < 1) return false;
  const Integer j = chosen;
  Integer cost = kNoWeight;
  Integer first = 0;  // lowest rank of the chosen set; 0 for three of a kind
  // A set's ranks are present whenever its pattern bit is set, so it never leaves the suit.
  const auto consider = [&](long long setCost, Integer low) {
    if (setCost >= cost) return;
    cost = ToInteger(setCost);
    first = low;
  };
  if ((pattern & kThreeOfAKind) != 0) consider(2LL * c.Weight(j), 0);
  if ((pattern & kRunAbove) != 0) consider(c.Weight(j + 1) + c.Weight(j + 2), j);
  if ((pattern & kRunAround) != 0) consider(c.Weight(j - 1) + c.Weight(j + 1), ToInteger(j - 1));
  if ((pattern & kRunBelow) != 0) consider(c.Weight(j - 2) + c.Weight(j - 1), ToInteger(j - 2));
  if (first == 0) {
    c.TakeOut(j, j, j);
  } else {
    c.TakeOut(first, ToInteger(first + 1), ToInteger(first + 2));
  }
  return true;
}

// Honours alone or in pairs cost the hand; ranks 8 and 9, where the bonus tiles count, are
// not scored.
Integer HonourScore(const SuitCount& c, Integer n) {
  for (Integer r = 1; r <= 7; ++r) {
    if (c(r) <= 0) continue;
    Add(n, c(r) == 1 ? -100 : -30);
    Add(n, -2LL * g_aiSeen(0, r));
    Add(n, 50LL * c.Sets(r));
  }
  return n;
}

// A leftover number tile is worth more near the middle, as one of the suit's 2, 5 and 8
// (more so as the hand's only pair of them), and near other tiles and sets of its suit.
Integer NumberScore(Byte s, const SuitCount& c, Integer n) {
  const bool pairOf258 = c(2) >= 2 || c(5) >= 2 || c(8) >= 2;
  const bool few258 = c(2) + c(5) + c(8) < 2;
  for (Integer j = 1; j <= 9; ++j) {
    if (c(j) <= 0) continue;
    Integer f = n;
    Add(f, -2LL * g_aiSeen(s, j) - 60);
    if (j == 2 || j == 5 || j == 8) {
      Add(f, pairOf258 ? 54 : 10);
      if (few258) Add(f, 8);
    }
    n = f;
    Add(n, 4 - std::abs(5 - j));
    for (Integer k = 1; k <= 9; ++k) {
      const int d = std::abs(j - k);
      if (c(k) > 0) {
        if (d <= 1) {
          Add(n, IntDiv(3LL * c(k) * (10 - d), 2));
        } else if (d == 2) {
          Add(n, IntDiv(c(k) * 8LL, 2));
        } else if (d <= 4) {
          Add(n, IntDiv(1LL * c(k) * (10 - d), 3));
        }
      }
      if (c.Sets(k) > 0 && d < 3) Add(n, IntDiv(1LL * c.Sets(k) * (10 - d), 2));
    }
  }
  return n;
}

}  // namespace

Byte SuitIndexOf(Integer pai) {
  return BitIndex(static_cast<Byte>(IntDiv(pai, 16) & 15));
}

void CountHandPai() {
  g_aiCount.Fill(0);
  g_aiSets.Fill(0);
  HandInfo& own = custom(0);
  for (Integer k = own.handStart; k < own.handStart + own.sum; ++k) {
    const Integer code = static_cast<Integer>(own.mj(k).pai & 0xFF);
    own.mj(k).pai = code;
    const Integer r = static_cast<Integer>(code & 15);
    if (r >= 1 && r <= 9) {
      const Byte s = SuitIndexOf(code);
      g_aiCount(s, r) = ToInteger(g_aiCount(s, r) + 1);
    }
  }
}

Integer EvaluateSuit(Integer mode, Byte pai) {
  const Byte s = SuitIndexOf(pai);
  const Integer rank = static_cast<Integer>(pai & 15);
  const SuitCount c(s);
  Integer n = 0;
  if (mode == 1) g_aiCount(s, rank) = ToInteger(g_aiCount(s, rank) - 1);
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    if (!TakeOutLightestSet(s, c)) break;
    if (mode < 4) Add(n, kSetValue);
  }
  n = s == 0 ? HonourScore(c, n) : NumberScore(s, c, n);
  if (mode == 1) g_aiCount(s, rank) = ToInteger(g_aiCount(s, rank) + 1);
  return n;
}
