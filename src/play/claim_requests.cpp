// The action requests that answer a claim offer or declare a kong or a win.
#include "play/claim_requests.h"

#include "net/send_frame.h"
#include "play/hand_records.h"
#include "services/codes.h"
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
  HandInfo& own = custom(0);
  Integer need = 2;
  if (g_kouRule > 0) {
    for (Integer i = 0; i <= kLastKouEntry && need > 0; ++i)
      if (g_kouPai(0, i) == pai && g_kouFree(i)) --need;
  }
  const Integer pos = need > 0 ? FindPai(pai) : 0;
  const Integer m = own.meldEnd;
  CopyRowIntoMeld(pos, need, TYP_PENG);
  own.mj(m - 2 + need) = PaiInfo{TYP_PENG, pai, g_curPaiImage};
  const Integer v = WireMeldTile(pai);
  g_meldSplit = static_cast<Byte>(need);
  SendActionRequest(OP_PENG, v, v, v);
  g_bAnswered = -1;
}

void Send_GangPai_1(Integer slot) {
  HandInfo& own = custom(0);
  const Integer m = own.meldEnd;
  kouGangNum = 0;
  if (g_kouRule > 0 && slot == kThreeKouKong) {
    kouGangNum = 3;
    own.mj(m).pai = g_curPai;
    own.mj(m).typ = TYP_GANG;
  } else {
    if (g_kouRule > 0) kouGangNum = KouCopies(g_curPai);
    if (kouGangNum < 3) CopyRowIntoMeld(slot, static_cast<Integer>(3 - kouGangNum), TYP_GANG);
  }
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
