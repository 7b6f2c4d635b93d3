// The arm of the player details (instruction 20): the props switch, the watching mode's
// collection, the placing and showing of a player at a relative seat, the table-full and
// next-hand resets, the wealth multiple, and the wind draw with the voices once the four
// records after the names are in.
#include <cstdint>
#include <string>

#include "dispatch/arms.h"
#include "dispatch/instructions.h"
#include "net/frame_reads.h"
#include "net/hall_link.h"
#include "net/player_detail.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "props/props_component.h"
#include "results/result_windows.h"
#include "services/codes.h"
#include "services/helpers.h"
#include "services/pictures.h"
#include "services/text_numbers.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/props_state.h"
#include "state/table_state.h"
#include "table/form_layout.h"
#include "table/seat_change.h"
#include "table/table_canvas.h"
#include "table/table_layout.h"
#include "table/table_reset.h"

namespace {

constexpr int kPlayerKeyFirst = 168;  // 168..183, one character per byte
constexpr int kPlayerKeyLast = 183;
constexpr int kReadyOffset = 208;         // 1 = the ready mark is shown
constexpr int kWealthOffset = 234;        // 234..237, signed 32-bit
constexpr int kPropsRefusedOffset = 255;  // 0 = the props plug-in may run

constexpr Integer kWindDrawRecords = 4;
constexpr Integer kWindDrawDone = 5;  // no further record counts until the names arm it
constexpr Integer kTableFull = 3;
constexpr int kRecordButton = 5;
constexpr int kRankingButton = 6;

constexpr Integer kNotPlaced = -1;

bool HasPlugin() {
  return static_cast<bool>(Prop_GameDll);
}

// The watcher's four records are collected, then seated all at once. False when
// this record ends the arm: one of the first three, or one that finds every slot taken.
bool CollectWatchedRecord() {
  for (int k = 0; k <= 3; ++k) {
    if (g_collectBuf(k, kCmdOffset) != 0) continue;
    for (int i = 0; i < kFrameSize; ++i)
      g_collectBuf(k, i) = Msg(i);
    if (k < 3) return false;
    SeatWatchedPlayers();
    return true;
  }
  // Mended: a fifth record ran past the four slots and ended the program; it is ignored.
  return false;
}

void EndSeatChangeDisplay() {
  MainFormT& form = MainForm();
  if (form.TimerShuffle.Enabled() || form.LblShuffle.Visible() || g_bShuffle != 0) {
    form.TimerShuffle.SetEnabled(false);
    EndSeatChange();
  } else {
    form.WebBrowser2.SetVisible(false);
  }
}

// The first of seats 1..3 whose name label is empty; seat 1 while no other player is
// counted.
Integer FreeSeat() {
  if (g_dispatchMark <= 0) return 1;
  for (Integer k = 1; k <= 3; ++k)
    if (MainForm().Nid(k).Caption().empty()) return k;
  return kNotPlaced;
}

// Mended: a newcomer with no free seat, a nibble that is no seat, or a seat bit that
// resolves to the own seat landed at relative seat 0 and overwrote the own player's name
// and record; such a record is not placed.
Integer RelativeSeatOf(Byte nibble) {
  switch (nibble) {
    case kOwnRecordNibble:
      return 0;
    case kNewcomerNibble:
      return FreeSeat();
    case 1:
    case 2:
    case 4:
    case 8: {
      const Integer rel = RelativeSeat(nibble);
      return rel == 0 ? kNotPlaced : rel;
    }
    default:
      return kNotPlaced;
  }
}

// The hall steps back when the third other player arrives before any hand of this link.
void BringWindowUp() {
  MainFormT& form = MainForm();
  form.SetWindowState(0);
  MinimizeHall();
  form.Activate();
}

void CountNewcomer() {
  g_dispatchMark = ToInteger(g_dispatchMark + 1);
  if (g_dispatchMark == kTableFull && g_dispatchState == 0) BringWindowUp();
}

// SetUserinfo's False closes the plug-in; the arm goes on.
void HandToPlugin(Integer rel, Integer seatBit) {
  PlayerDetail& d = Detail(rel);
  const bool hasCredit = d.credit != 0;
  if (!Prop_GameDll->SetUserinfo(d.username, custom(rel).name, seatBit, rel, hasCredit, d.sex,
                                 d.nameTag, d.face)) {
    ExitGameDll(0);
    Prop_GameDllState = -1;
  }
  MainForm().Tou(rel).SetVisible(false);
  MainForm().Tou(rel).SetEnabled(false);
}

void ShowWealth(Long minimum) {
  MainFormT& form = MainForm();
  form.lbwealth.SetCaption(std::to_string(minimum));
  form.lbwealth.SetVisible(true);
  form.Imgwealth.SetVisible(true);
}

void HideWealth() {
  MainForm().lbwealth.SetVisible(false);
  MainForm().Imgwealth.SetVisible(false);
}

// The frame with the own seat bit brings no record of its own.
void OwnSeatFrame() {
  if (HasPlugin() && Detail(0).ucoin > 0) HandToPlugin(0, custom(0).seat);
  // Mended: a multiple with its top byte at 128 or more overflowed; it is the signed
  // 32-bit number it is.
  isWealthMutiple = SignedLE32(Msg, kWealthOffset);
  if (isWealthMutiple == 0) {
    HideWealth();
    return;
  }
  g_wealth(0) = isWealthMutiple;
  ShowWealth(MinWealth());
}

// Mended: an avatar code other than a letter and a number 1..99 ended the program or
// reached outside the avatars; it shows avatar 0.
Integer AvatarIndex(const std::string& face) {
  const std::u32string code = plat::Utf8ToCodePoints(face);
  if (code.size() != 2 && code.size() != 3) return 0;
  const long number = DigitsValue(plat::CodePointsToUtf8(code.substr(1)), 2).value_or(0);
  if (number == 0) return 0;
  Integer n = static_cast<Integer>(number - 1);
  if (n >= 10) n = 0;
  if (code[0] == U'w') n = static_cast<Integer>(n + 10);
  return n;
}

void ShowSeatLabels(Integer rel) {
  MainFormT& form = MainForm();
  const PlayerDetail& d = Detail(rel);
  const Integer n = AvatarIndex(d.face);
  const long avatar = GifId(g_touGif(n));
  ShowDetailOnResultWindows(rel, n, avatar, d.username);
  LoadGifResource(avatar, "GIF", form.Tou(rel));
  form.Nid(rel).SetCaption("[" + d.nameTag + "] " + d.username);
  form.Cash(rel).SetCaption(NumberText(d.ucoin) + "金币");
  form.Level(rel).SetCaption(d.extraText);
  g_juPlayer(rel).picIndex = std::to_string(n);
  g_juPlayer(rel).name = d.username;
}

void SeatWealth(Integer rel) {
  MainFormT& form = MainForm();
  isWealthMutiple = SignedLE32(Msg, kWealthOffset);
  if (isWealthMutiple == 0) {
    HideWealth();
    return;
  }
  for (int i = 0; i <= 2; ++i)
    form.lbfont(i).SetVisible(true);
  form.lbfont(0).SetVisible(false);
  g_wealth(rel) = isWealthMutiple;
  const Long shown = MinWealth();
  form.lbwealth.SetCaption(std::to_string(shown));
  PlaceWealthLabel(shown, 2);
  form.Imgwealth.SetVisible(true);
  form.lbwealth.SetVisible(true);
}

// Steps 6 to 11 for a record placed at rel (1..3, or 0 for the own record).
void PlaceRecord(Integer rel, const std::string& playerKey) {
  MainFormT& form = MainForm();
  custom(rel).name = playerKey;
  if (Msg(kReadyOffset) == 1) {
    form.OK(rel).SetVisible(true);
    form.OK(rel).ZOrder(0);
  }
  ReadPlayerDetail(Detail(rel), Msg);

  if (HasPlugin() && Detail(rel).ucoin > 0) {
    const Integer seatBit = custom(rel).seat == 0 ? BitOfIndex(rel) : custom(rel).seat;
    HandToPlugin(rel, seatBit);
    if (HasPlugin()) Prop_GameDll->rec_state(kRecStateSeat, true, rel);
  }

  if (form.OK(1).Visible() && form.OK(2).Visible() && form.OK(3).Visible() && g_dispatchState > 0) {
    LoadGifResource(GifId(g_anNiuGif(kNextHandArmedGif)), "GIF", form.AnNiu(kNextHandButton));
    ResetForGame();
  }

  ShowSeatLabels(rel);

  if (g_dispatchMark == kTableFull && g_bDeskInit == 0) {
    ResetForGame();
    form.Sysmsg(0).Clear();
    form.Sysmsg(0).AddItem("游戏将在15秒内开始");
  }

  SeatWealth(rel);
}

// A voice number not yet given to a player of the same sex, while one is free.
Integer PickVoice(plat::Bounded<bool, 0, 5>& used, int count) {
  plat::Platform& p = plat::Plat();
  auto r = static_cast<Integer>(p.Random() * count);
  if (used(r)) {
    for (Integer k = 0; k < count; ++k) {
      if (!used(k)) {
        r = k;
        break;
      }
    }
  }
  used(r) = true;
  return r;
}

void GiveVoices() {
  g_manVoiceUsed.Fill(false);
  g_womanVoiceUsed.Fill(false);
  plat::Platform& p = plat::Plat();
  p.SeedRandom(static_cast<std::uint32_t>(p.Now()));
  for (Integer i = 0; i <= 3; ++i) {
    PlayerDetail& d = Detail(i);
    if (d.sex == 0 || d.sex == 1) {
      const Integer r = d.sex == 0 ? PickVoice(g_womanVoiceUsed, 6) : PickVoice(g_manVoiceUsed, 5);
      d.voiceDialect = "00";
      d.voiceCode = r % 2 == 0 ? "10" : "20";
    }
    g_voiceCode(i) = d.voiceCode;
    g_voiceDialect(i) = d.voiceDialect;
    d.voiceFlag = 2;
  }
}

// The fourth record after the names shows the wind draw.
void WindDrawCheck() {
  if (g_bWindDraw != TRUE16 || g_startStep != kWindDrawRecords) return;
  g_bWindDraw = FALSE16;
  g_startStep = kWindDrawDone;
  ShowWindDraw(BitIndex(custom(0).seat));
  ShowZhiNan();
  g_anNiuDown(kRecordButton) = false;
  g_anNiuDown(kRankingButton) = false;
  GiveVoices();
}

}  // namespace

