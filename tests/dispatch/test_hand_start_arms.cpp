// A hand's start (instruction 4): held props frames, the walls and dice, the wall break,
// the multiple displays, the dealer and the claim buttons, the seat that matches no dealer
// and a table reset in the middle; and a running hand's header (instruction 41).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "net/exit_dialogs.h"
#include "net/hall_link.h"
#include "net/rings.h"
#include "platform/form.h"
#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "support/dispatch_fixture.h"
#include "support/temp_dir.h"

namespace {

// SetUp seats relative indices 0 to 3 as 4, 2, 1 and 8, so seat 1 is opposite at index 2 and seat
// 3 matches no one.
constexpr int kOwnSeat = 4;
// Left, opposite and right of the own seat 4.
constexpr int kLeftSeat = 2;
constexpr int kRightSeat = 8;

// The name PictureOf reports for a GIF resource, so expected pictures compare as strings.
std::string Gif(int id) {
  return "GIF/" + std::to_string(id);
}

class HandStartArm : public DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    const Byte seats[4] = {kOwnSeat, kLeftSeat, 1, kRightSeat};
    for (int k = 0; k <= 3; ++k)
      custom(k).seat = seats[k];
    // The hall's orders reach the window, and a table reset deletes its records here.
    MainForm().WindowProc = [](std::uint32_t m, std::uint32_t w, std::uint32_t l) {
      return HallWndProc(m, w, l);
    };
    // With the window procedure routed to the hall handler and the link enabled, hall orders such
    // as the one posted in the animation test reach the arm while it runs.
    MainForm().EnableWindowLink();
    // The program folder is the fixture's temporary folder, so the records a table reset deletes
    // are looked for there.
    P().programFolder = folder.Path();
  }
  // Instruction 4 with the dealer's seat, the dice multiple at byte 18 and the four dice as values
  // 0 to 3.
  static Frame Start(int seat, std::array<int, 4> dice, int multiple = 0) {
    Frame f(4);
    f.Seat(seat).At(18, multiple);
    for (int i = 0; i <= 3; ++i)
      f.Value(i, dice[static_cast<std::size_t>(i)]);
    return f;
  }
  static MainFormT& F() { return MainForm(); }
  // The control drawn in front of the canvas's pictures and labels.
  static const plat::Control* FrontPicture() {
    // Takes the last lightweight child of the canvas as the one drawn in front, or nullptr when
    // there is none.
    const std::vector<plat::Control*>& order = F().Pic1.Children();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
      if ((*it)->IsLightweight()) return *it;
    return nullptr;
  }
  int PostsOf(std::uint32_t msg) const {
    int n = 0;
    for (std::uint32_t m : HallPosts())
      n += m == msg ? 1 : 0;
    return n;
  }

  TempDir folder{"tarmj-hand-start"};
};

