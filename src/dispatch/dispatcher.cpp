// The dispatcher's frame: the token, the instruction table, the props routing and the
// fault handler.
#include "dispatch/dispatcher.h"

#include "dispatch/arms.h"
#include "dispatch/instructions.h"
#include "net/hall_link.h"
#include "net/recv_frame.h"
#include "platform/failure.h"
#include "play/bonus_tiles.h"
#include "props/props_component.h"
#include "state/link_state.h"
#include "state/props_state.h"
#include "state/table_state.h"

namespace {

// Instructions 44, 45 and every number without an arm of its own; dropped without a trace
// while the component is not active.
void ToProps() {
  if (PropsActive()) Prop_GameDll->Rec_MSG(Msg);
}

void OnPropSettle() {
  if (!PropsActive()) return;
  g_bPropScore = TRUE16;
  Prop_GameDll->Rec_MSG(Msg);
}

void RunArm(InstrRecord& info) {
  // Arms of 1, 5 and 7 and the bonus tile's OnBuPai read the frame through a copy of their
  // own; instruction 5's stays all zero.
  WireFrame frameCopy{};
  switch (info.cmd) {
    case INS_DEAL:
      frameCopy = Msg;
      OnDeal(info, frameCopy);
      break;
    case INS_DISCARD:
      OnDiscard(info);
      break;
    case INS_PLAYER_NAME:
      OnPlayerName(info);
      break;
    case INS_HAND_START:
      OnHandStart(info);
      break;
    case INS_DRAW:
      OnDraw(info, frameCopy);
      break;
    case INS_ACTION_OFFER:
      OnActionOffer(info);
      break;
    case INS_OPERATION:
      frameCopy = Msg;
      OnOperation(info, frameCopy);
      break;
    case INS_BUPAI:
      frameCopy = Msg;
      OnBuPai(frameCopy);
      break;
    case INS_HAND_END:
      OnHandEnd(info);
      break;
    case INS_WILD_PAI:
      OnWildPai(info);
      break;
    case INS_REVEAL_HANDS:
      OnRevealHands(info);
      break;
    case INS_TABLE_STATE:
      OnTableState(info);
      break;
    case INS_SEAT_RESULT:
      OnSeatResult(info);
      break;
    case INS_LOGIN_RESULT:
      OnLoginResult(info);
      break;
    case INS_CHAT:
      OnChat(info);
      break;
    case INS_PLAYER_DETAIL:
      OnPlayerDetail(info);
      break;
    case INS_PLAYER_LEFT:
      OnPlayerLeft(info);
      break;
    case INS_QUIT_NOTICE:
      OnQuitNotice(info);
      break;
    case INS_PLAYER_READY:
      OnPlayerReady(info);
      break;
    case INS_RECONNECT_RESULT:
      OnReconnectResult(info);
      break;
    case INS_TABLE_SNAPSHOT:
      OnTableSnapshot(info);
      break;
    case INS_HAND_RESTORE:
      OnHandRestore(info);
      break;
    case INS_PROP_SETTLE:
      OnPropSettle();
      break;
    case INS_OWN_COINS:
      OnOwnCoins(info);
      break;
    case INS_PLAYER_COINS:
      OnPlayerCoins(info);
      break;
    case INS_PROP_MSG:
    case INS_PROP_ACTION:
    default:
      ToProps();
      break;
  }
}

}  // namespace

void DispatchInstruction(InstrRecord& info) {
  // The token comes first, before the fault handler, for every frame: also for one that
  // its arm ignores or whose arm fails.
  TakeToken();
  try {
    RunArm(info);
  } catch (const plat::RuntimeFailure& failure) {
    RestoreHallAndFail(std::string("DispatchInstruction: ") + failure.what());
  }
}
