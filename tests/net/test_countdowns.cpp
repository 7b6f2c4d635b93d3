// The scheduler's slower tasks: the blink and the chat button's flash, the turn and ready
// countdowns, the link watchdog and the bubble hide.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "net/reconnect.h"
#include "platform/form.h"
#include "services/pictures.h"
#include "services/sound.h"
#include "state/link_state.h"
#include "state/table_state.h"
#include "support/recording_props.h"
#include "support/sound_files.h"
#include "support/startup_fixture.h"

namespace {

// The two fore colours the turn countdown gives its Number label: red from five seconds down,
// green above that.
constexpr plat::Colour kRed = 0xFF;
constexpr plat::Colour kGreen = 0xFF00;

// Each test starts its own logged-in program through StartupTest and drives the scheduler only by
// advancing the headless clock.
class Countdowns : public StartupTest {
 protected:
  // The resource picture a toolbar entry names through g_anNiuGif and GifId, to compare against
  // what a button shows.
  plat::Picture Toolbar(int entry) {
    return P().ResourcePicture(static_cast<int>(GifId(g_anNiuGif(entry))), "GIF");
  }
  // Frames the peer received with this instruction number.
  static std::vector<plat::Bytes> SentWith(const plat::HeadlessSocket& peer, int cmd) {
    // Only whole frames are counted, so a send of any other length never matches an instruction
    // number.
    std::vector<plat::Bytes> out;
    for (const plat::Bytes& b : peer.sends)
      if (b.size() == static_cast<std::size_t>(kFrameSize) && b[kCmdOffset] == cmd)
        out.push_back(b);
    return out;
  }
  // Sets every global the turn countdown reads and clears the play state and tick count; Number
  // and Time_Img are shown first so a test can see which of them the countdown hides.
  void ArmTurn(Integer seconds, bool timeOutAct) {
    g_bTurnCount = true;
    g_bAtTable = TRUE16;
    g_countDown = seconds;
    g_bTimeOutAct = timeOutAct ? TRUE16 : FALSE16;
    g_actState = 0;
    g_turnTicks = 0;
    MainForm().Number.SetVisible(true);
    MainForm().Time_Img.SetVisible(true);
  }
};

TEST_F(Countdowns, ANewDiscardBlinksThreeTimesAndEndsVisible) {
  StartLoggedIn();
  MainFormT& f = MainForm();
  f.MJ_Image(9).SetVisible(false);  // the previous discard, still hidden
  f.MJ_Image(5).SetVisible(true);
  g_prevPaiImage = 9;
  g_curPaiImage = 5;
  g_blinkCount = 3;
  g_bBlink = true;
  g_blinkTicks = 0;
  // Each 400 ms step is one blink run: the new discard goes hidden, shown, hidden, shown, then
  // stays shown once the count is spent, while the previous discard is shown from the first run
  // on.
  for (bool shown : {false, true, false, true, true}) {
    P().Advance(400);
    EXPECT_EQ(f.MJ_Image(5).Visible(), shown);
    EXPECT_TRUE(f.MJ_Image(9).Visible());
  }
}

TEST_F(Countdowns, TheChatButtonFlashesForEightRunsAndReturnsToNormal) {
  StartLoggedIn();
  MainFormT& f = MainForm();
  g_bBlink = true;
  g_blinkTicks = 0;
  g_chatFlash = 8;
  // Eight runs alternate toolbar entries 2 and 3 on the chat button, and the runs after that leave
  // entry 2 in place.
  for (int entry : {2, 3, 2, 3, 2, 3, 2, 3, 2, 2}) {
    P().Advance(400);
    EXPECT_EQ(f.AnNiu(1).GetPicture(), Toolbar(entry));
  }
}

TEST_F(Countdowns, TheTurnCountdownWarnsFromFiveAndThenPlaysForThePlayer) {
  SoundFolder folder;
  P().programFolder = folder.ProgramFolder();
  StartLoggedIn();
  MainFormT& f = MainForm();
  ArmTurn(8, true);
  P().sound.log.clear();
  for (int shown = 7; shown >= 0; --shown) {
    P().Advance(1000);
    EXPECT_EQ(f.Number.Caption(), std::to_string(shown));
    EXPECT_EQ(f.Number.ForeColor(), shown <= 5 ? kRed : kGreen);
  }
  // The shown values 5 down to 0 are six seconds, so the warning wave is created six times, once
  // for each.
  EXPECT_EQ(std::count(P().sound.log.begin(), P().sound.log.end(), "create " + g_wavePath(6)), 6);
  EXPECT_EQ(g_actState, 0);
  // One second after zero the time-out play runs: it hides both controls, stops the count and
  // reloads g_countDown from g_countDownLen.
  P().Advance(1000);
  EXPECT_EQ(g_actState, 3) << "the time-out play";
  EXPECT_FALSE(f.Number.Visible());
  EXPECT_FALSE(f.Time_Img.Visible());
  EXPECT_FALSE(g_bTurnCount);
  EXPECT_EQ(g_countDown, g_countDownLen);
}

TEST_F(Countdowns, ATimedOutDiscardTurnIsPlayedByTheHostedPlayerWhenTheSwitchIsOn) {
  plat::HeadlessSocket& peer = StartLoggedIn();
  // A lone white dragon among sets and pairs; the newest tile is a 7 of characters.
  const Integer row[] = {0x89, 0x88, 0x87, 0x16, 0x44, 0x45, 0x46,
                         0x42, 0x42, 0x23, 0x24, 0x25, 0x48, 0x47};
  // The same hand under both hosting states: without hosting the newest tile goes out, while with
  // hosting the lone tile is chosen.
  struct Case {
    Integer hosted;
    Integer discard;
  };
  for (const Case& c : {Case{FALSE16, 0x47}, Case{TRUE16, 0x16}}) {
    SCOPED_TRACE(c.hosted);
    HandInfo& own = custom(0);
    // The hand sits at slots 4 to 17, and each case rewrites all fourteen slots so it starts from
    // the same row.
    own.handStart = 4;
    own.sum = 0;
    for (Integer code : row) {
      own.mj(own.handStart + own.sum) = PaiInfo{TYP_HAND, code, own.sum};
      ++own.sum;
    }
    g_bHosted = c.hosted;
    g_bAnswered = TRUE16;
    peer.sends.clear();
    ArmTurn(1, true);
    // One second counts down, the next times out, and the extra half second lets the discard frame
    // go out.
    P().Advance(2500);
    const std::vector<plat::Bytes> discards = SentWith(peer, 2);
    ASSERT_EQ(discards.size(), 1u);
    // The discarded tile travels in the byte at kValueOffset + 7.
    EXPECT_EQ(discards[0][kValueOffset + 7], c.discard);
  }
}

TEST_F(Countdowns, ATurnWithoutTimeOutPlayJustEndsAndNothingCountsAwayFromTheTable) {
  StartLoggedIn();
  MainFormT& f = MainForm();
  ArmTurn(1, false);
  P().Advance(2000);
  EXPECT_FALSE(g_bTurnCount);
  EXPECT_FALSE(f.Number.Visible());
  // Without the time-out play only Number is hidden; Time_Img stays and no play is made.
  EXPECT_TRUE(f.Time_Img.Visible());
  EXPECT_EQ(g_actState, 0);

  ArmTurn(5, true);
  // Away from the table three seconds pass and the count does not move.
  g_bAtTable = 0;
  P().Advance(3000);
  EXPECT_EQ(g_countDown, 5);
}

TEST_F(Countdowns, TheIdleLimitPressesTheBossKeyOnlyWhileTheWindowIsShown) {
  StartLoggedIn();
  RecordingPropsComponent& props = InstallRecordingProps(1);
  g_idleLimit = 3;
  g_countDownLen = 1;
  // props.calls builds up over the loop: the third time-out reaches the limit of 3 and adds two
  // presses, while the fourth, with the window hidden, adds none.
  for (int timeout = 1; timeout <= 4; ++timeout) {
    SCOPED_TRACE(timeout);
    if (timeout == 4) g_bHidden = TRUE16;
    ArmTurn(0, true);
    P().Advance(1000);
    EXPECT_EQ(g_actState, 3);
    // The scheduler tells the component, and the canvas's boss key tells it again.
    EXPECT_EQ(std::count(props.calls.begin(), props.calls.end(), "SetKeyDown 112"),
              timeout >= 3 ? 2 : 0);
  }
  EXPECT_EQ(g_idleCount, 3) << "a hidden window's time-out does not count";
}

// A countdown test run once for each case of a table: every case starts its own program.
template <typename Case>
class CountdownCases : public Countdowns, public ::testing::WithParamInterface<Case> {};

using ReadyAfterAHand = CountdownCases<Integer>;  // g_bDeskInit when the countdown starts

TEST_P(ReadyAfterAHand, TheReadyCountdownAfterAHandResetsTheTableOnceAndSendsOneReady) {
  const Integer deskInit = GetParam();
  SCOPED_TRACE(deskInit);
  plat::HeadlessSocket& peer = StartLoggedIn();
  MainFormT& f = MainForm();
  custom(0).seat = 4;
  g_handPhase = 1;
  g_bDeskInit = deskInit;
  const plat::Picture before = f.AnNiu(2).GetPicture();
  g_bReadyCount = true;
  g_readyTicks = 0;
  g_countDown = 2;
  // Two seconds of countdown with time to spare: exactly one ready frame must result, carrying the
  // own seat.
  P().Advance(5000);
  const std::vector<plat::Bytes> ready = SentWith(peer, CMD_READY);
  ASSERT_EQ(ready.size(), 1u);
  EXPECT_EQ(ready[0][kSeatOffset], 4);
  EXPECT_EQ(ready[0][kValueOffset + 7], 1) << "value(3) = 1";
  EXPECT_FALSE(g_bReadyCount);
  EXPECT_EQ(g_bDeskInit, TRUE16);
  // Only a table not yet reset is reset here: button 2 turns to entry 6 and stays down, and the
  // hand phase returns to 0; an already reset table keeps its picture and phase.
  if (deskInit == 0) {
    EXPECT_EQ(f.AnNiu(2).GetPicture(), Toolbar(6));
    EXPECT_TRUE(g_anNiuDown(2));
    EXPECT_EQ(g_handPhase, 0) << "the table was reset";
  } else {
    EXPECT_EQ(f.AnNiu(2).GetPicture(), before);
    EXPECT_EQ(g_handPhase, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(TableResetOrNot, ReadyAfterAHand, ::testing::Values(FALSE16, TRUE16));

TEST_F(Countdowns, TheSetAsideCountdownDeclinesOnceAndStaysArmed) {
  plat::HeadlessSocket& peer = StartLoggedIn();
  MainFormT& f = MainForm();
  g_handPhase = 0;
  g_bKouPending = TRUE16;
  f.imgKoupai(0).SetVisible(true);
  g_bReadyCount = true;
  g_readyTicks = 0;
  g_countDown = 1;
  // With a set-aside pending in phase 0, the end of the count declines it, hides the set-aside
  // image and sends no ready, yet the countdown stays armed.
  P().Advance(2000);
  EXPECT_EQ(g_bKouPending, 0);
  EXPECT_FALSE(f.imgKoupai(0).Visible());
  EXPECT_TRUE(g_bReadyCount);
  EXPECT_TRUE(SentWith(peer, CMD_READY).empty());

  f.Number.SetVisible(true);
  P().Advance(1000);
  EXPECT_FALSE(f.Number.Visible()) << "hidden again each second until the draw";
  EXPECT_TRUE(SentWith(peer, CMD_READY).empty());
}

struct PanelCase {
  const char* url;
  bool navigated;
};
using SeatChangePanel = CountdownCases<PanelCase>;

TEST_P(SeatChangePanel, TheSeatChangeDisplayShowsOnlyWebAddressesInItsPanel) {
  const PanelCase& c = GetParam();
  SCOPED_TRACE(c.url);
  StartLoggedIn();
  MainFormT& f = MainForm();
  custom(2).seat = 4;
  g_handPhase = 2;
  g_bDeskInit = TRUE16;
  g_bShuffle = g_bShuffleAllowed = TRUE16;
  g_adPanelUrl = c.url;
  g_bReadyCount = true;
  g_readyTicks = 0;
  // A count of zero makes the first second start the seat-change display: the shuffle image and
  // label, a 300 ms shuffle timer, seat 2 cleared and the shuffle flags turned over.
  g_countDown = 0;
  P().Advance(1000);
  EXPECT_EQ(f.WebBrowser2.LocationURL(), c.navigated ? c.url : "");
  // An address the panel may not load leaves it hidden, as a failed page does.
  EXPECT_EQ(f.WebBrowser2.Visible(), c.navigated);
  EXPECT_EQ(g_bWebError, 0);
  EXPECT_TRUE(f.ImgShuffle.Visible());
  EXPECT_TRUE(f.LblShuffle.Visible());
  EXPECT_TRUE(f.TimerShuffle.Enabled());
  EXPECT_EQ(f.TimerShuffle.Interval(), 300);
  EXPECT_EQ(custom(2).seat, 0);
  EXPECT_EQ(g_bShuffle, 0);
  EXPECT_EQ(g_bShuffleDone, TRUE16);
}

// The two web schemes, in either case, are loaded; the file scheme, a script address and an empty
// one are not.
const PanelCase kPanelCases[] = {{"http://ads.example/p.gamead", true},
                                 {"HTTPS://ads.example/p.gamead", true},
                                 {"file:///etc/passwd.gamead", false},
                                 {"javascript:alert(1).gamead", false},
                                 {"", false}};
INSTANTIATE_TEST_SUITE_P(WebAndOtherAddresses, SeatChangePanel, ::testing::ValuesIn(kPanelCases));

struct WatchdogCase {
  Integer canRecon;
  bool hall;
};
using Watchdog = CountdownCases<WatchdogCase>;

TEST_P(Watchdog, TheWatchdogReconnectsOnlyWhenAllowedAndEndsWithoutTheHall) {
  const WatchdogCase& c = GetParam();
  SCOPED_TRACE(std::to_string(c.canRecon) + (c.hall ? " hall" : " no hall"));
  plat::HeadlessSocket& peer = StartLoggedIn();
  RecordingPropsComponent& props = InstallRecordingProps(1);
  // Seated: the login answer came long ago.
  g_bConnecting = 0;
  g_bAtTable = TRUE16;
  g_bCanRecon = c.canRecon;
  peer.PeerClose();
  if (!c.hall) {
    P().windows.clear();
    // Without the hall window the first watchdog check, within about two seconds, ends the
    // program.
    EXPECT_THROW(P().Advance(2100), plat::ProgramEnded);
    return;
  }
  P().Advance(4100);
  const auto downs = std::count(props.calls.begin(), props.calls.end(), "rec_state 3 0");
  // 4100 ms holds two checks two seconds apart: when reconnecting is not allowed each check
  // reports the link down and keeps watching; when it is allowed the first check leaves the table
  // and loads the reconnect form hidden.
  if (c.canRecon == 0) {
    EXPECT_EQ(downs, 2) << "every 2 s";
    EXPECT_TRUE(g_bWatchLink);
    EXPECT_EQ(g_bAtTable, TRUE16);
    EXPECT_FALSE(plat::FormRegistry::Instance().IsLoaded<frmReconnect>());
  } else {
    EXPECT_EQ(downs, 1);
    EXPECT_FALSE(g_bWatchLink);
    EXPECT_EQ(g_bAtTable, 0);
    ASSERT_TRUE(plat::FormRegistry::Instance().IsLoaded<frmReconnect>());
    EXPECT_FALSE(plat::TheForm<frmReconnect>().Visible());
  }
}

INSTANTIATE_TEST_SUITE_P(AllowedOrNotWithAndWithoutTheHall, Watchdog,
                         ::testing::Values(WatchdogCase{0, true}, WatchdogCase{TRUE16, true},
                                           WatchdogCase{TRUE16, false}));

TEST_F(Countdowns, TheClaimBubbleIsHiddenTwoSecondsLater) {
  StartLoggedIn();
  MainFormT& f = MainForm();
  f.Speak(1).SetVisible(true);
  f.tsSpeak(1).SetVisible(true);
  f.Words.SetVisible(true);
  g_speakIndex = 1;
  g_bSpeakShow = TRUE16;
  g_speakTicks = 0;
  // At 1.9 s the bubble still shows; by 2.1 s it, its text and Words are hidden, while
  // g_bSpeakShow is left set.
  P().Advance(1900);
  EXPECT_TRUE(f.Speak(1).Visible());
  P().Advance(200);
  EXPECT_FALSE(f.Speak(1).Visible());
  EXPECT_FALSE(f.tsSpeak(1).Visible());
  EXPECT_FALSE(f.Words.Visible());
  EXPECT_EQ(g_bSpeakShow, TRUE16);
}

}  // namespace
