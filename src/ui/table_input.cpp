// The table's keys and the avatars.
#include "ui/table_input.h"

#include "chat/chat.h"
#include "chat/chat_windows.h"
#include "net/exit_dialogs.h"
#include "platform/form.h"
#include "platform/text.h"
#include "props/props_component.h"
#include "results/result_forms.h"
#include "results/result_windows.h"
#include "services/hall_window.h"
#include "services/helpers.h"
#include "services/text_numbers.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "ui/toolbar.h"
#include "ui/vos_set.h"

namespace {

// Where the card stands below the canvas's top, as a share of the canvas's height: the
// own card lower down, beside the own hand; higher on the small table, whose hand sits
// higher too.
constexpr double kOwnCardDrop = 0.42;
constexpr double kOwnCardDropSmall = 0.3;
constexpr double kOtherCardDrop = 0.11;

// The card beside relative seat i, in twips on the screen: the left player's at the
// canvas's left edge, the opposite player's a third across, the right player's two thirds.
void PlaceCard(Information& card, Integer i) {
  const MainFormT& f = MainForm();
  const double canvasLeft = f.Pic1.Left() + f.Left();
  const double canvasTop = f.Pic1.Top() + f.Top();
  if (i == 0) {
    const double drop = g_scaleX < 1.0f ? kOwnCardDropSmall : kOwnCardDrop;
    card.Move(canvasLeft, canvasTop + drop * f.Pic1.Height(), card.Width(), card.Height());
    return;
  }
  const Long across = IntDiv(RoundToLong((i - 1) * f.Pic1.Width()), 3);
  card.Move(canvasLeft + across, canvasTop + kOtherCardDrop * f.Pic1.Height(), card.Width(),
            card.Height());
}

// The values as text in the card's labels, which clip whatever does not fit.
void FillCard(Information& card, const PlayerDetail& d) {
  card.Inf(0).SetCaption(d.username);
  card.Inf(1).SetCaption(d.sex != 0 ? "男" : "女");
  card.Inf(2).SetCaption(d.location);
  card.Inf(3).SetCaption(NumberText(d.score));
  card.Inf(4).SetCaption(NumberText(d.credit));
  card.Inf(5).SetCaption(NumberText(d.loginCount));
  card.Inf(6).SetCaption(NumberText(d.dropCount));
  card.Inf(7).SetCaption(NumberText(d.winCount));
  card.Inf(8).SetCaption(NumberText(d.loseCount));
}

constexpr Integer kF1 = 112;
constexpr Integer kF6 = 117;
constexpr Integer kEsc = 27;
// What the prop bank is told when the exit dialog opens.
constexpr Integer kBankAside = 2;

enum class Card { Unload, Hide };
enum class ExitDialog { Untouched, Hide, Unload };

// Which of the boss key's steps a handler takes, in their order.
struct BossKeySteps {
  Card card;
  bool phrases;   // the quick phrases hidden
  bool settings;  // the sound settings hidden
  ExitDialog exit;
  bool results;     // the hand board, then the score sheet, hidden
  bool shortTurns;  // g_countDownLen 0: the time-out play takes the turns
  bool propsKey;    // F1 to the props component here
};

constexpr BossKeySteps kWindowSteps{Card::Unload, true,  false, ExitDialog::Untouched,
                                    false,        false, false};
constexpr BossKeySteps kTickerSteps{Card::Unload, true, true, ExitDialog::Unload, true, true, true};
constexpr BossKeySteps kChatSteps{Card::Hide, false, true, ExitDialog::Hide, true, true, false};
constexpr BossKeySteps kCanvasSteps{Card::Hide, false, true, ExitDialog::Hide, true, true, true};

// A window that was never made is not made to be hidden or unloaded.
template <typename F>
void Away(bool unload) {
  if (!plat::FormRegistry::Instance().IsLoaded<F>()) return;
  F& window = plat::TheForm<F>();
  if (unload) {
    plat::UnloadForm(window);
  } else {
    window.Hide();
  }
}

void PassToProps(Integer key) {
  if (PropsActive()) SkipOnFailure([&] { Prop_GameDll->SetKeyDown(key); });
}

void BossKey(const BossKeySteps& s) {
  g_bHidden = TRUE16;
  SkipOnFailure([&] { Away<Information>(s.card == Card::Unload); });
  SkipOnFailure(HideChatLog);
  if (s.phrases) SkipOnFailure(HideQuickPhrases);
  if (s.settings) SkipOnFailure([] { Away<VosSet>(false); });
  if (s.exit != ExitDialog::Untouched)
    SkipOnFailure([&] { Away<frmExit>(s.exit == ExitDialog::Unload); });
  if (s.results) {
    SkipOnFailure(HideHeroWindow);
    SkipOnFailure(HideScoreWindow);
  }
  // The whole part of a random number below 1, which is always 0.
  if (s.shortTurns) g_countDownLen = 0;
  if (s.propsKey) PassToProps(kF1);
  SkipOnFailure([] { MainForm().SetWindowState(1); });
  SkipOnFailure(MinimizeHall);
}

// The canvas and the small table's picture box: Esc ends the key's handling there.
bool CanvasKeys(Integer KeyCode, bool tellBank) {
  if (KeyCode == kEsc) {
    if (tellBank && PropsActive()) SkipOnFailure([] { Prop_GameDll->setbankstate(kBankAside); });
    SkipOnFailure(ToggleExitDialog);
    return false;
  }
  if (KeyCode == kF1) BossKey(kCanvasSteps);
  // The log is opened, never closed, by the pair.
  if (TakeAltThenC(KeyCode)) SkipOnFailure(ShowChatLog);
  return true;
}

}  // namespace