TEST_F(HandStartArm, TheDealerAndTheDiceBreakTheWall) {
  struct Case {
    const char* what;
    int seat;
    std::array<int, 4> dice;
    int dealer;  // relative seat
    Integer head, freeImage;
    std::array<int, 4> counted;
  };
  // The free image sits five slots behind the head, wrapping at 144: head 90 gives 85, head 6
  // gives 1 and head 0 gives 139. The same dice with the right-hand dealer move the head from 90
  // to 54, 36 slots lower. Rinfo keeps the dice as counted, with 0 or any face above 6 read as 1.
  const Case cases[] = {
      {"own dealer, 3 4 2 5: side 2, stack 7", kOwnSeat, {3, 4, 2, 5}, 0, 90, 85, {3, 4, 2, 5}},
      {"6 6 6 6: stack 0", kOwnSeat, {6, 6, 6, 6}, 0, 36, 31, {6, 6, 6, 6}},
      {"a first die of 0 counts as 1", kOwnSeat, {0, 4, 2, 5}, 0, 18, 13, {1, 4, 2, 5}},
      {"head at the wall's first slot", kOwnSeat, {1, 4, 6, 6}, 0, 0, 139, {1, 4, 6, 6}},
      {"head 6", kOwnSeat, {1, 4, 1, 2}, 0, 6, 1, {1, 4, 1, 2}},
      {"right-hand dealer", kRightSeat, {3, 4, 2, 5}, 3, 54, 49, {3, 4, 2, 5}},
      {"odd slot made even", kLeftSeat, {2, 2, 1, 3}, 1, 78, 73, {2, 2, 1, 3}},
      {"faces outside 1..6 count as 1", kOwnSeat, {9, 200, 7, 0}, 0, 108, 103, {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    // Dealer flags are cleared and the tail is set to 7 before each case, so the -1 dealer and the
    // tail of 144 can only come from this frame.
    for (int k = 0; k <= 3; ++k)
      custom(k).dealer = 0;
    g_wallTail = 7;
    Dispatch(Start(c.seat, c.dice));
    EXPECT_EQ(g_wallHead, c.head) << c.what;
    EXPECT_EQ(g_wallTail, 144) << c.what;
    EXPECT_EQ(g_freeImage, c.freeImage) << c.what;
    for (int i = 0; i <= 3; ++i)
      EXPECT_EQ(Rinfo.value(i), c.counted[static_cast<std::size_t>(i)]) << c.what;
    for (int k = 0; k <= 3; ++k)
      EXPECT_EQ(custom(k).dealer, k == c.dealer ? -1 : 0) << c.what;
  }
  EXPECT_FALSE(P().ended);
}

TEST_F(HandStartArm, TheDiceMultipleShowsTheSecondPairOrNothing) {
  struct Case {
    const char* what;
    std::array<int, 4> dice;
    int multiple;
    const char* number;  // "" when the group is hidden
    int face0, face1;
  };
  // With a multiple, the label shows the sum of dice 2 and 3, and the two faces show as GIF 600
  // plus the face: 3 and 5 give 8, 603 and 605, while 9 and 0 count as 1 and 1, giving 2, 601 and
  // 601.
  const Case cases[] = {
      {"multiple 2 with 3 and 5", {3, 4, 3, 5}, 2, "8", 603, 605},
      {"faces outside 1..6 shown as 1", {3, 4, 9, 0}, 2, "2", 601, 601},
      {"no multiple", {3, 4, 3, 5}, 0, "", 0, 0},
  };
  for (const Case& c : cases) {
    // Everything is made visible first, so each hidden control proves that the arm hid it; the
    // three lbfont labels end hidden in every case.
    for (int i = 0; i <= 2; ++i)
      F().lbfont(i).SetVisible(true);
    F().lblDifen.SetVisible(true);
    F().imgBeishu.SetVisible(true);
    Dispatch(Start(kOwnSeat, c.dice, c.multiple));
    const bool shown = c.multiple != 0;
    EXPECT_EQ(g_diceMultiple, c.multiple) << c.what;
    EXPECT_EQ(F().lblDifen.Visible(), shown) << c.what;
    EXPECT_EQ(F().imgBeishu.Visible(), shown) << c.what;
    EXPECT_EQ(F().imgsezi(0).Visible(), shown) << c.what;
    EXPECT_EQ(F().imgsezi(1).Visible(), shown) << c.what;
    for (int i = 0; i <= 2; ++i)
      EXPECT_FALSE(F().lbfont(i).Visible()) << c.what;
    if (!shown) continue;
    EXPECT_EQ(F().lblDifen.Caption(), c.number) << c.what;
    EXPECT_EQ(PictureOf(F().imgsezi(0)), Gif(c.face0)) << c.what;
    EXPECT_EQ(PictureOf(F().imgsezi(1)), Gif(c.face1)) << c.what;
  }
}

TEST_F(HandStartArm, TheWealthMultipleShowsWhileTheTablePlaysForWealth) {
  // A non-zero isWealthMutiple shows the wealth label and picture and copies the label's caption
  // into g_wealthText; zero hides both and leaves the text empty.
  for (Long multiple : {Long{3}, Long{0}}) {
    isWealthMutiple = multiple;
    F().lbwealth.SetCaption("3");
    g_wealthText = "";
    Dispatch(Start(kOwnSeat, {1, 1, 1, 1}));
    EXPECT_EQ(F().lbwealth.Visible(), multiple != 0);
    EXPECT_EQ(F().Imgwealth.Visible(), multiple != 0);
    EXPECT_EQ(g_wealthText, multiple != 0 ? "3" : "");
  }
}

TEST_F(HandStartArm, HeldPropsFramesLeaveFromTheOwnSeatOnceTheSendTaskLetsThemGo) {
  struct Case {
    Integer hold1, hold386;
    bool firstSent, secondSent;
  };
  // A zero hold releases its frame: hold129 at 0 sends the first and hold386 at 0 the second, so
  // one frame leaves in each case, and hold129 reads 0 afterwards either way.
  for (const Case c : {Case{0, -1, true, false}, Case{-1, 0, false, true}}) {
    // Empties the send ring, so the bytes waiting are only the frames this dispatch sends.
    ResetNetBuffers();
    g_heldFrame1.Fill(0);
    g_heldFrame2.Fill(0);
    g_heldFrame1(kCmdOffset) = 129;
    g_heldFrame1(kSeatOffset) = 1;
    g_heldFrame2(kCmdOffset) = 130;
    g_bHold129 = c.hold1;
    g_bHold386 = c.hold386;
    Dispatch(Start(kOwnSeat, {1, 1, 1, 1}).Token(0x12, 0x34));

    const int sent = (c.firstSent ? 1 : 0) + (c.secondSent ? 1 : 0);
    ASSERT_EQ(SendBytesWaiting(), sent * kFrameSize);
    EXPECT_EQ(g_sendBuf(g_sendRead + kCmdOffset), c.firstSent ? 129 : 130);
    // The sent frame carries the own seat in place of its seat byte 1, along with the start
    // frame's token.
    EXPECT_EQ(g_sendBuf(g_sendRead + kSeatOffset), kOwnSeat);
    EXPECT_EQ(g_sendBuf(g_sendRead + kTokenOffset), 0x12);
    // A sent frame is marked empty; a held one waits with its number.
    EXPECT_EQ(g_heldFrame1(kCmdOffset), c.firstSent ? 0 : 129);
    EXPECT_EQ(g_heldFrame2(kCmdOffset), c.secondSent ? 0 : 130);
    EXPECT_EQ(g_bHold129, 0);
    EXPECT_EQ(g_bHold386, c.hold386);
  }
}

TEST_F(HandStartArm, TheHandRunsWithTheTableReadyForTheDeal) {
  // Puts the table in a prior hand's state: the exit form open, the OK and Operation buttons shown
  // with picture 142, seen-tile counts set and the session flags raised, so every expectation
  // below shows the start undoing it.
  plat::TheForm<frmExit>().Show();
  for (int k = 0; k <= 3; ++k)
    F().OK(k).SetVisible(true);
  for (int k = 0; k <= 4; ++k) {
    F().Operation(k).SetVisible(true);
    F().Operation(k).SetEnabled(true);
    LoadGifResource(142, "GIF", F().Operation(k));
  }
  g_aiSeen(2, 5) = 3;
  g_aiSeen(0, 9) = 1;
  g_juNum = 4;
  g_bSessionOver = -1;
  g_bRoundEnd = -1;
  g_bShuffleAllowed = -1;

  Dispatch(Start(kOwnSeat, {3, 4, 2, 5}));

  EXPECT_FALSE(plat::FormRegistry::Instance().IsLoaded<frmExit>());
  EXPECT_EQ(g_bPlaying, -1);
  EXPECT_EQ(g_bHandStarted, -1);
  EXPECT_EQ(g_dispatchState, 1);
  EXPECT_EQ(g_juNum, 5);
  EXPECT_EQ(g_bSessionOver, 0);
  EXPECT_EQ(g_bRoundEnd, 0);
  EXPECT_EQ(g_bShuffleAllowed, 0);
  EXPECT_EQ(g_bSpeakBox, -1);
  EXPECT_EQ(g_bHistory, -1);
  EXPECT_TRUE(g_bBlink);
  for (int k = 0; k <= 3; ++k)
    EXPECT_FALSE(F().OK(k).Visible()) << k;
  for (int k = 0; k <= 4; ++k) {
    EXPECT_FALSE(F().Operation(k).Visible()) << k;
    EXPECT_FALSE(F().Operation(k).Enabled()) << k;
  }
  // Each Operation button is back on its own idle picture, none of them the 142 set above.
  const int idle[5] = {141, 144, 147, 153, 156};
  for (int k = 0; k <= 4; ++k)
    EXPECT_EQ(PictureOf(F().Operation(k)), Gif(idle[k])) << k;
  EXPECT_EQ(g_aiSeen(2, 5), 0);
  EXPECT_EQ(g_aiSeen(0, 9), 0);
  EXPECT_TRUE(F().ZhiNan.Visible());
  EXPECT_TRUE(F().Host.Visible());
  EXPECT_TRUE(F().Zhuang.Visible());
  EXPECT_EQ(FrontPicture(), &F().Zhuang);
  // The walls stand, the hall knows, the dice have gone again.
  for (int slot = 0; slot <= 145; ++slot)
    EXPECT_TRUE(F().MJ_Image(slot).Visible()) << slot;
  EXPECT_EQ(PostsOf(0x467), 1);
  EXPECT_FALSE(F().Sai_Image(0).Visible());
  EXPECT_FALSE(P().ended);
}

// A spectator with g_bDeskInit at 0 gets the table reset before the start: the desk is marked set
// up, the wild tile is cleared to -1 and its image hidden, and the wall breaks as in the
// own-dealer case, at head 90.
TEST_F(HandStartArm, ASpectatorsTableIsResetFirst) {
  g_bWatch = -1;
  g_bDeskInit = 0;
  g_wildPai = 0x45;
  F().VX_Image.SetVisible(true);
  Dispatch(Start(kOwnSeat, {3, 4, 2, 5}));
  EXPECT_EQ(g_bDeskInit, -1);
  EXPECT_EQ(g_wildPai, -1);
  EXPECT_FALSE(F().VX_Image.Visible());
  EXPECT_EQ(g_wallHead, 90);
}

TEST_F(HandStartArm, ADealerAtNoSeatEndsTheProgramAfterTheMultiples) {
  struct Case {
    const char* what;
    std::array<int, 4> dice;
    int multiple;
    bool message;  // else the fault ends it before the message
  };
  // Seat 3 matches none of 4, 2, 1 and 8, so no dealer is found, and each case ends the program
  // with the hall put back and the wall head untouched at 77. Dice 2 and 3 give the caption 5,
  // while a 0 among them ends it through the fault handler before any message box.
  const Case cases[] = {
      {"no multiple: the dice are not read", {0, 0, 0, 0}, 0, true},
      {"multiple with faces in range", {1, 1, 2, 3}, 2, true},
      {"multiple with a face of 0: the fault's end", {1, 1, 0, 3}, 2, false},
  };
  for (const Case& c : cases) {
    P().ended = false;
    P().messageBoxes.clear();
    platform->hallReceived.clear();
    // A non-zero wealth multiple means the wealth picture must already be visible when the message
    // appears.
    isWealthMutiple = 2;
    g_wallHead = 77;
    EXPECT_THROW(Dispatch(Start(3, c.dice, c.multiple)), plat::ProgramEnded) << c.what;
    EXPECT_TRUE(HallRestored()) << c.what;
    EXPECT_EQ(g_wallHead, 77) << c.what;
    if (!c.message) {
      EXPECT_TRUE(P().messageBoxes.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(P().messageBoxes.size(), 1u) << c.what;
    EXPECT_EQ(P().messageBoxes[0].text, "有玩家退出，游戏结束！");
    // The multiples were shown before the message.
    EXPECT_TRUE(F().Imgwealth.Visible()) << c.what;
    EXPECT_EQ(F().lblDifen.Visible(), c.multiple != 0) << c.what;
    if (c.multiple != 0) {
      EXPECT_EQ(F().lblDifen.Caption(), "5");
    }
    EXPECT_FALSE(F().ZhiNan.Visible()) << c.what;
  }
}

TEST_F(HandStartArm, TheHallsLeaveOrderDuringTheAnimationsLeavesQuietly) {
  struct Case {
    const char* what;
    plat::Ms after;  // from the frame's dispatch
    bool wallBuilt;
  };
  // The walls take 11 waits of 10 ms; the first roll follows at once.
  const Case cases[] = {
      {"during the walls", 35, false},
      {"during the first roll", 125, true},
  };
  // The hall's order 0x400 arrives at 35 ms, inside the walls' 110 ms, or at 125 ms, inside the
  // first roll. Either way the arm leaves without ending the program or showing a message, unseats
  // the own player and leaves the wall head untouched, and the built wall's hall post comes only
  // in the second case.
  for (const Case& c : cases) {
    // Both seats are set again in each case, since the leave clears custom(0).seat.
    custom(0).seat = kOwnSeat;
    custom(3).seat = kRightSeat;
    g_wallHead = 77;
    platform->hallReceived.clear();
    P().sleeps.clear();
    P().Loop().Post(P().Now() + c.after, [this] { P().HallPostToClient(0x400); });
    Dispatch(Start(kRightSeat, {3, 4, 2, 5}, 2));

    EXPECT_FALSE(P().ended) << c.what;
    EXPECT_TRUE(P().messageBoxes.empty()) << c.what;
    EXPECT_EQ(g_bPlaying, 0) << c.what;
    EXPECT_EQ(custom(0).seat, 0) << c.what;  // not seated
    EXPECT_EQ(PostsOf(0x467), c.wallBuilt ? 1 : 0) << c.what;
    if (!c.wallBuilt) {
      EXPECT_FALSE(F().MJ_Image(145).Visible()) << c.what;
    }
    EXPECT_FALSE(F().Sai_Image(0).Visible()) << c.what;
    EXPECT_EQ(g_wallHead, 77) << c.what;
    EXPECT_FALSE(F().lblDifen.Visible()) << c.what;
    EXPECT_FALSE(F().ZhiNan.Visible()) << c.what;
    // No pause of a finished roll and no second roll.
    for (plat::Ms ms : P().sleeps)
      EXPECT_NE(ms, 600) << c.what;
  }
}

TEST_F(HandStartArm, ARunningHandsHeaderResetsTheTableAndKeepsDealerDiceAndTiles) {
  struct Case {
    int seat;  // the whole header byte; the arm keeps its seat bits
    const char* wind;
    Byte dealer;
  };
  // The header byte 0x34 yields dealer 4 and wind 南, the same as seat 4, so only its seat bits
  // count; seat 8 gives 东 and seat 1 gives 北.
  for (const Case c : {Case{8, "东", 8}, Case{1, "北", 1}, Case{0x34, "南", 4}}) {
    // Each flag and control below starts opposite to its expected end, so the reset trio's work
    // shows in every one.
    g_bDeskInit = 0;
    g_wildPai = 0;
    g_anNiuDown.Fill(false);
    custom(2).mj(3).typ = 1;
    custom(2).dealer = -1;
    F().MJ_Image(50).SetVisible(true);
    F().ZhiNan.SetVisible(true);
    for (int i = 0; i <= 2; ++i)
      F().AnNiu(i).SetEnabled(true);
    // Values 0 and 1 are the dice kept for the restore, value 2 is the wild tile and value 3 its
    // argument.
    Dispatch(Frame(41).Seat(c.seat).Value(0, 5).Value(1, 2).Value(2, 0x45).Value(3, 0x23));

    EXPECT_EQ(F().Zhuang.Caption(), c.wind);
    EXPECT_TRUE(F().Zhuang.Visible());
    EXPECT_TRUE(F().Host.Visible());
    EXPECT_EQ(FrontPicture(), &F().Zhuang);
    EXPECT_EQ(Rinfo.seat, c.dealer);
    EXPECT_EQ(g_restoreDealer, c.dealer);
    EXPECT_EQ(g_restoreDice(0), 5);
    EXPECT_EQ(g_restoreDice(1), 2);
    EXPECT_EQ(g_wildPai, 0x45);
    EXPECT_EQ(g_wildArg, 0x23);
    EXPECT_EQ(g_bDeskInit, -1);
    // The reset trio: tiles put away, the desk cleared, the hand records emptied.
    EXPECT_FALSE(F().MJ_Image(50).Visible());
    EXPECT_FALSE(F().ZhiNan.Visible());
    EXPECT_EQ(custom(2).mj(3).typ, 0);
    EXPECT_EQ(custom(2).dealer, 0);
    for (int i = 0; i <= 2; ++i) {
      EXPECT_TRUE(g_anNiuDown(i)) << i;
      EXPECT_FALSE(F().AnNiu(i).Enabled()) << i;
      // Each AnNiu button, marked down and disabled, shows entry 2i+1 of g_anNiuGif.
      EXPECT_EQ(PictureOf(F().AnNiu(i)), Gif(static_cast<int>(GifId(g_anNiuGif(2 * i + 1)))));
    }
  }
}

}  // namespace
