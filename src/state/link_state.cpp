// The program-wide connection, task and window state, defined once with its start values.
#include "state/link_state.h"

#include "state/table_state.h"

namespace {

// The seat-change display cycles through these, two to five dots.
plat::Bounded<std::string, 0, 3> ShuffleCaptions() {
  // Built by a function so that the definition of g_shuffleCaption and InitLinkState both take the
  // same four captions from one place.
  plat::Bounded<std::string, 0, 3> c;
  c(0) = "正在随机换座中..";
  c(1) = "正在随机换座中...";
  c(2) = "正在随机换座中....";
  c(3) = "正在随机换座中.....";
  return c;
}

}  // namespace

Integer g_bStarting = 0;
Integer g_bWatch = 0;
Integer g_bDeskInit = 0;
Integer g_bPlaying = 0;
// Starts at 2, not 0; InitLinkState sets 2 again directly, and ResetTableState leaves it
// unchanged.
Integer g_handPhase = 2;
Integer g_bAtTable = 0;
Integer g_bRoundEnd = 0;
Integer g_bHandStarted = 0;
Integer g_bSessionOver = 0;
Integer g_bReconAccepted = 0;
Integer g_bSpeakBox = 0;
Integer g_bHosted = 0;
Integer g_dispatchMark = 0;
Integer g_dispatchState = 0;
Integer g_bShuffleArmed = 0;
Integer g_infoMark = 0;
// Starts at -1; both InitLinkState and ResetTableState put it back to -1 rather than clearing it.
Integer g_bAnNiuFlag = -1;
Integer g_bDebugLog = 0;

Integer g_bPropExitPending = 0;
Integer g_resultPhase = 0;
Integer g_bPropSettle = 0;
Integer g_bPropHidden = 0;

// Each ring holds kRingSize bytes, so its last index, 34815, is kRingSize - 1; the read and write
// positions below index into these rings.
plat::Bounded<Byte, 0, 34815> g_recvBuf;
plat::Bounded<Byte, 0, 34815> g_sendBuf;
Long g_recvRead = 0, g_recvWrite = 0, g_sendRead = 0, g_sendWrite = 0;
WireFrame g_loginFrame;
std::string g_loginString;
plat::Bounded<Byte, 0, 1> g_token;
Integer g_bConnecting = 0;
std::uint32_t g_reconnectId = 0;
Integer g_bCanRecon = 0;
Integer g_reconnectSecs = 0;
Integer g_reconnectTries = 0;
Long g_silenceTicks = 0;
std::string g_chatText;
Integer g_bHold129 = 0;
Integer g_bHold386 = 0;
WireFrame g_heldFrame1;
WireFrame g_heldFrame2;

std::string g_serverHost;
Long g_serverPort = 0;
Integer g_proxyKind = 0;
std::string g_proxyHost;
Long g_proxyPort = 0;
std::string g_proxyUser;
std::string g_proxyPass;
Byte g_proxyStep = 0;
Integer g_bViaProxy = 0;
plat::Bounded<Byte, 0, 1023> g_proxyRecv;
Long g_proxyRecvPos = 0;
Long g_proxyRecvRead = 0;
Integer g_bGameData = -1;

bool g_bSendPending = false;
Integer g_sendTicks = 0;
bool g_bDataArrived = false;
Integer g_recvTicks = 0;
bool g_bLoginPending = false;
Integer g_loginTicks = 0;
bool g_bBlink = false;
Integer g_blinkTicks = 0;
bool g_bTurnCount = false;
Integer g_turnTicks = 0;
bool g_bReadyCount = false;
Integer g_readyTicks = 0;
bool g_bWatchLink = false;
Integer g_watchLinkTicks = 0;
Integer g_bSpeakShow = 0;
Integer g_speakTicks = 0;

Integer g_speakIndex = 0;
Integer g_bCanChat = -1;
Integer g_chatFlash = 0;

Single g_scaleX = 1.0f;
Single g_scaleY = 1.0f;
Long g_hHall = 0;
std::function<std::uint32_t(std::uint32_t, std::uint32_t, std::uint32_t)> g_prevWndProc;
std::string g_hallCaption;
std::string g_ownCaption;
Integer g_bOwnCaption = 0;
Integer g_countDownLen = 8;
Integer g_bHidden = 0;
Integer g_bWebError = 0;
std::string g_adUrl;
std::string g_adPanelUrl;
Integer g_infoX = 0;
Integer g_infoY = 0;
plat::Bounded<bool, 0, 8> g_anNiuDown;
plat::Bounded<bool, 0, 8> g_anNiuHover;
plat::Bounded<Integer, 0, 1> g_hotkeyAltC;
Byte g_whisperSeat = 0;
std::string g_whisperPrefix;
std::string g_whisperBody;
Integer g_bChatFocus = 0;
plat::Bounded<std::vector<std::string>, 0, 1> g_quickPhrases;

