// The wind draw at seating and the compass of the own seat.
#include "table/table_layout.h"

#include "platform/platform.h"
#include "services/codes.h"
#include "services/helpers.h"
#include "services/pictures.h"
#include "services/sound.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"

namespace {

constexpr Integer kDrawTiles = 4;
constexpr Integer kStandingBack = 7;
constexpr Integer kNorthFace = 147;  // the own view's honour faces run east 144 .. north 147
constexpr Single kDrawPause = 0.5f;
constexpr double kCompassSmallLeft = 9;  // pixels, unscaled

}  // namespace

void ShowWindDraw(Integer windIndex) {
  MainFormT& f = MainForm();
  if (g_bSound == TRUE16) PlayWave(g_wavePath(3), false);

  const Integer w = g_paiWidth(0);
  const Integer h = g_paiHeight(0);
  // Mended: the row was centred with the canvas's size in twips, some 7,500 pixels off the
  // canvas; it is centred with the size in pixels.
  const double canvasW = f.Pic1.Width() / plat::kTwipsPerPixel;
  const double canvasH = f.Pic1.Height() / plat::kTwipsPerPixel;
  const Single x0 = static_cast<Single>(canvasW / 2 - 2.0 * w);
  const Integer y0 = RoundToInteger(canvasH / 2 - h);
  for (Integer i = 0; i < kDrawTiles; ++i) {
    plat::Image& tile = f.MJ_Image(i);
    tile.SetHeight(h);
    tile.SetWidth(w);
    tile.SetLeft(x0 + static_cast<double>(i) * w);
    tile.SetTop(y0);
    ShowPaiPicture(i, kStandingBack);
    tile.SetVisible(true);
  }
  WaitSeconds(kDrawPause);

  plat::Platform& p = plat::Plat();
  p.SeedRandom(static_cast<std::uint32_t>(p.Now()));
  const auto k = static_cast<Integer>(p.Random() * kDrawTiles);
  ShowPaiPicture(k, static_cast<Integer>(kNorthFace - windIndex));
  WaitSeconds(kDrawPause);

  for (Integer i = 0; i < kDrawTiles; ++i)
    f.MJ_Image(i).SetVisible(false);
}

// Every step may fail on its own without keeping the others from running: the compass is
// a decoration and must never end the program.
void ShowZhiNan() {
  MainFormT& f = MainForm();
  SkipOnFailure([] {
    if (custom(0).seat == 0) custom(0).seat = 1;
  });
  SkipOnFailure([&f] {
    if (g_scaleX != 1.0f) f.ZhiNan.SetLeft(kCompassSmallLeft);
  });
  SkipOnFailure(
      [&f] { LoadGifResource(GifId(g_zhiNanGif(BitIndex(custom(0).seat))), "GIF", f.ZhiNan); });
  SkipOnFailure([&f] { f.ZhiNan.SetVisible(true); });
}
