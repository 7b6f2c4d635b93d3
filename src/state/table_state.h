// The program-wide model of the table: the frame being dispatched, the players, the
// hands, the wall and the current tile, turn and claim state, the set-aside (kou) tiles,
// the meld records and the results of the hand. Per-seat tables are indexed by relative
// seat (0 own, 1 left, 2 opposite, 3 right) unless said otherwise.
#pragma once

#include <string>

#include "platform/bounded.h"
#include "state/records.h"
#include "state/types.h"
#include "state/wire.h"

// ---- frame being dispatched
extern WireFrame Msg;
extern InstrRecord Rinfo;
extern plat::Bounded2<Byte, 0, 3, 0, 271> g_collectBuf;  // watch mode: the four detail frames

// ---- players
extern plat::Bounded<PlayerDetail, 0, 3> Detail;
extern plat::Bounded<std::string, 0, 3> g_userNames;  // by seat index, not relative seat
extern plat::Bounded<std::string, 0, 3> g_voiceCode;  // voice codes as received
// Dialect codes as received, kept beside g_voiceCode so that the dialect switch can give
// them back when the local-dialect voices are chosen again.
extern plat::Bounded<std::string, 0, 3> g_voiceDialect;
extern plat::Bounded<JuPlayer, 0, 3> g_juPlayer;
// Voice numbers given to male and female players at the last wind draw.
extern plat::Bounded<bool, 0, 5> g_manVoiceUsed;
extern plat::Bounded<bool, 0, 5> g_womanVoiceUsed;
extern Long isWealthMutiple;
extern plat::Bounded<Long, 0, 3> g_wealth;
extern std::string g_wealthText;

// ---- hands and tile geometry
extern plat::Bounded<HandInfo, 0, 4> custom;
extern plat::Bounded<Integer, 0, 3> g_paiWidth;
extern plat::Bounded<Integer, 0, 3> g_paiHeight;
extern plat::Bounded2<Integer, 1, 3, 0, 20> g_revealPai;
extern plat::Bounded<Integer, 0, 3> g_revealLeft;
extern Integer g_bRevealInit;
extern plat::Bounded<Integer, 0, 4> g_revealKou;
extern plat::Bounded<Integer, 0, 4> g_revealKouSlot;
extern Byte g_revealKouNum;

// ---- wall and current tile
extern Integer g_wallHead;
extern Integer g_wallTail;
extern Integer g_freeImage;  // recycled slot used once before the tail walks; 0 = none
extern Integer g_bFirstImage;
extern Integer g_bFrontDraw;
extern Integer g_bAfterKong;
extern Integer g_curPai;
extern Integer g_curPaiImage;
extern Integer g_prevPaiImage;
extern Integer g_blinkCount;
extern Byte g_lastSeat;
extern Integer g_riverSaveX;
extern Integer g_riverSaveY;
extern plat::Bounded<Integer, 0, 23> g_rightRiverImage;
extern Integer g_rightRiverNum;
extern Integer g_wildPai;  // -1 = none
extern Integer g_wildArg;
extern Integer g_wildWallImage;
extern Integer g_diceMultiple;
extern plat::Bounded<Integer, 0, 1> g_restoreDice;
extern Byte g_restoreDealer;

// ---- turn and claim state
extern plat::Bounded<Integer, 0, 4> g_claimOffer;  // chow, pong, kong, win, pass: 2 = offered
extern Integer g_gangFlags;
extern Integer g_bPassAdded;
extern Integer g_bAnswered;
extern Integer g_actState;
extern Integer g_bMayDiscard;
extern Integer g_bTimeOutAct;
extern Integer g_countDown;
extern Integer g_idleLimit;
extern Integer g_idleCount;
extern plat::Bounded<Integer, 0, 5> g_chiList;
extern plat::Bounded<Integer, 0, 9> g_gangList;
extern plat::Bounded<Integer, 0, 9> g_gangKou;
extern Byte g_meldSplit;
extern Integer kouGangNum;  // kou copies counted by the last kong request
extern Integer g_huSeat;    // -1 = none
extern Integer g_startStep;
extern Integer g_bWindDraw;
extern Integer g_drawFrames;
extern Integer g_windNum;
extern Integer g_turnNum;
extern Integer g_turnMode;
extern plat::Bounded2<Integer, 0, 3, 0, 7> g_seatTab8;
extern plat::Bounded2<Integer, 0, 3, 0, 19> g_seatTab20;
extern plat::Bounded<Integer, 0, 3> g_seatNum4;
extern Integer g_handMark;

