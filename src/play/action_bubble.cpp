// The action bubble.
#include "play/action_bubble.h"

#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"

void ShowSpeak(Integer seat, const std::string& gifId) {
  MainFormT& f = MainForm();
  const double sx = g_scaleX;
  const double sy = g_scaleY;
  const Integer index = static_cast<Integer>(seat - 1);
  if (seat >= 1 && seat <= 3) {
    plat::Image& bubble = f.tsSpeak(index);
    switch (seat) {
      case 1:
        bubble.SetTop(280 * sy);
        bubble.SetLeft(8 * sx);
        break;
      case 2: {
        // Below the opposite avatar wherever it stands; both offsets scale with the
        // vertical factor, which always equals the horizontal one.
        const plat::Image& avatar = f.Tou(2);
        bubble.SetTop(avatar.Top() + 0.8 * avatar.Height() + 65 * sy);
        bubble.SetLeft(avatar.Left() + 0.8 * avatar.Width() - 60 * sy);
        break;
      }
      default:
        bubble.SetTop(280 * sy);
        bubble.SetLeft(936 * sx);
        break;
    }
    // A picture that does not load leaves the bubble's old one; it is shown anyway.
    LoadGifResource(GifId(gifId), "GIF", bubble);
  }
  f.Speak(index).SetVisible(false);
  f.tsSpeak(index).ZOrder(0);
  f.tsSpeak(index).SetVisible(true);
  g_bSpeakShow = TRUE16;
  g_speakTicks = 0;
  g_speakIndex = index;
  for (Integer i = 1; i <= 3; ++i) {
    if (i == seat) continue;
    f.Speak(i - 1).SetVisible(false);
    f.tsSpeak(i - 1).SetVisible(false);
    f.Words.SetVisible(false);
  }
}

void KeepClaimWordInCanvas(plat::Image& bubble) {
  MainFormT& f = MainForm();
  // Mended: beside the right seat the wider words ran past the canvas's right edge and were
  // cut.
  const double canvasWidth = f.Pic1.Width() / plat::kTwipsPerPixel;
  const double past = f.Words.Left() + f.Words.Width() - canvasWidth;
  if (past <= 0) return;
  bubble.SetLeft(bubble.Left() - past);
  f.Words.SetLeft(f.Words.Left() - past);
}
