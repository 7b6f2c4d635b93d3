// The kong search behind the kong button, and the tests of the own row and kou tiles it
// shares with the hosted player.
#include "play/kong_search.h"

#include <initializer_list>
#include <string>

#include "play/claim_requests.h"
#include "play/hand_records.h"
#include "play/offer_answer.h"
#include "services/codes.h"
#include "services/pictures.h"
#include "services/sound.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"

namespace {

constexpr Integer kScratch = 4;
constexpr Integer kLastSlot = 30;
constexpr Integer kAddedKong = 0x40;
constexpr Integer kDiscardKong = 0x10;
constexpr Integer kConcealedKong = 0x20;
constexpr Integer kRedDragon = 0x15;
// The kong of the discard made of three kou copies.
constexpr Integer kThreeKouKong = 21;
// There are five Gang buttons; options past them are dropped.
constexpr Integer kGangButtons = 5;
constexpr Integer kKongButton = 2;
constexpr double kGangScale = 0.8;

enum class Kind { None, Added, Discard, Concealed };

class Search {
 public:
  Integer Count() const { return n_; }
  Kind First() const { return first_; }
  bool Full() const { return n_ >= kGangButtons; }

  // One more option: its entry in g_gangList and its tile, standing, on its button.
  void Add(Kind kind, Integer entry, Integer tile) {
    if (Full()) return;
    g_gangList(n_) = entry;
    LoadGifResource(GifId(g_paiGif(PaiPictureIndex(tile, 4))), "GIF", MainForm().Gang(n_));
    if (first_ == Kind::None) first_ = kind;
    ++n_;
  }

 private:
  Integer n_ = 0;
  Kind first_ = Kind::None;
};

void AddedKongs(Search& search) {
  const HandInfo& own = custom(0);
  const Integer m = own.meldEnd;
  for (Integer q = 1; q <= m - 3 && !search.Full(); ++q) {
    if (own.mj(q).typ != TYP_PENG) continue;
    const Integer pai = own.mj(q).pai;
    const Integer j = FirstInRow(pai);
    if (j >= 0) {
      bool listed = false;
      for (Integer k = 0; k < search.Count(); ++k)
        if (g_gangList(k) == j) listed = true;
      if (listed) continue;
      g_gangKou(search.Count()) = 0;
      search.Add(Kind::Added, j, pai);
    } else if (g_kouRule > 0) {
      // The fourth tile among the kou copies: each exposed entry of the pong is an
      // option of its own, all showing the same tile.
      Integer c = KouCopies(pai);
      for (Integer e = 1; e <= m - 3; ++e)
        if (own.mj(e).typ == TYP_PENG && own.mj(e).pai == pai) ++c;
      if (c == 4) {
        g_gangKou(search.Count()) = 1;
        search.Add(Kind::Added, q, pai);
      }
    }
  }
}

void DiscardKong(Search& search) {
  if (search.Full()) return;
  const HandInfo& own = custom(0);
  const Integer t = g_curPai;
  if (g_kouRule > 0) {
    Integer c = KouCopies(t);
    if (c == 3) {
      search.Add(Kind::Discard, kThreeKouKong, t);
      return;
    }
    Integer first = -1;
    for (Integer j = own.handStart; j < own.handStart + own.sum; ++j) {
      if (own.mj(j).pai != t) continue;
      if (first < 0) first = j;
      ++c;
    }
    if (c == 3 && first >= 0) search.Add(Kind::Discard, first, t);
    return;
  }
  for (Integer j = own.handStart; j <= own.handStart + own.sum - 3; ++j) {
    if (own.mj(j).pai == t && own.mj(j + 2).pai == t) {
      search.Add(Kind::Discard, j, t);
      return;
    }
  }
}

// Under the kou rule every kou entry, usable or not, joins the row in the scratch record;
// the run of four must still be one the seat may lay.
void ConcealedKongs(Search& search) {
  HandInfo& own = custom(0);
  const Integer h = own.handStart;
  const Integer s = own.sum;
  if (g_kouRule > 0) {
    HandInfo& scratch = custom(kScratch);
    scratch.handStart = h;
    scratch.sum = ToInteger(s + g_kouTotalNum(0));
    Integer k = h;
    for (Integer i = 0; i < g_kouTotalNum(0); ++i)
      scratch.mj(k++) = PaiInfo{TYP_HAND, g_kouPai(0, i), g_kouImage(0, i)};
    for (Integer t = 0; t < s; ++t)
      scratch.mj(k + t) = own.mj(h + t);
    SortHand(0, s);
    SortHand(kScratch, scratch.sum);
    for (Integer j = h; j <= h + scratch.sum - 4 && !search.Full(); ++j) {
      const Integer u = scratch.mj(j).pai;
      if (u == scratch.mj(j + 3).pai && u != g_wildPai && CanGangPai(u))
        search.Add(Kind::Concealed, j, u);
    }
    return;
  }
  for (Integer j = h; j <= h + s - 4 && !search.Full(); ++j) {
    const Integer u = own.mj(j).pai;
    if (u == own.mj(j + 3).pai && u != g_wildPai) search.Add(Kind::Concealed, j, u);
  }
}

// The first option, through the sender of its kind.
void RequestFirst(Kind kind) {
  switch (kind) {
    case Kind::Added:
      Send_GangPai_2(g_gangList(0));
      break;
    case Kind::Discard:
      Send_GangPai_1(g_gangList(0));
      break;
    case Kind::Concealed:
      Send_AnGang(g_kouRule > 0 ? custom(kScratch).mj(g_gangList(0)).pai : g_gangList(0));
      break;
    case Kind::None:
      break;
  }
}

void ShowGangButtons(Integer n) {
  MainFormT& f = MainForm();
  for (int k : {0, 1, 3, 4})
    f.Operation(k).SetVisible(false);
  for (Integer k = 0; k < n; ++k) {
    plat::Image& gang = f.Gang(k);
    const double w = g_paiWidth(0) * kGangScale;
    const double h = g_paiHeight(0) * kGangScale;
    // Each button stands a little lower than a whole button above the one before it.
    gang.Move(f.Operation(3).Left(), f.Operation(0).Top() - k * h * kGangScale, w, h);
    gang.SetVisible(true);
    gang.ZOrder(0);
    gang.SetEnabled(true);
  }
  RestartHalfCountdown();
}

}  // namespace

