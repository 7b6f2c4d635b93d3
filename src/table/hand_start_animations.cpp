// The wall-building and dice animations of a hand's start.
#include "table/hand_start_animations.h"

#include <cstdint>
#include <string>

#include "platform/failure.h"
#include "platform/platform.h"
#include "services/hall_window.h"
#include "services/helpers.h"
#include "services/pictures.h"
#include "services/sound.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"

namespace {

constexpr Integer kSides = 4;
constexpr Integer kSideSlots = 36;
constexpr Integer kTilePictures = 146;
constexpr Integer kLyingBack = 8;  // of view 0; each view's is 36 further on
constexpr int kWallFrames = 11;
constexpr Single kWallFrameWait = 0.01f;
constexpr Integer kSpareUpper = 144;
constexpr Integer kSpareLower = 145;
constexpr Integer kOppositeWallEnd = 107;
constexpr Integer kOppositeBackSlot = 72;
constexpr double kSpareRise = 16;  // design pixels between the spare pair's two tiles

constexpr int kFirstRollingPicture = 6;  // SZ_Image 6..15 roll, 0..5 are the faces 1..6
constexpr int kRollingPictures = 10;
constexpr int kLeastRollFrames = 21;
constexpr int kExtraRollFrames = 5;  // a roll shows 21 to 25 frames
constexpr Single kRollFrameWait = 0.002f;
constexpr Single kDicePause = 0.6f;
constexpr double kDieLeft[2] = {400, 560};
constexpr double kDieTop = 344;
constexpr double kDieSize = 40;  // design pixels, a little more than a wall tile

// A table reset ran inside one of the waits (the hall's leave order, the exit dialog).
bool HandWasLeft() {
  return g_bPlaying == 0;
}

// Step 0 loads each side's back into three slots; every later frame copies those pictures
// three slots at a time, the even slot of three neighbouring stacks and then their odd
// slots. False when the hand was left during a frame's wait.
bool BuildWalls() {
  MainFormT& f = MainForm();
  for (Integer s = 0; s < kSides; ++s) {
    const auto back = static_cast<Integer>(kLyingBack + kSideSlots * s);
    for (Integer d : {4, 2, 0})
      ShowPaiPicture(static_cast<Integer>(kSideSlots * s + d), back);
  }
  plat::Bounded2<Integer, 0, 3, 0, 2> c;
  for (Integer s = 0; s < kSides; ++s) {
    for (Integer d = 0; d <= 2; ++d)
      c(s, d) = static_cast<Integer>(kSideSlots * s + 2 * d);
  }
  for (int frame = 1; frame <= kWallFrames; ++frame) {
    const Integer step = frame % 2 == 1 ? 1 : 5;
    for (Integer s = 0; s < kSides; ++s) {
      for (Integer d = 2; d >= 0; --d) {
        c(s, d) = static_cast<Integer>(c(s, d) + step);
        plat::Image& tile = f.MJ_Image(c(s, d));
        tile.SetPicture(f.MJ_Image(kSideSlots * s + 2 * d).GetPicture());
        tile.SetVisible(true);
      }
    }
    DoEventsWait(kWallFrameWait);
    // Mended: a table reset inside this wait used to be followed by the rest of the hand's
    // start, which ended the program with "有玩家退出，游戏结束！"; now nothing more runs.
    if (HandWasLeft()) return false;
  }
  return true;
}

// Just beyond the opposite wall's last stack, in its tile size and back, behind the walls.
void PlaceSparePair() {
  MainFormT& f = MainForm();
  plat::Image& lower = f.MJ_Image(kSpareLower);
  plat::Image& upper = f.MJ_Image(kSpareUpper);
  const plat::Image& wallEnd = f.MJ_Image(kOppositeWallEnd);
  for (plat::Image* tile : {&lower, &upper}) {
    tile->SetWidth(g_paiWidth(2));
    tile->SetHeight(g_paiHeight(2));
  }
  lower.SetTop(wallEnd.Top());
  lower.SetLeft(wallEnd.Left() + g_paiWidth(2));
  upper.SetLeft(lower.Left());
  upper.SetTop(lower.Top() - kSpareRise * double{g_scaleY});
  const plat::Picture back = f.MJ_Image(kOppositeBackSlot).GetPicture();
  for (plat::Image* tile : {&lower, &upper}) {
    tile->SetPicture(back);
    tile->SetVisible(true);
  }
  upper.ZOrder(1);
  lower.ZOrder(1);
}

void TellHallTheWallIsBuilt() {
  // Mended: an empty caption was looked up as any untitled window, which could be told
  // that a hand runs; it now finds nothing and posts nothing.
  if (g_hallCaption.empty()) {
    g_hHall = 0;
    return;
  }
  if (FindHallWindow()) PostToHall(HALL_WALL_BUILT);
}

void ClearHandRecords() {
  for (int n = 0; n <= 15; ++n) {
    g_anGangImage(n) = 0;
    g_anGangPai(n) = 0;
    g_anGangSeat(n) = 0;
  }
  g_anGangNum = 0;
  g_meldNum.Fill(0);
  g_mingGangNum = 0;
  g_meldSplit = 0;
  g_settleCount = 0;
  g_revealKou.Fill(0);
  g_revealKouSlot.Fill(0);
  g_revealKouNum = 0;
}

void ShowDice() {
  MainFormT& f = MainForm();
  for (int i = 0; i <= 1; ++i) {
    plat::Image& die = f.Sai_Image(i);
    die.Move(kDieLeft[i] * g_scaleX, kDieTop * g_scaleY, kDieSize * g_scaleX, kDieSize * g_scaleY);
    die.SetVisible(true);
  }
}

void HideDice() {
  MainFormT& f = MainForm();
  f.Sai_Image(0).SetVisible(false);
  f.Sai_Image(1).SetVisible(false);
}

// Mended: a value above 6 showed a rolling frame or no picture at all and could make the
// wall side negative, which ended the program; like 0 it is shown and counted as 1.
void TakeAsFace(Integer& value) {
  if (value < 1 || value > 6) value = 1;
}

// One roll of 21 to 25 frames, the last showing the faces. False when the hand was left
// during a frame's wait.
bool Roll(Integer first, Integer second) {
  MainFormT& f = MainForm();
  plat::Platform& p = plat::Plat();
  const int last = static_cast<int>(p.Random() * kExtraRollFrames) + kLeastRollFrames - 1;
  for (int j = 0; j <= last; ++j) {
    for (int i = 0; i <= 1; ++i) {
      const int rolling = static_cast<int>(p.Random() * kRollingPictures) + kFirstRollingPicture;
      f.Sai_Image(i).SetPicture(f.SZ_Image(rolling).GetPicture());
    }
    if (j == last) {
      f.Sai_Image(0).SetPicture(f.SZ_Image(first - 1).GetPicture());
      f.Sai_Image(1).SetPicture(f.SZ_Image(second - 1).GetPicture());
    }
    DoEventsWait(kRollFrameWait);
    if (HandWasLeft()) return false;
  }
  return true;
}

void PlayDiceSound() {
  if (g_bSound == TRUE16) PlayWave(g_wavePath(5), false);
}

}  // namespace

