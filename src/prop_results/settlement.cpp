// The settlement of a drawn hand while the props component is active: the score sheet's
// windows filled with the component's lines and prizes instead of the server's rows.
#include <string>
#include <vector>

#include "prop_results/prop_results.h"
#include "props/props_component.h"
#include "results/hand_records.h"
#include "results/ready_countdown.h"
#include "results/result_forms.h"
#include "services/helpers.h"
#include "services/text_numbers.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/props_state.h"
#include "state/table_state.h"

namespace {

// The seat's lines as they come: no colour is read from them.
void SettleSeat(Integer i) {
  // Each seat's list gets the drawn-hand heading first; its final score starts at 0, so a seat
  // without component lines settles at 0 coins.
  MainFormT& f = MainForm();
  Score& score = plat::TheForm<Score>();
  Hero& hero = plat::TheForm<Hero>();
  plat::ListBox& list = score.State(i);
  list.AddItem("      黄  庄");
  g_finalScore(i) = 0;
  // The prize is booked only for a seat with lines. It is added to the final score, the coins and
  // the running seat score, and then zeroed together with the text, so a second settlement cannot
  // book it twice.
  if (!g_propScoreText(i).empty()) {
    // g_propLines is shared and overwritten seat by seat, so it holds only the last settled seat's
    // lines.
    g_propLines = SplitAtBars(g_propScoreText(i));
    list.AddItem("");
    for (const std::string& line : g_propLines)
      list.AddItem(line);
    list.AddItem("");
    g_finalScore(i) += g_propPrize(i);
    Detail(i).ucoin += g_propPrize(i);
    g_seatScore(i) += g_propPrize(i);
    g_propPrize(i) = 0;
    g_propScoreText(i) = "";
    g_baoInfo = {};
  }
  // These captions are set for every seat, including one with no prize.
  f.Cash(i).SetCaption(NumberText(Detail(i).ucoin) + "金币");
  score.State(i + 4).AddItem("最终分：" + NumberText(g_finalScore(i)) + "金币");
  hero.Grade(i).AddItem(PadLeft(NumberText(g_finalScore(i)), 9) + "金币");
  hero.sumScore(i).SetCaption(NumberText(g_seatScore(i)) + "金币");
}

void CentreOverCanvas(Score& score) {
  const MainFormT& f = MainForm();
  // The score form is placed in screen terms by adding the main form's origin. For example, canvas
  // width 1024, sheet 400, canvas left 0, form left 100 gives x = 312 + 0 + 100 = 412.
  score.Move((f.Pic1.Width() - score.Width()) / 2 + f.Pic1.Left() + f.Left(),
             (f.Pic1.Height() - score.Height()) / 2 + f.Pic1.Top() + f.Top(), score.Width(),
             score.Height());
  score.Show();
}

}  // namespace

void ShowPropSettlement() {
  MainFormT& f = MainForm();
  // Playing is cleared before any seat is settled.
  g_bPlaying = 0;
  plat::TheForm<Hero>().Num.AddItem(PadLeft(NumberText(g_juNum), 12));
  for (Integer i = 0; i <= 3; ++i)
    SettleSeat(i);
  if (g_bHidden == 0) CentreOverCanvas(plat::TheForm<Score>());
  // The hand is saved only after every seat's lines and scores are in.
  SaveJuInfo(g_juNum);
  // A pending exit closes the component and sets phase 0; otherwise the result stays in phase 2.
  if (g_bPropExitPending == TRUE16) {
    if (PropsActive()) ExitGameDll(0);
    g_resultPhase = 0;
  } else {
    g_resultPhase = 2;
  }
  f.Sysmsg(0).Clear();
  f.Sysmsg(0).AddItem("请点击【继续】按钮继续游戏！");
  g_anNiuDown(kNextHandButton) = false;
  g_bDeskInit = 0;
  f.Sysmsg(1).Clear();
  f.Sysmsg(1).AddItem("游戏将在15秒内开始");
  // Watchers get the prompts but no ready countdown.
  if (g_bWatch != 0) return;
  StartReadyCountdown(kReadySeconds);
}
