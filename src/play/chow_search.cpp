// The chow search over the own hand and the usable kou tiles, and the chow request.
#include "play/chow_search.h"

#include <array>
#include <utility>

#include "play/claim_requests.h"
#include "play/hand_records.h"
#include "play/offer_answer.h"
#include "services/codes.h"
#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"

namespace {

// The scratch row is custom(4): FillScratch writes it, and FindChi and Send_ChiPai read chow
// partners from its slots.
constexpr Integer kScratch = 4;
// Slots 0..30 are cleared on every fill, so no entry from an earlier search is left past the new
// sum.
constexpr Integer kLastSlot = 30;
// The Chi pictures are drawn at 0.8 of the own standing tile size, and the rise between rows is
// scaled by it a second time: with an own height of 78 at scale 1, h is 62.4 and each higher row
// sits 49.92 up.
constexpr double kChiScale = 0.8;
// The standing sizes the Chi buttons take theirs from; the opposite seat's 37 is this
// search's own (the row drawing uses 36).
constexpr std::array<std::array<int, 2>, 4> kChiPaiSizes = {
    {{48, 78}, {35, 66}, {37, 50}, {35, 66}}};

// Bits 4..7 of a tile code are its suit and the low nibble is its rank, so 0x23 has suit 2 and
// rank 3.
Integer SuitOf(Integer tile) {
  return static_cast<Integer>((tile >> 4) & 0xF);
}

}  // namespace

void FillScratch() {
  HandInfo& own = custom(0);
  HandInfo& scratch = custom(kScratch);
  const Integer used = KouUsedNum();
  for (Integer i = 0; i <= kLastSlot; ++i)
    scratch.mj(i) = PaiInfo{0, 0, 0};
  scratch.handStart = own.handStart;
  // Only the free kou entries are added: with 5 concealed tiles and 3 kou entries of which 1 is
  // used, sum is 5 + 3 - 1 = 7.
  scratch.sum = static_cast<Integer>(own.sum + g_kouTotalNum(0) - used);
  // The free kou tiles are written first from handStart, and the concealed row is copied after
  // them; both rows are sorted only afterwards.
  Integer k = own.handStart;
  for (Integer i = 0; i < g_kouTotalNum(0); ++i) {
    if (!g_kouFree(i)) continue;
    scratch.mj(k) = PaiInfo{TYP_HAND, g_kouPai(0, i), g_kouImage(0, i)};
    ++k;
  }
  for (Integer t = 0; t < own.sum; ++t)
    scratch.mj(k + t) = own.mj(own.handStart + t);
  SortHand(0, own.sum);
  SortHand(kScratch, scratch.sum);
  // Only the run of g_wildPai at the head is counted, and the loop stops at the first other tile.
  scratch.wildNum = 0;
  for (Integer j = scratch.handStart; j < scratch.handStart + scratch.sum; ++j) {
    if (scratch.mj(j).pai != g_wildPai) break;
    ++scratch.wildNum;
  }
}

namespace {

// Each Chi picture shows one tile. Slot k goes in column k % 2 and row k / 2, rising above the
// chow button, so each option's pair sits side by side one row above the previous option: with n =
// 4, Chi(0) and Chi(1) form the first row.
void ShowChiButtons(Integer n) {
  MainFormT& f = MainForm();
  for (int k = 1; k <= 4; ++k) {
    f.Operation(k).SetVisible(false);
    f.Operation(k).SetEnabled(false);
  }
  for (Integer k = 0; k < n; ++k) {
    const Integer t = custom(kScratch).mj(g_chiList(k)).pai;
    plat::Image& chi = f.Chi(k);
    LoadGifResource(GifId(g_paiGif(PaiPictureIndex(t, 4))), "GIF", chi);
    const double h = g_paiHeight(0) * kChiScale;
    const double w = g_paiWidth(0) * kChiScale;
    chi.Move(f.Operation(1).Left() + (k % 2) * w, f.Operation(0).Top() - (k / 2) * h * kChiScale, w,
             h);
    chi.SetVisible(true);
    chi.ZOrder(0);
    chi.SetEnabled(true);
  }
  RestartHalfCountdown();
}

}  // namespace