void PlayWallAnimation() {
  try {
    if (g_bSound == TRUE16) PlayWave(g_wavePath(4), false);
    if (!BuildWalls()) return;
    PlaceSparePair();
    for (Integer i = 0; i < kTilePictures; ++i)
      MainForm().MJ_Image(i).SetEnabled(true);
    TellHallTheWallIsBuilt();
    ClearHandRecords();
  } catch (const plat::RuntimeFailure& failure) {
    RestoreHallAndFail(std::string("PlayWallAnimation: ") + failure.what());
  }
}

void PlayDiceAnimation(Integer seat, plat::Bounded<Integer, 0, 3>& dice) {
  PlayDiceSound();
  TakeAsFace(dice(0));
  TakeAsFace(dice(1));
  ShowDice();
  plat::Platform& p = plat::Plat();
  p.SeedRandom(static_cast<std::uint32_t>(p.Now()));
  if (!Roll(dice(0), dice(1))) {
    HideDice();
    return;
  }
  WaitSeconds(kDicePause);
  HideDice();
  if (seat >= 4) return;

  WaitSeconds(kDicePause);
  PlayDiceSound();
  ShowDice();
  TakeAsFace(dice(2));
  TakeAsFace(dice(3));
  if (!Roll(dice(2), dice(3))) {
    HideDice();
    return;
  }
  WaitSeconds(kDicePause);
  HideDice();
}
