// The login answer (18), the reconnect answer (29) and the quit notice (22).
#include <gtest/gtest.h>

#include <string>

#include "net/exit_dialogs.h"
#include "net/hall_link.h"
#include "platform/form.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "support/dispatch_fixture.h"
#include "support/recording_props.h"

namespace {

class LoginArms : public DispatchTest {
 protected:
  static std::vector<std::string> Ticker(int line) { return MainForm().Sysmsg(line).Items(); }
};

// Any login answer other than 1 is a refusal. Answer 2 has its own reason, while 0, 3 and 255
// share the verification one. A refusal replaces ticker 0, clears the "old" line from ticker 1,
// posts 0x16 to the hall, restores the hall and ends the program.
TEST_F(LoginArms, RefusalsShowTheirReasonGiveTheSeatUpAndEnd) {
  struct Case {
    int answer;
    const char* reason;
  };
  const Case cases[] = {
      {0, "验证错误，请重新登陆游戏！"},
      {3, "验证错误，请重新登陆游戏！"},
      {255, "验证错误，请重新登陆游戏！"},
      {2, "启动游戏失败，请重新在大厅就座后进入游戏！"},
  };
  for (const Case& c : cases) {
    P().hallReceived.clear();
    MainForm().Sysmsg(1).AddItem("old");
    // The per-login state is set to non-default values so the checks below show the dispatch
    // resetting it even when the login is refused.
    g_bHold129 = g_bHold386 = -1;
    g_heldFrame1(7) = 1;
    g_juNum = 4;
    MainForm().TimerKeepAlive.SetEnabled(false);
    EXPECT_THROW(Dispatch(Frame(18).Value(3, c.answer)), plat::ProgramEnded) << c.answer;
    EXPECT_EQ(Ticker(0), (std::vector<std::string>{c.reason})) << c.answer;
    EXPECT_TRUE(Ticker(1).empty()) << c.answer;
    EXPECT_EQ(HallPosts(), (std::vector<std::uint32_t>{0x16})) << c.answer;
    EXPECT_TRUE(HallRestored()) << c.answer;
    // The per-login state is put back before the answer is read.
    EXPECT_EQ(g_bHold129, 0);
    EXPECT_EQ(g_bHold386, 0);
    EXPECT_EQ(g_heldFrame1(7), 0);
    EXPECT_EQ(g_juNum, 0);
    EXPECT_TRUE(MainForm().TimerKeepAlive.Enabled());
  }
}

// An accepted login sets g_countDownLen from value 1: 0x1F gives 15, 0x10 gives 0 and 0x08 gives
// 8, matching the low nibble. Value 0 becomes g_idleLimit, and each accept posts 0x303 to the
// hall.
TEST_F(LoginArms, AcceptedLoginSeatsTheClientAndTellsTheHall) {
  struct Case {
    int value1;
    Integer countDown;
  };
  for (const Case& c : {Case{0x1F, 15}, Case{0x10, 0}, Case{0x08, 8}}) {
    P().hallReceived.clear();
    // The flag is set so the checks after the loop can show the accept clearing it.
    g_bConnecting = -1;
    Dispatch(Frame(18).Value(3, 1).Value(1, c.value1).Value(0, 3));
    EXPECT_EQ(g_countDownLen, c.countDown) << c.value1;
    EXPECT_EQ(HallPosts(), (std::vector<std::uint32_t>{0x303}));
  }
  EXPECT_FALSE(P().ended);
  EXPECT_EQ(g_idleLimit, 3);
  EXPECT_EQ(g_bAtTable, -1);
  EXPECT_EQ(g_bCanRecon, -1);
  EXPECT_EQ(g_bConnecting, 0);
  EXPECT_EQ(g_bShuffleArmed, -1);
  EXPECT_EQ(Ticker(0), (std::vector<std::string>{"连接服务器成功！"}));
  ASSERT_EQ(Ticker(1).size(), 1u);
  EXPECT_TRUE(Ticker(1)[0].starts_with("欢迎进入Tarrow麻将 ")) << Ticker(1)[0];
}

// The address at byte 16 is always stored. Only an http or https address, in any case and with
// more after the "//", gets ".gamead" appended to the panel URL, which also shows the panel and
// opens the page. The 'z' at byte 116 lies just past a 100-byte address (16 + 100), so reading
// stops there without a zero.
TEST_F(LoginArms, AdvertisementAddressGoesToTheWebPanelOnlyWhenItIsAWebAddress) {
  struct Case {
    std::string address;
    bool shown;
  };
  const Case cases[] = {
      {"http://ads.example/a", true},
      {"HTTPS://ads.example/b", true},
      {"http://ads.example/" + std::string(81, 'x'), true},  // 100 bytes without a zero
      {"", false},                                           // leaves the panel's page as it was
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"http://", false},
  };
  for (const Case& c : cases) {
    g_adPanelUrl = "before";
    MainForm().WebBrowser1.SetVisible(false);
    const std::string page = MainForm().WebBrowser1.LocationURL();
    Dispatch(Frame(18).Value(3, 1).Text(16, c.address).At(116, 'z'));
    EXPECT_EQ(g_adUrl, c.address);
    EXPECT_EQ(g_adPanelUrl, c.shown ? c.address + ".gamead" : "before") << c.address;
    EXPECT_EQ(MainForm().WebBrowser1.Visible(), c.shown) << c.address;
    EXPECT_EQ(MainForm().WebBrowser1.LocationURL(), c.shown ? c.address : page) << c.address;
  }
}

