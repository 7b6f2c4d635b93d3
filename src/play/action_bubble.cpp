// The action bubble.
#include "play/action_bubble.h"

#include <algorithm>

#include "services/picture_catalog.h"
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
  // Mended: only the word was kept inside the canvas, so beside the right seat the word and
  // the bubble lay on the felt's rail up to the window's edge; both now keep inside the
  // rail, on either side of the table.
  const svc::WindowPictureSpec* felt =
      svc::FindWindowPicture(g_scaleX == 1.0f ? "table" : "table_small");
  const double width = std::min<double>(f.Pic1.Width() / plat::kTwipsPerPixel, felt->width);
  const double rail = svc::FeltRailPx(felt->width);
  const double left = std::min(bubble.Left(), f.Words.Left());
  const double right = std::max(bubble.Left() + bubble.Width(), f.Words.Left() + f.Words.Width());
  double shift = 0;
  if (right > width - rail)
    shift = width - rail - right;
  else if (left < rail)
    shift = rail - left;
  if (shift == 0) return;
  bubble.SetLeft(bubble.Left() + shift);
  f.Words.SetLeft(f.Words.Left() + shift);
}
