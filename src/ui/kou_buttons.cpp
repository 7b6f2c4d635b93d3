// The set-aside (kou) offer's buttons.
#include "ui/kou_buttons.h"

#include <string>

#include "play/claim_limits.h"
#include "play/kou_senders.h"
#include "services/helpers.h"
#include "services/pictures.h"
#include "services/sound.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "ui/answer_steps.h"

namespace {

void PlayOwnVoice(const std::string& ending) {
  // No voice plays with sound off. None plays either when VoiceFile gives an empty name for seat
  // 0's detail and this ending.
  if (g_bSound == 0) return;
  const std::string file = VoiceFile(Detail(0), ending);
  if (!file.empty()) PlayWave(file, false);
}

}  // namespace

void imgKoupai_Click(Integer Index) {
  DisableHand();
  // Away from the table the tiles stay disabled until the next draw enables them.
  if (g_bAtTable == 0) return;
  // Button 0 clears the pending offer and steps g_kouRule up by one before the voice and the send.
  if (Index == 0) {
    g_bKouPending = 0;
    g_kouRule = ToInteger(g_kouRule + 1);
    PlayOwnVoice("b1.wav");
    Send_KouPai();
  } else {
    // Declining sends first. It then clears the offer, hides the action buttons and stops the turn
    // countdown at zero with its clock hidden.
    Send_NoKou();
    g_bKouPending = 0;
    HideActionButtons();
    StopTurnCountdown(CountdownSeconds::Zero, CountdownTicks::Kept, CountdownClock::Hidden);
  }
  EnableHand();
}

void ImgWind_Click(Integer Index) {
  DisableHand();
  if (g_bAtTable == 0) return;
  if (Index == 0) {
    MainFormT& f = MainForm();
    PlayOwnVoice("b2.wav");
    g_bKouPending = 0;
    f.ImgWind(0).SetVisible(false);
    f.imgKoupai(0).SetVisible(false);
    f.imgKoupai(1).SetVisible(false);
    g_kouRule = ToInteger(g_kouRule + 1);
    g_kouActNum(0) = ToInteger(g_kouActNum(0) + 1);
    Send_Wind();
  }
  EnableHand();
}

void imgKoupai_MouseMove(Integer Index, Integer, Integer, Single, Single) {
  MainFormT& f = MainForm();
  // Button 0 takes g_koupaiGif entry 1 and button 1 takes entry 3. The flag is set even after a
  // failed load, so the load is not retried on that visit.
  if (f.koupaiHover(Index) != 0) return;
  SkipOnFailure(
      [&] { LoadGifResource(GifId(g_koupaiGif(Index == 0 ? 1 : 3)), "GIF", f.imgKoupai(Index)); });
  f.koupaiHover(Index) = TRUE16;
}

void ImgWind_MouseMove(Integer, Integer, Integer, Single, Single) {
  MainFormT& f = MainForm();
  // windNormal at TRUE16 marks the normal picture; the hover picture is g_windGif entry 1.
  if (f.windNormal != TRUE16) return;
  SkipOnFailure([&] { LoadGifResource(GifId(g_windGif(1)), "GIF", f.ImgWind(0)); });
  f.windNormal = 0;
}