void Form_KeyDown(Integer& KeyCode, Integer) {
  if (KeyCode >= kF1 && KeyCode <= kF6 && (KeyCode == kF1 || g_bChatFocus == 0))
    PassToProps(KeyCode);
  if (KeyCode == kF1) BossKey(kWindowSteps);
}

void Pic1_KeyDown(Integer& KeyCode, Integer) {
  CanvasKeys(KeyCode, true);
}

void Pic2_KeyDown(Integer& KeyCode, Integer) {
  if (CanvasKeys(KeyCode, false)) SkipOnFailure(FocusChatBox);
}

void Chat_KeyDown(Integer& KeyCode, Integer) {
  if (KeyCode >= kF1 && KeyCode <= kF6) PassToProps(KeyCode);
  if (KeyCode == kF1) BossKey(kChatSteps);
}

void Sysmsg_KeyDown(Integer, Integer& KeyCode, Integer) {
  if (KeyCode == kF1) BossKey(kTickerSteps);
}

void Tou_Click(Integer Index) {
  if (g_bAtTable == 0 || Index < 1 || Index > 3 || Detail(Index).username.empty()) return;
  plat::TextBox& box = MainForm().Chat;
  // Another avatar while a whisper is typed: the addressee changes, the typed words stay.
  g_whisperBody = box.Text();
  g_whisperSeat = custom(Index).seat;
  if (!box.Text().empty() && box.Text().find(g_whisperPrefix) != std::string::npos)
    g_whisperBody = plat::CharSub(g_whisperBody, plat::CharCount(g_whisperPrefix));
  g_whisperPrefix = "你对" + Detail(Index).username + "说: ";
  box.SetText(g_whisperPrefix + g_whisperBody);
  box.SetSelStart(static_cast<int>(plat::CharCount(box.Text())));
  SkipOnFailure(FocusChatBox);
}

void Tou_MouseMove(Integer Index, Integer, Integer, Single, Single) {
  // The props component asks with a seat number of its own making: only 0..3 are seats.
  if (Index < 0 || Index > 3) return;
  // A card on show stays until the canvas or the boss key hides it.
  plat::FormRegistry& forms = plat::FormRegistry::Instance();
  if (forms.IsLoaded<Information>() && plat::TheForm<Information>().Visible()) return;
  const PlayerDetail& d = Detail(Index);
  if (d.username.empty()) return;
  Information& card = plat::TheForm<Information>();
  SkipOnFailure([&] { PlaceCard(card, Index); });
  FillCard(card, d);
  card.Show();
}

void HidePlayerCard() {
  // Only a card that exists is hidden: the pointer crossing the table must not make one.
  if (!plat::FormRegistry::Instance().IsLoaded<Information>()) return;
  Information& card = plat::TheForm<Information>();
  if (card.Visible()) card.Hide();
}
