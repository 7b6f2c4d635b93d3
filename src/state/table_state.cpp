// The program-wide table model, defined once with its start values.
#include "state/table_state.h"

// Each definition takes its type's default value, except g_curPaiImage and g_prevPaiImage.
// InitTableState reproduces exactly these values, so a variable added here must also join one of
// its Clear calls or get its own assignment there.
WireFrame Msg;
InstrRecord Rinfo;
// Holds four rows of 272 bytes, one detail frame per seat. This is the same frame size as
// g_propFrame.
plat::Bounded2<Byte, 0, 3, 0, 271> g_collectBuf;

plat::Bounded<PlayerDetail, 0, 3> Detail;
plat::Bounded<std::string, 0, 3> g_userNames;
plat::Bounded<std::string, 0, 3> g_voiceCode;
plat::Bounded<std::string, 0, 3> g_voiceDialect;
plat::Bounded<JuPlayer, 0, 3> g_juPlayer;
plat::Bounded<bool, 0, 5> g_manVoiceUsed;
plat::Bounded<bool, 0, 5> g_womanVoiceUsed;
Long isWealthMutiple = 0;
plat::Bounded<Long, 0, 3> g_wealth;
std::string g_wealthText;

// Runs from 0 to 4, one entry more than the per-seat tables, to hold the scratch hand.
plat::Bounded<HandInfo, 0, 4> custom;
plat::Bounded<Integer, 0, 3> g_paiWidth;
plat::Bounded<Integer, 0, 3> g_paiHeight;
// Rows start at 1 because only the three other relative seats have a reveal row. Each row has 21
// slots, 0..20.
plat::Bounded2<Integer, 1, 3, 0, 20> g_revealPai;
plat::Bounded<Integer, 0, 3> g_revealLeft;
Integer g_bRevealInit = 0;
plat::Bounded<Integer, 0, 4> g_revealKou;
plat::Bounded<Integer, 0, 4> g_revealKouSlot;
Byte g_revealKouNum = 0;

Integer g_wallHead = 0;
Integer g_wallTail = 0;
Integer g_freeImage = 0;
Integer g_bFirstImage = 0;
Integer g_bFrontDraw = 0;
Integer g_bAfterKong = 0;
Integer g_curPai = 0;
// Starts at -1, the same none value as PaiInfo::image; 0 would name MJ_Image slot 0.
Integer g_curPaiImage = -1;
Integer g_prevPaiImage = -1;
Integer g_blinkCount = 0;
Byte g_lastSeat = 0;
Integer g_riverSaveX = 0;
Integer g_riverSaveY = 0;
plat::Bounded<Integer, 0, 23> g_rightRiverImage;
Integer g_rightRiverNum = 0;
Integer g_wildPai = 0;
Integer g_wildArg = 0;
Integer g_wildWallImage = 0;
Integer g_diceMultiple = 0;
plat::Bounded<Integer, 0, 1> g_restoreDice;
Byte g_restoreDealer = 0;

plat::Bounded<Integer, 0, 4> g_claimOffer;
Integer g_gangFlags = 0;
Integer g_bPassAdded = 0;
Integer g_bAnswered = 0;
Integer g_actState = 0;
Integer g_bMayDiscard = 0;
Integer g_bTimeOutAct = 0;
Integer g_countDown = 0;
Integer g_idleLimit = 0;
Integer g_idleCount = 0;
plat::Bounded<Integer, 0, 5> g_chiList;
plat::Bounded<Integer, 0, 9> g_gangList;
plat::Bounded<Integer, 0, 9> g_gangKou;
Byte g_meldSplit = 0;
Integer kouGangNum = 0;
Integer g_huSeat = 0;
Integer g_startStep = 0;
Integer g_bWindDraw = 0;
Integer g_drawFrames = 0;
Integer g_windNum = 0;
Integer g_turnNum = 0;
Integer g_turnMode = 0;
plat::Bounded2<Integer, 0, 3, 0, 7> g_seatTab8;
plat::Bounded2<Integer, 0, 3, 0, 19> g_seatTab20;
plat::Bounded<Integer, 0, 3> g_seatNum4;
Integer g_handMark = 0;

plat::Bounded<Integer, 0, 3> g_kouTotalNum;
plat::Bounded<Integer, 0, 3> g_kouFlowerNum;
plat::Bounded<Integer, 0, 3> useInkou;
plat::Bounded2<Integer, 0, 3, 0, 20> g_kouPai;
plat::Bounded2<Integer, 0, 3, 0, 20> g_kouImage;
plat::Bounded<bool, 0, 20> g_kouFree;
plat::Bounded<Integer, 0, 3> g_kouRowNum;
plat::Bounded<Integer, 0, 3> g_kouLayer;
plat::Bounded<Integer, 0, 3> g_kouRowX;
plat::Bounded<Integer, 0, 3> g_kouStep;
plat::Bounded<Integer, 0, 9> g_kouList10;
plat::Bounded<Integer, 0, 3> g_bFengShown;
plat::Bounded2<Integer, 0, 3, 0, 20> g_bonusPai;
Integer g_kouRule = 0;
plat::Bounded<Integer, 0, 3> g_kouActNum;
Integer g_bKouPending = 0;

