// The blink, the two countdowns, the link watchdog and the bubble hide.
#include "main_loop/countdowns.h"

#include <string>

#include "ai/auto_play.h"
#include "net/hall_link.h"
#include "net/reconnect.h"
#include "net/send_frame.h"
#include "platform/platform.h"
#include "play/kou_senders.h"
#include "props/props_component.h"
#include "services/helpers.h"
#include "services/pictures.h"
#include "services/sound.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "table/seat_change.h"
#include "table/table_canvas.h"
#include "table/table_reset.h"
#include "ui/table_input.h"

namespace {

constexpr plat::Colour kRed = 0xFF;
constexpr plat::Colour kGreen = 0xFF00;
constexpr Integer kWarnFrom = 5;  // seconds left from which the digits turn red
constexpr int kWarningWave = 6;   // tishi.wav
constexpr Long kFullVolume = 3000;
constexpr Integer kBossKey = 112;      // F1
constexpr int kChatButtonIdleGif = 2;  // the chat button's picture when it does not flash

// One second down: the digits in red from 5 on, green above.
void ShowCount() {
  MainFormT& f = MainForm();
  f.Number.SetCaption(std::to_string(g_countDown));
  f.Number.SetForeColor(g_countDown <= kWarnFrom ? kRed : kGreen);
}

void HideCountdown() {
  MainFormT& f = MainForm();
  f.Number.SetVisible(false);
  f.Time_Img.SetVisible(false);
}

// The ready prompt ran out with no hand being dealt: the table reset once, then the ready.
void SendAutomaticReady() {
  MainFormT& f = MainForm();
  if (g_bDeskInit == 0) {
    LoadGifResource(GifId(g_anNiuGif(kNextHandArmedGif)), "GIF", f.AnNiu(kNextHandButton));
    g_anNiuDown(kNextHandButton) = true;
    ResetForGame();
  }
  InstrRecord ready;
  ready.cmd = CMD_READY;
  ready.seat = custom(0).seat;
  ready.value(3) = 1;
  SendInstruction(ready);
  if (g_bShuffle != 0 && g_bShuffleAllowed != 0) StartSeatChangeDisplay();
  g_bReadyCount = false;
}

}  // namespace

void BlinkTask() {
  MainFormT& f = MainForm();
  if (g_blinkCount > 0) {
    --g_blinkCount;
    if (g_prevPaiImage >= 0 && g_prevPaiImage != g_curPaiImage)
      f.MJ_Image(g_prevPaiImage).SetVisible(true);
    if (g_curPaiImage >= 0) {
      plat::Image& tile = f.MJ_Image(g_curPaiImage);
      tile.SetVisible(!tile.Visible());
    }
    g_prevPaiImage = g_curPaiImage;
  } else if (g_curPaiImage >= 0) {
    f.MJ_Image(g_curPaiImage).SetVisible(true);
  }

  int picture = kChatButtonIdleGif;
  if (g_chatFlash > 0) {
    --g_chatFlash;
    picture = g_chatFlash % 2 == 0 ? 3 : kChatButtonIdleGif;
  }
  LoadGifResource(GifId(g_anNiuGif(picture)), "GIF", f.AnNiu(1));
  g_blinkTicks = 0;
}

bool BlinkHasWork() {
  if (g_blinkCount > 0 || g_chatFlash > 0) return true;
  MainFormT& f = MainForm();
  // A tile the task could not reach fails in the task, as it always did.
  if (g_curPaiImage >= 0 &&
      (!f.MJ_Image.Exists(g_curPaiImage) || !f.MJ_Image(g_curPaiImage).Visible()))
    return true;
  const plat::Picture idle =
      plat::Plat().ResourcePicture(static_cast<int>(GifId(g_anNiuGif(kChatButtonIdleGif))), "GIF");
  return idle && f.AnNiu(1).GetPicture() != idle;
}

bool LinkWatchdogHasWork() {
  return MainForm().Winsock1.State() != plat::kSockConnected;
}

bool BubblesShown() {
  MainFormT& f = MainForm();
  for (int i = 0; i <= 2; ++i) {
    if (f.Speak(i).Visible() || f.tsSpeak(i).Visible()) return true;
  }
  return f.Words.Visible();
}

void TurnCountdownTask() {
  MainFormT& f = MainForm();
  if (g_countDown > 0) {
    --g_countDown;
    ShowCount();
    if (g_countDown <= kWarnFrom && g_bSound == TRUE16) {
      PlayWave(g_wavePath(kWarningWave), false);
      SetWaveVolume(kFullVolume);
    }
  } else if (g_bTimeOutAct == 0) {
    f.Number.SetVisible(false);
    g_countDown = g_countDownLen;
    g_bTurnCount = false;
  } else if (g_actState < 2) {
    g_actState = 3;
    if (g_bHidden == 0) {
      ++g_idleCount;
      if (g_idleLimit > 0 && g_idleCount >= g_idleLimit) {
        if (PropsActive()) Prop_GameDll->SetKeyDown(kBossKey);
        Integer key = kBossKey;
        Pic1_KeyDown(key, 0);
      }
    }
    HideCountdown();
    g_countDown = g_countDownLen;
    g_bTurnCount = false;
    if (g_bHosted != 0) {
      AutoPlay();
    } else {
      AutoPlayTimeout();
    }
  }
  g_turnTicks = 0;
}

void ReadyCountdownTask() {
  if (g_countDown > 0) {
    --g_countDown;
    ShowCount();
  } else {
    HideCountdown();
    if (g_handPhase != 0) {
      SendAutomaticReady();
    } else if (g_bKouPending != 0) {
      // Between the deal and the first draw this is the set-aside choice: it is declined
      // for the player, and the task stays armed until the draw switches it off.
      Send_NoKou();
      HideActionButtons();
      g_bKouPending = 0;
    }
  }
  g_readyTicks = 0;
}

void LinkWatchdogTask() {
  if (MainForm().Winsock1.State() != plat::kSockConnected) {
    if (PropsActive()) Prop_GameDll->rec_state(kRecStateLink, false);
    if (!FindHallWindow()) plat::Plat().EndProgram("link watchdog: the hall window is gone");
    if (g_bConnecting != 0 && g_bCanRecon == 0) {
      // Mended: a server that closed the link after the login frame and before its answer
      // left the client waiting for ever, with no word to the hall. It is now a refused
      // connection: the login task tells the hall again, which can order a new one.
      g_bConnecting = 0;
      g_bWatchLink = false;
      g_bLoginPending = true;
      g_loginTicks = 0;
    } else if (g_bCanRecon != 0) {
      g_bAtTable = 0;
      g_bWatchLink = false;
      g_watchLinkTicks = 0;
      // Its load starts the attempts; it stays hidden, the ticker shows the progress.
      plat::TheForm<frmReconnect>();
    }
  }
  g_watchLinkTicks = 0;
}

// Mended: only the last bubble's seat was hidden, so a bubble of another seat that the later
// one left up (a flower's under a kong's) stayed for the rest of the hand. Every bubble goes:
// each one shown restarted the hold, so all of them have stood their two seconds.
void BubbleHideTask() {
  MainFormT& f = MainForm();
  for (int i = 0; i <= 2; ++i) {
    f.Speak(i).SetVisible(false);
    f.tsSpeak(i).SetVisible(false);
  }
  f.Words.SetVisible(false);
  g_speakTicks = 0;
}