void OnPlayerDetail(InstrRecord& info) {
  if (Msg(kPropsRefusedOffset) == 0 && Prop_swicth == 1) {
    if (Prop_GameDllState == 0) InitGameDll();
  } else {
    Prop_GameDllState = -1;
  }
  g_bSessionOver = 0;
  if (g_bWatch == TRUE16 && !CollectWatchedRecord()) return;

  EndSeatChangeDisplay();
  const std::string playerKey = ByteFieldText(Msg, kPlayerKeyFirst, kPlayerKeyLast);
  if (g_bWindDraw == TRUE16) g_startStep = ToInteger(g_startStep + 1);

  const Byte nibble = info.seat & 15;  // 0..15
  if (nibble == kOwnRecordNibble) g_anNiuDown(kNextHandButton) = false;
  const bool seatBit = nibble == 1 || nibble == 2 || nibble == 4 || nibble == 8;
  if (seatBit && HasPlugin()) {
    for (Integer seat = 1; seat <= 3; ++seat)
      Prop_GameDll->rec_state(kRecStateSeat, true, seat);
  }

  if (seatBit && nibble == custom(0).seat) {
    OwnSeatFrame();
  } else if (const Integer rel = RelativeSeatOf(nibble); rel != kNotPlaced) {
    if (nibble == kNewcomerNibble) CountNewcomer();
    PlaceRecord(rel, playerKey);
  }
  WindDrawCheck();
}