// ---- kou bookkeeping
extern plat::Bounded<Integer, 0, 3> g_kouTotalNum;
extern plat::Bounded<Integer, 0, 3> g_kouFlowerNum;
extern plat::Bounded<Integer, 0, 3> useInkou;
extern plat::Bounded2<Integer, 0, 3, 0, 20> g_kouPai;
extern plat::Bounded2<Integer, 0, 3, 0, 20> g_kouImage;
extern plat::Bounded<bool, 0, 20> g_kouFree;
extern plat::Bounded<Integer, 0, 3> g_kouRowNum;
extern plat::Bounded<Integer, 0, 3> g_kouLayer;
extern plat::Bounded<Integer, 0, 3> g_kouRowX;
extern plat::Bounded<Integer, 0, 3> g_kouStep;
extern plat::Bounded<Integer, 0, 9> g_kouList10;
extern plat::Bounded<Integer, 0, 3> g_bFengShown;
extern plat::Bounded2<Integer, 0, 3, 0, 20> g_bonusPai;
extern Integer g_kouRule;
extern plat::Bounded<Integer, 0, 3> g_kouActNum;
extern Integer g_bKouPending;

// ---- meld records of the hand
extern plat::Bounded<Integer, 0, 3> g_meldNum;
extern plat::Bounded<Integer, 0, 15> g_pengPai;
extern plat::Bounded<Integer, 0, 15> g_pengSeat;
extern Integer g_pengNum;
extern plat::Bounded<Integer, 0, 15> g_anGangPai;
extern plat::Bounded<Integer, 0, 15> g_anGangImage;
extern plat::Bounded<Byte, 0, 15> g_anGangSeat;
extern Byte g_anGangNum;
extern plat::Bounded2<Integer, 0, 15, 0, 3> g_mingGangKind;  // 1 "杠", 2 "开杠", 3 "暗杠"
extern plat::Bounded<Integer, 0, 15> g_mingGangTile;
extern plat::Bounded<Integer, 0, 15> g_mingGangSeat;
extern Integer g_mingGangNum;

// ---- results of the hand
extern plat::Bounded2<Integer, 0, 3, 0, 80> g_resultTab;
extern plat::Bounded<Double, 0, 3> g_subTotal;
extern plat::Bounded<Double, 0, 3> g_finalScore;
extern plat::Bounded<Double, 0, 3> g_seatScore;
extern Integer g_settleCount;
extern plat::Bounded<bool, 0, 3> g_bCapped;
extern Byte g_rate;
extern std::string g_rateText;
extern Integer g_juNum;
extern Integer g_bHistory;

// ---- computer player
// Tiles seen this hand by suit index (0..3) and rank (1..9); each seen tile lowers its
// suit's value. Cleared when a hand starts, raised by discards and melds.
extern plat::Bounded2<Integer, 0, 3, 1, 9> g_aiSeen;
// The own concealed row counted by suit index and rank; an evaluation takes the sets it
// finds out of it, so every evaluation counts afresh.
extern plat::Bounded2<Integer, 0, 3, 1, 9> g_aiCount;
// The tiles an evaluation took out as sets, and the weights of its last extraction pass.
extern plat::Bounded2<Integer, 0, 3, 1, 9> g_aiSets;
extern plat::Bounded2<Integer, 0, 3, 1, 9> g_aiWeight;
// The claim decision's answer: a pong's tile code, or a chow's two partner slots in the
// own row (0 when there is no chow).
extern Integer g_aiClaim;
extern Integer g_aiClaim2;

// Puts every variable above back to its value at program start.
void InitTableState();