void FindChi(Integer pai) {
  for (std::size_t s = 0; s < kChiPaiSizes.size(); ++s) {
    const long seat = static_cast<long>(s);
    g_paiWidth(seat) = RoundToInteger(kChiPaiSizes[s][0] * double{g_scaleX});
    g_paiHeight(seat) = RoundToInteger(kChiPaiSizes[s][1] * double{g_scaleY});
  }
  FillScratch();
  const HandInfo& scratch = custom(kScratch);
  const Integer head = scratch.handStart;
  const Integer end = static_cast<Integer>(scratch.handStart + scratch.sum);
  Integer first = -1;
  // The search starts past the counted wild tiles, so a wild tile is never taken as a chow
  // partner.
  for (Integer j = static_cast<Integer>(head + scratch.wildNum); j < end; ++j) {
    if (SuitOf(scratch.mj(j).pai) == SuitOf(pai)) {
      first = j;
      break;
    }
  }
  if (first < 0) return;
  std::array<Integer, 10> cum{};
  // Only the unbroken run of the claimed suit from first onward is counted, and the run ends at
  // the first tile of another suit.
  for (Integer j = first; j < end && SuitOf(scratch.mj(j).pai) == SuitOf(pai); ++j) {
    const Integer r = static_cast<Integer>(scratch.mj(j).pai & 0xF);
    if (r >= 1 && r <= 9) ++cum[static_cast<std::size_t>(r)];
  }
  std::array<Integer, 10> count = cum;
  // Turning the counts into prefix sums lets lastOf find the last slot of a rank in the sorted
  // run. For ranks 2,3,3,5 starting at slot 6, cum[3] is 3, so lastOf(3) is 6 + 3 - 1 = 8.
  for (std::size_t r = 1; r < cum.size(); ++r)
    cum[r] = static_cast<Integer>(cum[r] + cum[r - 1]);
  const auto have = [&](Integer r) {
    return r >= 1 && r <= 9 && count[static_cast<std::size_t>(r)] > 0;
  };
  const auto lastOf = [&](Integer r) {
    return static_cast<Integer>(first + cum[static_cast<std::size_t>(r)] - 1);
  };
  const Integer r = static_cast<Integer>(pai & 0xF);
  // Ranks outside 1..9 fail have(), so a claimed 1 can only try (2,3) and a claimed 9 only (7,8).
  const std::array<std::array<Integer, 2>, 3> tries = {
      {{static_cast<Integer>(r - 2), static_cast<Integer>(r - 1)},
       {static_cast<Integer>(r - 1), static_cast<Integer>(r + 1)},
       {static_cast<Integer>(r + 1), static_cast<Integer>(r + 2)}}};
  Integer n = 0;
  for (const auto& pair : tries) {
    if (!have(pair[0]) || !have(pair[1])) continue;
    g_chiList(n) = lastOf(pair[0]);
    g_chiList(n + 1) = lastOf(pair[1]);
    n = static_cast<Integer>(n + 2);
  }
  if (n == 0) return;
  // With a single option the chow button is hidden and the request goes out without showing any
  // Chi buttons.
  if (n == 2) {
    MainForm().Operation(0).SetVisible(false);
    Send_ChiPai(g_chiList(0), g_chiList(1));
    return;
  }
  ShowChiButtons(n);
}

void Send_ChiPai(Integer a, Integer b) {
  HandInfo& own = custom(0);
  const HandInfo& scratch = custom(kScratch);
  const Integer m = own.meldEnd;
  own.mj(m - 2) = scratch.mj(a);
  own.mj(m - 2).typ = TYP_CHI;
  own.mj(m - 1) = scratch.mj(b);
  own.mj(m - 1).typ = TYP_CHI;
  own.mj(m) = PaiInfo{TYP_CHI, g_curPai, g_curPaiImage};
  // The partner pictures are taken from the slots FindPai finds in the own row, in place of the
  // scratch row's pictures.
  g_chiList(0) = FindPai(own.mj(m - 2).pai);
  g_chiList(1) = FindPai(own.mj(m - 1).pai);
  own.mj(m - 2).image = own.mj(g_chiList(0)).image;
  own.mj(m - 1).image = own.mj(g_chiList(1)).image;
  const auto mark = [](Integer code) {
    return IsKouFree(code) ? WireKouChiTile(code) : WireMeldTile(code);
  };
  Integer v1 = mark(own.mj(m - 2).pai);
  Integer v2 = mark(own.mj(m - 1).pai);
  // If the first partner's value is a kou-row value, the two are swapped so that it ends up in the
  // second value.
  if (IsKouRowValue(v1)) std::swap(v1, v2);
  SendActionRequest(OP_CHI, v1, v2, WireMeldTile(g_curPai));
  g_bAnswered = -1;
}