// With byte 15 at 1, the frame's token is ignored and the stored one kept. The ticker says to
// wait, the table and accept flags become -1, a send is pending, and the props plug-in records
// state 3 -1.
TEST_F(LoginArms, AcceptedReconnectWaitsForTheSnapshotAndKeepsTheToken) {
  RecordingPropsComponent& props = InstallRecordingProps(1);
  g_token(0) = 0x12;
  g_token(1) = 0x34;
  Dispatch(Frame(29).At(15, 1).Token(0xEE, 0xFF));
  EXPECT_EQ(g_token(0), 0x12);
  EXPECT_EQ(g_token(1), 0x34);
  EXPECT_EQ(Ticker(0), (std::vector<std::string>{"正在重连服务器，请等待...！"}));
  EXPECT_TRUE(Ticker(1).empty());
  EXPECT_EQ(g_bAtTable, -1);
  EXPECT_EQ(g_bReconAccepted, -1);
  EXPECT_TRUE(g_bSendPending);
  EXPECT_EQ(props.calls, (std::vector<std::string>{"rec_state 3 -1"}));
}

// Any byte 15 other than 1 shows one box, restores the hall and ends the program without setting
// g_bAtTable to -1.
TEST_F(LoginArms, RefusedReconnectSaysSoRestoresTheHallAndEnds) {
  for (int answer : {0, 2, 255}) {
    P().messageBoxes.clear();
    EXPECT_THROW(Dispatch(Frame(29).At(15, answer)), plat::ProgramEnded) << answer;
    ASSERT_EQ(P().messageBoxes.size(), 1u) << answer;
    EXPECT_EQ(P().messageBoxes[0].text, "重连服务器失败，退出后请重新入座！");
    EXPECT_TRUE(HallRestored());
    EXPECT_NE(g_bAtTable, -1);
  }
}

// The fixture reads the notice text from the label of the frmOtherExit form.
class QuitNotice : public DispatchTest {
 protected:
  static std::string NoticeText() { return plat::TheForm<frmOtherExit>().Label1.Caption(); }
};

// Instruction 22 sleeps 2000 ms, then shows the text on a centred, topmost notice. It also clears
// every seat picture and the ready and watch state, and sets g_bSessionOver to -1.
TEST_F(QuitNotice, BlocksTwoSecondsThenShowsTheCentredTopmostNotice) {
  plat::HeadlessSocket& peer = Connect();
  MainForm().Move(3000, 1500, 15360, 11520);
  g_bReadyCount = g_bWatchLink = true;
  g_watchLinkTicks = 7;
  g_bPlaying = -1;
  g_bDeskInit = -1;
  MainForm().Tou(2).SetPicture(P().ResourcePicture(101, "GIF"));
  ASSERT_NE(MainForm().Tou(2).GetPicture(), nullptr);
  // A frame that arrives during the wait stays in the socket until the wait is over.
  peer.PeerSend(Frame(91).ToBytes(), 1000);
  const plat::Ms start = P().Now();
  Dispatch(Frame(22).Text(16, "本桌游戏已结束"));
  EXPECT_EQ(P().Now() - start, 2000);
  EXPECT_EQ(P().sleeps.back(), 2000);
  EXPECT_EQ(RecvBytesWaiting(), 0);

  frmOtherExit& notice = plat::TheForm<frmOtherExit>();
  EXPECT_EQ(notice.Label1.Caption(), "本桌游戏已结束");
  EXPECT_TRUE(notice.Visible());
  EXPECT_TRUE(notice.TopMost());
  // The notice is centred on the form's centre: 3000 + 7680 = 10680 across and 1500 + 5760 = 7260
  // down.
  EXPECT_DOUBLE_EQ(notice.Left() + notice.Width() / 2, 3000 + 15360 / 2);
  EXPECT_DOUBLE_EQ(notice.Top() + notice.Height() / 2, 1500 + 11520 / 2);
  for (int k = 0; k <= 3; ++k)
    EXPECT_EQ(MainForm().Tou(k).GetPicture(), nullptr);
  EXPECT_FALSE(g_bReadyCount || g_bWatchLink);
  EXPECT_EQ(g_watchLinkTicks, 0);
  EXPECT_EQ(g_bPlaying, 0);
  EXPECT_EQ(g_bSessionOver, -1);
  EXPECT_EQ(g_bDeskInit, 0);

  P().RunPending();
  EXPECT_EQ(RecvBytesWaiting(), kFrameSize);
}

// An empty byte 16 gives empty text. A run of 200 bytes stops before the 'b' at 216. A character
// starting at byte 215 is kept whole.
TEST_F(QuitNotice, TextRunsFromByte16ToItsZeroOrByte215) {
  struct Case {
    Frame frame;
    std::string text;
  };
  const Case cases[] = {
      {Frame(22).At(17, 'x'), ""},
      {Frame(22).Text(16, std::string(200, 'a')).At(216, 'b'), std::string(200, 'a')},
      {Frame(22).Text(16, std::string(199, 'a')).Text(215, "中"), std::string(199, 'a') + "中"},
  };
  for (const Case& c : cases) {
    Dispatch(c.frame);
    EXPECT_EQ(NoticeText(), c.text);
  }
}

}  // namespace
