// The action requests that answer a claim offer or declare a kong or a win.
#include "play/claim_requests.h"

#include <algorithm>
#include <utility>

#include "net/send_frame.h"
#include "play/hand_records.h"
#include "services/codes.h"
#include "services/pictures.h"
#include "state/link_state.h"
#include "state/table_state.h"

namespace {

constexpr Integer kLastKouEntry = 20;
// The kong option made of three kou copies of the discard.
constexpr Integer kThreeKouKong = 21;

// Copies count concealed tiles from slot into exposed slots m - 2 .. as a meld of typ.
void CopyRowIntoMeld(Integer slot, Integer count, Integer typ) {
  HandInfo& own = custom(0);
  const Integer m = own.meldEnd;
  for (Integer k = 0; k < count; ++k) {
    PaiInfo tile = own.mj(slot + k);
    tile.typ = typ;
    own.mj(m - 2 + k) = tile;
  }
}

}  // namespace

Integer KouUsedNum() {
  Integer n = 0;
  for (Integer i = 0; i < g_kouTotalNum(0); ++i)
    if (!g_kouFree(i)) ++n;
  return n;
}

bool IsKouFree(Integer pai) {
  for (Integer i = 0; i < g_kouTotalNum(0); ++i)
    if (g_kouFree(i) && (g_kouPai(0, i) & 0xFF) == (pai & 0xFF)) return true;
  return false;
}

bool IsInKou(Integer pai) {
  for (Integer i = 0; i <= kLastKouEntry; ++i)
    if ((g_kouPai(0, i) & 0xFF) == (pai & 0xFF)) return true;
  return false;
}

namespace {

// The pong's entries from the next meld slot on: need partners from the concealed row, then
// the claimed tile pai with the current tile's picture.
void WritePengEntries(Byte pai, Integer need) {
  HandInfo& own = custom(0);
  const Integer pos = need > 0 ? FindPai(pai) : 0;
  CopyRowIntoMeld(pos, need, TYP_PENG);
  own.mj(own.meldEnd - 2 + need) = PaiInfo{TYP_PENG, pai, g_curPaiImage};
}

// The kong of the current discard's entries from the concealed row, kouGangNum being set.
void WriteGangEntries(Integer slot) {
  HandInfo& own = custom(0);
  if (g_kouRule > 0 && slot == kThreeKouKong) {
    own.mj(own.meldEnd).pai = g_curPai;
    own.mj(own.meldEnd).typ = TYP_GANG;
  } else if (kouGangNum < 3) {
    CopyRowIntoMeld(slot, static_cast<Integer>(3 - kouGangNum), TYP_GANG);
  }
}

// True when the count entries from the next meld slot on are of kind typ with a picture:
// what the request wrote is still there.
bool MeldEntriesWritten(Integer count, Integer typ) {
  const HandInfo& own = custom(0);
  for (Integer k = 0; k < count; ++k) {
    const PaiInfo& entry = own.mj(own.meldEnd - 2 + k);
    if (entry.typ != typ || !IsTilePicture(entry.image)) return false;
  }
  return true;
}

}  // namespace

void PrepareOwnClaim(Integer op, const plat::Bounded<Integer, 0, 2>& tiles, Integer split) {
  HandInfo& own = custom(0);
  const Integer m = own.meldEnd;
  const auto code = static_cast<Byte>(tiles(0) & 0xFF);
  switch (op) {
    case OP_PENG: {
      const Integer need = std::clamp<Integer>(split, 0, 2);
      if (!MeldEntriesWritten(static_cast<Integer>(need + 1), TYP_PENG))
        WritePengEntries(code, need);
      break;
    }
    case OP_CHI: {
      // A chow with a partner from the kou row is prepared by every chow's announcement.
      if (split != 2 || MeldEntriesWritten(3, TYP_CHI)) break;
      // The row closes up behind the partners from the first slot to the second.
      g_chiList(0) = FindPai(tiles(0));
      g_chiList(1) = FindPai(tiles(1));
      if (g_chiList(0) > g_chiList(1)) std::swap(g_chiList(0), g_chiList(1));
      for (Integer k = 0; k <= 1; ++k) {
        own.mj(m - 2 + k) = own.mj(g_chiList(k));
        own.mj(m - 2 + k).typ = TYP_CHI;
      }
      own.mj(m) = PaiInfo{TYP_CHI, static_cast<Integer>(tiles(2) & 0xFF), g_curPaiImage};
      break;
    }
    case OP_GANG: {
      // Mended: the count an earlier kong request left (nothing resets it within a run)
      // decided whether this kong's entries were written, and a stale three skipped them, so
      // the kong met pictures the hand's reset had cleared and the program ended. The server
      // counts the kou copies in this kong as its request counted them, and the kong's
      // update reads the same count.
      kouGangNum = std::clamp<Integer>(split, 0, 3);
      // Three kou copies take no entry from the row.
      if (kouGangNum == 3 || MeldEntriesWritten(static_cast<Integer>(3 - kouGangNum), TYP_GANG))
        break;
      g_gangList(0) = FindPai(code);
      WriteGangEntries(g_gangList(0));
      break;
    }
    case OP_ANGANG: {
      // Under the kou rule the concealed kong finds its tiles in the row by their code.
      if (g_kouRule > 0 || MeldEntriesWritten(3, TYP_ANGANG)) break;
      kouGangNum = 0;
      g_gangList(0) = FindPai(code);
      CopyRowIntoMeld(g_gangList(0), 3, TYP_ANGANG);
      break;
    }
    default:
      break;
  }
}