bool IsInHand(Integer pai) {
  return FirstInRow(pai) >= 0;
}

bool CanGangPai(Integer pai) {
  if (!IsInKou(pai)) return true;
  if (IsInHand(pai)) return true;
  for (Integer i = static_cast<Integer>(g_kouTotalNum(0) - 1); i >= 0; --i)
    if ((g_kouPai(0, i) & 255) == pai) return g_kouFree(i);
  return false;
}

void FindGang() {
  for (Integer i = 0; i <= kLastSlot; ++i)
    custom(kScratch).mj(i) = PaiInfo{0, 0, 0};
  Search search;
  if ((g_gangFlags & kAddedKong) != 0) AddedKongs(search);
  if ((g_gangFlags & kDiscardKong) != 0) DiscardKong(search);
  if ((g_gangFlags & kConcealedKong) != 0) ConcealedKongs(search);

  if (g_actState == 3) {
    RequestFirst(search.First());
    return;
  }
  if (search.Count() == 1) {
    MainForm().Operation(kKongButton).SetVisible(false);
    // With several kong bits offered the one option still goes once, by the kind that
    // found it, as the time-out play sends it.
    RequestFirst(search.First());
    if (g_bSound != 0) {
      const std::string file = VoiceFile(Detail(0), "a3.wav");
      if (!file.empty()) PlayWave(file, false);
    }
    return;
  }
  ShowGangButtons(search.Count());
}

bool IsWildGangOnly() {
  const HandInfo& own = custom(0);
  const Integer h = own.handStart;
  const Integer s = own.sum;
  const Integer m = own.meldEnd;
  Integer w = 0;
  for (Integer j = h; j < h + s; ++j)
    if (own.mj(j).pai == g_wildPai) ++w;
  if (s < 6) return false;

  Integer n = 0;
  const auto list = [&n](Integer j) {
    g_gangList(n) = j;
    ++n;
  };
  if ((g_gangFlags & kAddedKong) != 0) {
    const Integer red = FirstInRow(kRedDragon);
    if (red >= 0) list(red);
    for (Integer q = 2; q <= m - 5; q = static_cast<Integer>(q + 3)) {
      if (own.mj(q).typ != TYP_PENG) continue;
      const Integer j = FirstInRow(own.mj(q).pai);
      if (j >= 0) list(j);
    }
  }
  if ((g_gangFlags & kDiscardKong) != 0) {
    for (Integer j = h; j <= h + s - 3; ++j) {
      if (own.mj(j).pai == g_curPai && own.mj(j + 2).pai == g_curPai) {
        list(j);
        break;
      }
    }
  }
  if ((g_gangFlags & kConcealedKong) != 0) {
    // The wild tile counts here: four of them are a candidate like any other run.
    for (Integer j = h; j <= h + s - 4; ++j)
      if (own.mj(j).pai == own.mj(j + 3).pai) list(j);
  }
  if ((g_gangFlags & kAddedKong) != 0) {
    const Integer wild = FirstInRow(g_wildPai);
    if (wild >= 0) {
      list(wild);
      return w < 2 && n == 1;
    }
  }
  return false;
}