Integer g_bShuffleAllowed = 0;
Integer g_bShuffle = 0;
Integer g_bShuffleDone = 0;
plat::Bounded<std::string, 0, 3> g_shuffleCaption = ShuffleCaptions();
Integer g_shuffleIndex = 0;

Integer g_bSideReady = 0;
Integer g_sideLayLimit = 0;
Integer g_sideLayCount = 0;
plat::Bounded<Integer, 0, 3> g_sideLayNum;
Integer g_sideTailNum = 0;
Integer g_sideLaidImage = -1;

namespace {

// Assigns each argument a value-initialised T in one fold: numbers become 0, bools false, strings
// empty, and the other types whatever their default construction gives. Any variable whose start
// value is not that must be set after its Clear.
template <typename... T>
void Clear(T&... v) {
  ((v = T{}), ...);
}

// Shared by InitLinkState and ResetTableState: every run flag is turned off and every tick counter
// set to 0, so no task resumes with an old count. g_bSpeakShow is an Integer, so it is set on its
// own, outside the bool chain.
void StopSchedulerTasks() {
  g_bSendPending = g_bDataArrived = g_bLoginPending = g_bBlink = false;
  g_bTurnCount = g_bReadyCount = g_bWatchLink = false;
  g_bSpeakShow = 0;
  Clear(g_sendTicks, g_recvTicks, g_loginTicks, g_blinkTicks, g_turnTicks, g_readyTicks,
        g_watchLinkTicks, g_speakTicks);
}

}  // namespace

// Clears the variables group by group in the order they are defined, then sets back each start
// value that is not zero: -1 flags, the 1.0 scales, the countdown length of 8 and the shuffle
// captions.
void InitLinkState() {
  Clear(g_bStarting, g_bWatch, g_bDeskInit, g_bPlaying, g_bAtTable, g_bRoundEnd, g_bHandStarted,
        g_bSessionOver, g_bReconAccepted, g_bSpeakBox, g_bHosted, g_dispatchMark, g_dispatchState,
        g_bShuffleArmed, g_infoMark, g_bDebugLog);
  g_handPhase = 2;
  g_bAnNiuFlag = -1;
  Clear(g_bPropExitPending, g_resultPhase, g_bPropSettle, g_bPropHidden);

  // The buffers are cleared together with their read and write positions, so both rings start
  // empty, with read equal to write at 0.
  Clear(g_recvBuf, g_sendBuf, g_recvRead, g_recvWrite, g_sendRead, g_sendWrite, g_loginFrame,
        g_loginString, g_token, g_bConnecting, g_reconnectId, g_bCanRecon, g_reconnectSecs,
        g_reconnectTries, g_silenceTicks, g_chatText, g_bHold129, g_bHold386, g_heldFrame1,
        g_heldFrame2);
  Clear(g_serverHost, g_serverPort, g_proxyKind, g_proxyHost, g_proxyPort, g_proxyUser, g_proxyPass,
        g_proxyStep, g_bViaProxy, g_proxyRecv, g_proxyRecvPos, g_proxyRecvRead);
  // Set after the Clear above. Left at 0, socket bytes would go to g_proxyRecv as during a proxy
  // handshake instead of to the receive ring.
  g_bGameData = -1;

  StopSchedulerTasks();
  Clear(g_speakIndex, g_chatFlash);
  g_bCanChat = -1;

  g_scaleX = g_scaleY = 1.0f;
  Clear(g_hHall, g_prevWndProc, g_hallCaption, g_ownCaption, g_bOwnCaption, g_bHidden, g_bWebError,
        g_adUrl, g_adPanelUrl, g_infoX, g_infoY, g_anNiuDown, g_anNiuHover, g_hotkeyAltC,
        g_whisperSeat, g_whisperPrefix, g_whisperBody, g_bChatFocus, g_quickPhrases);
  g_countDownLen = 8;

  Clear(g_bShuffleAllowed, g_bShuffle, g_bShuffleDone, g_shuffleIndex);
  // Set again from ShuffleCaptions, since Clear would leave the four captions empty.
  g_shuffleCaption = ShuffleCaptions();

  Clear(g_bSideReady, g_sideLayLimit, g_sideLayCount, g_sideLayNum, g_sideTailNum);
  g_sideLaidImage = -1;
}

// Touches only the play and task state listed here. The connection settings, rings, lobby values
// and g_handPhase keep their values.
void ResetTableState() {
  StopSchedulerTasks();
  g_bPlaying = 0;
  g_bRoundEnd = 0;
  g_bConnecting = 0;
  g_dispatchMark = 0;
  // Defined with the table state, which this file includes through table_state.h.
  g_idleCount = 0;
  g_bDeskInit = 0;
  g_bAnNiuFlag = -1;
}
