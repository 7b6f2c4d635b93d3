// The win arm of the announced operation.
#include "apply/operation_arms.h"
#include "results/result_windows.h"
#include "services/codes.h"
#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "table/table_reset.h"

namespace {

constexpr double kStandingWidth = 48, kStandingHeight = 78;
// With an empty row the tile lies where the next meld tile would, this much lower.
constexpr double kMeldDrop = 29;
constexpr double kMeldOverlap = 2;

}  // namespace

void ApplyWinArm(Integer rel) {
  if (g_huSeat >= 0) return;
  g_huSeat = rel;
  MarkScoreWinner(g_huSeat);
  if (g_huSeat != 0) return;

  const double sx = g_scaleX;
  const double sy = g_scaleY;
  g_paiWidth(0) = RoundToInteger(kStandingWidth * sx);
  g_paiHeight(0) = RoundToInteger(kStandingHeight * sy);
  const double w0 = g_paiWidth(0);
  const double h0 = g_paiHeight(0);
  // A win on the own draw: the winning tile already stands in the own row.
  if (IsDiscardDue(0)) return;
  // Mended: a discard kept without a picture (one from an empty row) made the own win on
  // it end the program; nothing is moved or painted then.
  if (!IsTilePicture(g_curPaiImage)) return;

  MainFormT& f = MainForm();
  const HandInfo& own = custom(0);
  plat::Image& p = f.MJ_Image(g_curPaiImage);
  if (own.sum != 0) {
    const plat::Image& last = f.MJ_Image(own.mj(own.handStart + own.sum - 1).image);
    p.Move(last.Left() + w0, own.handY, w0, h0);
  } else {
    p.Move(own.handX + (w0 - kMeldOverlap * sx) * (own.meldEnd + 1), own.handY + kMeldDrop * sy, w0,
           h0);
  }
  // The discard is shown as the own seat lays it; it never enters the own record.
  ShowPaiPicture(g_curPaiImage,
                 static_cast<Integer>(9 * BitIndex(static_cast<Byte>((g_curPai / 16) & 15)) +
                                      (g_curPai & 15) - 1));
  p.ZOrder(0);
  // The caption strip stays above the tile.
  f.imgLocation.ZOrder(0);
  f.imgword1.ZOrder(0);
  f.imgword2.ZOrder(0);
  f.Location.ZOrder(0);
}