void SendActionRequest(Integer op, Integer v1, Integer v2, Integer v3) {
  InstrRecord rec;
  rec.cmd = CMD_ACTION;
  rec.type = 0;
  rec.seat = custom(0).seat;
  rec.extra = 0;
  rec.value(0) = op;
  rec.value(1) = v1;
  rec.value(2) = v2;
  rec.value(3) = v3;
  SendInstruction(rec);
}

void Send_PengPai(Byte pai) {
  Integer need = 2;
  if (g_kouRule > 0) {
    for (Integer i = 0; i <= kLastKouEntry && need > 0; ++i)
      if (g_kouPai(0, i) == pai && g_kouFree(i)) --need;
  }
  WritePengEntries(pai, need);
  const Integer v = WireMeldTile(pai);
  g_meldSplit = static_cast<Byte>(need);
  SendActionRequest(OP_PENG, v, v, v);
  g_bAnswered = -1;
}

void Send_GangPai_1(Integer slot) {
  kouGangNum = 0;
  if (g_kouRule > 0) kouGangNum = slot == kThreeKouKong ? 3 : KouCopies(g_curPai);
  WriteGangEntries(slot);
  const Integer v = WireMeldTile(g_curPai);
  g_meldSplit = static_cast<Byte>(kouGangNum);
  SendActionRequest(OP_GANG, v, v, v);
  g_bAnswered = -1;
}

void Send_GangPai_2(Integer slot) {
  HandInfo& own = custom(0);
  const Integer m = own.meldEnd;
  own.mj(m - 2).pai = own.mj(slot).pai;
  own.mj(m - 2).typ = TYP_BUGANG;
  g_meldSplit = static_cast<Byte>(g_gangKou(0));
  SendActionRequest(OP_BUGANG, 0, 0, WireMeldTile(own.mj(m - 2).pai));
  g_bAnswered = -1;
}

void Send_AnGang(Integer x) {
  HandInfo& own = custom(0);
  const Integer m = own.meldEnd;
  kouGangNum = 0;
  Integer tile = 0;
  if (g_kouRule > 0) {
    tile = x;
    kouGangNum = KouCopies(x);
    const Integer pos = FindPai(x);
    if (kouGangNum < 4 && own.mj(pos).pai == x)
      CopyRowIntoMeld(pos, kouGangNum >= 2 ? 1 : static_cast<Integer>(3 - kouGangNum), TYP_ANGANG);
  } else {
    tile = own.mj(x).pai;
    CopyRowIntoMeld(x, 3, TYP_ANGANG);
  }
  // With four kou copies nothing came from the row and the entry at m - 2 is whatever an
  // earlier request left there; the own kong update rewrites the meld when it is granted.
  own.mj(m).pai = own.mj(m - 2).pai;
  own.mj(m - 1).pai = own.mj(m - 2).pai;
  const Integer v = WireMeldTile(tile);
  g_meldSplit = static_cast<Byte>(kouGangNum);
  SendActionRequest(OP_ANGANG, v, v, v);
  g_bAnswered = -1;
}

void Send_Hu() {
  SendActionRequest(OP_HU, 0, 0, 0);
}

Integer KouCopies(Integer code) {
  Integer n = 0;
  for (Integer i = 0; i <= kLastKouEntry; ++i)
    if (g_kouPai(0, i) == code) ++n;
  return n;
}
