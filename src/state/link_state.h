// The program-wide state beside the table model: the client's life at the table, the
// server link and its rings, the scheduler's task flags and tick counters, the window
// and lobby values, the random seat change and the watch-mode snapshot counters.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/bounded.h"
#include "state/types.h"
#include "state/wire.h"

// ---- life at the table
extern Integer g_bStarting;
extern Integer g_bWatch;
extern Integer g_bDeskInit;
extern Integer g_bPlaying;
extern Integer g_handPhase;  // 2 until the first table reset, 0 not in play, 1 playing
extern Integer g_bAtTable;
extern Integer g_bRoundEnd;
extern Integer g_bHandStarted;
extern Integer g_bSessionOver;
extern Integer g_bReconAccepted;
extern Integer g_bSpeakBox;
extern Integer g_bHosted;       // the computer player takes the turns (start-up: TARMJ_HOSTED=1)
extern Integer g_dispatchMark;  // other players whose details are held; 3 = table full
extern Integer g_dispatchState;
extern Integer g_bShuffleArmed;
extern Integer g_infoMark;
extern Integer g_bAnNiuFlag;
extern Integer g_bDebugLog;

// ---- the props link's per-hand flags
// Also named g_bPropExitAfterSheet.
extern Integer g_bPropExitPending;  // -1: close the plug-in once the waiting result is shown
// Also named g_scoreSheetState.
extern Integer g_resultPhase;  // 0 no result waiting, 1 a result waits, 2 shown
extern Integer g_bPropSettle;  // the props settlement replaces the score sheet
extern Integer g_bPropHidden;  // the prop pictures were put away this hand

// ---- server link
constexpr Long kRingSize = 34816;  // 128 frames
extern plat::Bounded<Byte, 0, 34815> g_recvBuf;
extern plat::Bounded<Byte, 0, 34815> g_sendBuf;
extern Long g_recvRead, g_recvWrite, g_sendRead, g_sendWrite;
// Held at the wire offsets 0..271 like every frame: the frame's byte n, counted from 1, is
// at offset n - 1.
extern WireFrame g_loginFrame;
extern std::string g_loginString;  // command-line field 2, copied into the login frame
extern plat::Bounded<Byte, 0, 1> g_token;
extern Integer g_bConnecting;
// Held as its four bytes: it only travels back to the server, and a top byte of 128 or
// more does not fit a signed 32-bit Long.
extern std::uint32_t g_reconnectId;
extern Integer g_bCanRecon;
extern Integer g_reconnectSecs;
extern Integer g_reconnectTries;
extern Long g_silenceTicks;
extern std::string g_chatText;
extern Integer g_bHold129;
extern Integer g_bHold386;
extern WireFrame g_heldFrame1;
extern WireFrame g_heldFrame2;

// ---- connection settings (command line) and the SOCKS5 handshake
extern std::string g_serverHost;  // dotted IPv4 text when a proxy is used
// Mended: held in 16 bits, valid ports above 32767 were refused; ports are held in 32 bits.
extern Long g_serverPort;
extern Integer g_proxyKind;  // kProxyDirect or kProxySocks5
constexpr Integer kProxyDirect = 0;
constexpr Integer kProxySocks5 = 5;
extern std::string g_proxyHost;
extern Long g_proxyPort;
extern std::string g_proxyUser;
extern std::string g_proxyPass;
extern Byte g_proxyStep;
extern Integer g_bViaProxy;
constexpr Long kProxyBufSize = 1024;
extern plat::Bounded<Byte, 0, 1023> g_proxyRecv;
extern Long g_proxyRecvPos;   // write position
extern Long g_proxyRecvRead;  // where the reply being judged starts
// -1: socket bytes go to the receive ring; 0: to g_proxyRecv while the handshake runs.
extern Integer g_bGameData;

// ---- scheduler tasks: a run flag and a tick counter each
extern bool g_bSendPending;
extern Integer g_sendTicks;
extern bool g_bDataArrived;
extern Integer g_recvTicks;
extern bool g_bLoginPending;
extern Integer g_loginTicks;
extern bool g_bBlink;
extern Integer g_blinkTicks;
extern bool g_bTurnCount;
extern Integer g_turnTicks;
extern bool g_bReadyCount;
extern Integer g_readyTicks;
extern bool g_bWatchLink;
extern Integer g_watchLinkTicks;
extern Integer g_bSpeakShow;
extern Integer g_speakTicks;

extern Integer g_speakIndex;
extern Integer g_bCanChat;
extern Integer g_chatFlash;

// ---- window and lobby
extern Single g_scaleX;
extern Single g_scaleY;
extern Long g_hHall;
// The main window's procedure before start-up put the hall's in front of it; the unload
// puts it back.
extern std::function<std::uint32_t(std::uint32_t, std::uint32_t, std::uint32_t)> g_prevWndProc;
extern std::string g_hallCaption;
extern std::string g_ownCaption;
extern Integer g_bOwnCaption;
extern Integer g_countDownLen;
extern Integer g_bHidden;
extern Integer g_bWebError;
extern std::string g_adUrl;
extern std::string g_adPanelUrl;
extern Integer g_infoX;
extern Integer g_infoY;
extern plat::Bounded<bool, 0, 8> g_anNiuDown;
extern plat::Bounded<bool, 0, 8> g_anNiuHover;
extern plat::Bounded<Integer, 0, 1> g_hotkeyAltC;
extern Byte g_whisperSeat;
extern std::string g_whisperPrefix;
extern std::string g_whisperBody;
extern Integer g_bChatFocus;  // the chat box has the keyboard focus
// The phrases of the phrase file, read once at start-up: list 0 the text phrases, list 1
// the voice phrases. The quick-phrase window shows them and received phrases are looked up
// in them.
extern plat::Bounded<std::vector<std::string>, 0, 1> g_quickPhrases;

// ---- random seat change
extern Integer g_bShuffleAllowed;
extern Integer g_bShuffle;
extern Integer g_bShuffleDone;
extern plat::Bounded<std::string, 0, 3> g_shuffleCaption;
extern Integer g_shuffleIndex;

// ---- watch-mode snapshot
extern Integer g_bSideReady;
extern Integer g_sideLayLimit;
extern Integer g_sideLayCount;
extern plat::Bounded<Integer, 0, 3> g_sideLayNum;
extern Integer g_sideTailNum;
// The picture the snapshot laid last into a river, -1 = none: it lies in its river
// already, so the player's turn advance never files it.
extern Integer g_sideLaidImage;

// Puts every variable above back to its value at program start.
void InitLinkState();

// The state part of leaving the table: every scheduler task flag and counter,
// g_bPlaying, g_bSpeakShow, g_bRoundEnd, g_bConnecting, g_dispatchMark, g_idleCount and
// g_bDeskInit to 0, g_bAnNiuFlag to -1. ResetTable calls it; the rest of leaving the
// table (windows, socket, player records, hand counter) is ResetTable's own work.
void ResetTableState();