plat::Bounded<Integer, 0, 3> g_meldNum;
plat::Bounded<Integer, 0, 15> g_pengPai;
plat::Bounded<Integer, 0, 15> g_pengSeat;
Integer g_pengNum = 0;
plat::Bounded<Integer, 0, 15> g_anGangPai;
plat::Bounded<Integer, 0, 15> g_anGangImage;
plat::Bounded<Byte, 0, 15> g_anGangSeat;
Byte g_anGangNum = 0;
plat::Bounded2<Integer, 0, 15, 0, 3> g_mingGangKind;
plat::Bounded<Integer, 0, 15> g_mingGangTile;
plat::Bounded<Integer, 0, 15> g_mingGangSeat;
Integer g_mingGangNum = 0;

plat::Bounded2<Integer, 0, 3, 0, 80> g_resultTab;
plat::Bounded<Double, 0, 3> g_subTotal;
plat::Bounded<Double, 0, 3> g_finalScore;
plat::Bounded<Double, 0, 3> g_seatScore;
Integer g_settleCount = 0;
plat::Bounded<bool, 0, 3> g_bCapped;
Byte g_rate = 0;
std::string g_rateText;
Integer g_juNum = 0;
Integer g_bHistory = 0;

// The rank columns run 1..9, so a tile's rank indexes them directly with no offset, while the suit
// index starts at 0.
plat::Bounded2<Integer, 0, 3, 1, 9> g_aiSeen;
plat::Bounded2<Integer, 0, 3, 1, 9> g_aiCount;
plat::Bounded2<Integer, 0, 3, 1, 9> g_aiSets;
plat::Bounded2<Integer, 0, 3, 1, 9> g_aiWeight;
Integer g_aiClaim = 0;
Integer g_aiClaim2 = 0;

namespace {

// Assigns each argument a value-initialised T in one fold over the pack, left to right. That gives
// 0 for the numeric types, an empty string, and a freshly default-constructed object for the
// records and Bounded tables. Because each argument keeps its own type, one call can reset a whole
// header section of mixed types.
template <typename... T>
void Clear(T&... v) {
  ((v = T{}), ...);
}

}  // namespace

// Resets the model section by section in the header's order. Afterwards every count, flag, list
// and table is zero or empty, except the two image indexes, which are at -1.
void InitTableState() {
  Clear(Msg, Rinfo, g_collectBuf);
  Clear(Detail, g_userNames, g_voiceCode, g_voiceDialect, g_juPlayer, g_manVoiceUsed,
        g_womanVoiceUsed, isWealthMutiple, g_wealth, g_wealthText);
  Clear(custom, g_paiWidth, g_paiHeight, g_revealPai, g_revealLeft, g_bRevealInit, g_revealKou,
        g_revealKouSlot, g_revealKouNum);
  Clear(g_wallHead, g_wallTail, g_freeImage, g_bFirstImage, g_bFrontDraw, g_bAfterKong, g_curPai,
        g_blinkCount, g_lastSeat, g_riverSaveX, g_riverSaveY, g_rightRiverImage, g_rightRiverNum,
        g_wildPai, g_wildArg, g_wildWallImage, g_diceMultiple, g_restoreDice, g_restoreDealer);
  // These are set after the Clear above, which would leave them at 0, a valid MJ_Image slot; -1
  // gives them back their none value.
  g_curPaiImage = -1;
  g_prevPaiImage = -1;
  Clear(g_claimOffer, g_gangFlags, g_bPassAdded, g_bAnswered, g_actState, g_bMayDiscard,
        g_bTimeOutAct, g_countDown, g_idleLimit, g_idleCount, g_chiList, g_gangList, g_gangKou,
        g_meldSplit, kouGangNum, g_huSeat, g_startStep, g_bWindDraw, g_drawFrames, g_windNum,
        g_turnNum, g_turnMode, g_seatTab8, g_seatTab20, g_seatNum4, g_handMark);
  Clear(g_kouTotalNum, g_kouFlowerNum, useInkou, g_kouPai, g_kouImage, g_kouFree, g_kouRowNum,
        g_kouLayer, g_kouRowX, g_kouStep, g_kouList10, g_bFengShown, g_bonusPai, g_kouRule,
        g_kouActNum, g_bKouPending);
  Clear(g_meldNum, g_pengPai, g_pengSeat, g_pengNum, g_anGangPai, g_anGangImage, g_anGangSeat,
        g_anGangNum, g_mingGangKind, g_mingGangTile, g_mingGangSeat, g_mingGangNum);
  Clear(g_resultTab, g_subTotal, g_finalScore, g_seatScore, g_settleCount, g_bCapped, g_rate,
        g_rateText, g_juNum, g_bHistory);
  // The computer player's seen, count, set and weight tables and both claim answers go back to 0.
  Clear(g_aiSeen, g_aiCount, g_aiSets, g_aiWeight, g_aiClaim, g_aiClaim2);
}
