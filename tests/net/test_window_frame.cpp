// The window frame painted on large screens, resizing, the unload, the keep-alive and the
// seat-change captions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "net/rings.h"
#include "net/window_frame.h"
#include "platform/form.h"
#include "props/props_component.h"
#include "services/sound.h"
#include "state/link_state.h"
#include "state/table_state.h"
#include "support/recording_props.h"
#include "support/sound_files.h"
#include "support/startup_fixture.h"

namespace {

class WindowFrame : public StartupTest {};

// A speech bubble as the chat subsystem makes them: a window captioned "speakbox".
template <int N>
class Bubble : public plat::Form {
 public:
  // Each N is its own type, which is how a test gets two separate bubbles.
  Bubble() : plat::Form("frmSpeakBox") { SetCaption("speakbox"); }
};

TEST_F(WindowFrame, TheFramePiecesAndButtonsFollowTheWindowsSize) {
  P().screenWidth = 1280;
  P().screenHeight = 1024;
  MainFormT& f = Start();
  ASSERT_EQ(f.Width(), 15600);
  const std::vector<plat::PaintOp>& ops = f.PaintOps();
  // On 1280x1024 the frame is painted twice, eight pieces each time; the checks read the last
  // eight, which is the painting at the final size.
  ASSERT_EQ(ops.size(), 16u);
  struct Rect {
    double x, y, w, h, sx, sy, sw, sh;
  };
  // The corners are 120 x 300 skin strips taken from source x 0 and 570; the edges stretch
  // 120-twip strips, with the top edge going from 120 to 15360 and the sides from 2880 to 11520;
  // the bottom row sits at 300 + 11520 = 11820.
  const Rect want[] = {
      {0, 0, 120, 300, 0, 0, 120, 300},
      {120, 0, 15360, 300, 120, 0, 120, 300},
      {15480, 0, 120, 300, 570, 0, 120, 300},
      {0, 300, 120, 11520, 0, 300, 120, 2880},
      {15480, 300, 120, 11520, 570, 300, 120, 2880},
      {0, 11820, 120, 120, 0, 3180, 120, 120},
      {120, 11820, 15360, 120, 120, 3180, 120, 120},
      {15480, 11820, 120, 120, 570, 3180, 120, 120},
  };
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const plat::PaintOp& op = ops[static_cast<std::size_t>(8 + i)];
    const Rect& r = want[i];
    EXPECT_EQ(op.picture, f.Skin.GetPicture());
    EXPECT_EQ((std::vector<double>{op.dx, op.dy, op.dw, op.dh, op.sx, op.sy, op.sw, op.sh}),
              (std::vector<double>{r.x, r.y, r.w, r.h, r.sx, r.sy, r.sw, r.sh}));
  }

  const plat::Image& close = f.ImgClose(0);
  const plat::Image& min = f.ImgMin(0);
  // The close button sits 70 twips in from the right, minimise 30 twips to its left, and LbMove
  // fills the space from 290 up to minimise.
  EXPECT_EQ(close.Left(), f.ScaleWidth() - close.Width() - 70);
  EXPECT_EQ(close.Top(), 25);
  EXPECT_EQ(close.GetPicture(), f.ImgClose(1).GetPicture());
  EXPECT_EQ(min.Left(), close.Left() - min.Width() - 30);
  EXPECT_EQ(min.GetPicture(), f.ImgMin(1).GetPicture());
  EXPECT_EQ(f.LbMove.Left(), 290);
  EXPECT_EQ(f.LbMove.Left() + f.LbMove.Width(), min.Left());
  EXPECT_EQ(f.LbMove.Height(), close.Height() + 50);
  EXPECT_EQ(f.ImgIcon.GetPicture(), f.Icon());
  EXPECT_EQ((std::vector<double>{f.ImgIcon.Left(), f.ImgIcon.Top(), f.ImgIcon.Width()}),
            (std::vector<double>{50, 50, 240}));
  EXPECT_EQ(f.lcaption.Left(), 300);
  EXPECT_EQ(f.lcaption.ForeColor(), 0xFFFFFFu);
  EXPECT_TRUE(f.m_bSkinNormal);
}

TEST_F(WindowFrame, MinimisingHidesTheBubblesAndRestoringWakesTheGameUp) {
  MainFormT& f = Start();
  RecordingPropsComponent& props = InstallRecordingProps(1);
  plat::TheForm<Bubble<1>>().Show();
  plat::TheForm<Bubble<2>>().Show();
  // State 1 minimises the window, and that hides every bubble.
  f.SetWindowState(1);
  EXPECT_FALSE(plat::TheForm<Bubble<1>>().Visible());
  EXPECT_FALSE(plat::TheForm<Bubble<2>>().Visible());

  // The boss-key flag is set and the countdown and idle count are spoiled, so the restore can be
  // seen resetting them: countdown back to 8, hidden and idle to 0, and FixBuffPos called once.
  g_bHidden = TRUE16;
  g_countDownLen = 0;
  g_idleCount = 2;
  f.SetWindowState(0);
  EXPECT_FALSE(plat::TheForm<Bubble<1>>().Visible()) << "not shown again";
  EXPECT_EQ(g_countDownLen, 8);
  EXPECT_EQ(g_bHidden, 0);
  EXPECT_EQ(g_idleCount, 0);
  EXPECT_EQ(std::count(props.calls.begin(), props.calls.end(), "FixBuffPos"), 1);
  EXPECT_FALSE(f.TopMost());

  // Not hidden by the boss key: the countdown keeps its length. With hands played the
  // bubbles are made transparent and topmost for their next showing.
  g_countDownLen = 3;
  g_juNum = 1;
  f.SetWindowState(1);
  plat::TheForm<Bubble<1>>().Show();
  f.SetWindowState(0);
  EXPECT_EQ(g_countDownLen, 3);
  plat::Form& bubble = plat::TheForm<Bubble<1>>();
  EXPECT_FALSE(bubble.Visible());
  EXPECT_EQ(bubble.Opacity(), 0);
  EXPECT_TRUE(bubble.TopMost());
}

TEST_F(WindowFrame, UnloadingPutsTheWindowProcedureBackStopsTheSoundAndEnds) {
  SoundFolder folder;
  P().programFolder = folder.ProgramFolder();
  MainFormT& f = Start();
  InstallRecordingProps(1);
  ASSERT_TRUE(P().sound.playing) << "the tune";
  int before = 0;
  // This stub stands for the procedure that was replaced; it counts its calls and answers 7, so
  // the unload can be seen handing messages back to it.
  g_prevWndProc = [&before](std::uint32_t, std::uint32_t, std::uint32_t) {
    ++before;
    return 7u;
  };
  EXPECT_THROW(plat::UnloadForm(f), plat::ProgramEnded);
  EXPECT_FALSE(P().sound.playing);
  // Unloading also clears the props component that InstallRecordingProps put in place.
  EXPECT_EQ(Prop_GameDll, nullptr);
  EXPECT_EQ(f.DeliverWindowMessage(0x465, 0, 0), 7u) << "the old procedure answers again";
  EXPECT_EQ(before, 1);
}

TEST_F(WindowFrame, TheKeepAliveCarriesTheOwnSeatEveryFiveSeconds) {
  plat::HeadlessSocket& peer = StartLoggedIn();
  MainFormT& f = Start();
  custom(0).seat = 8;
  f.TimerKeepAlive.SetEnabled(true);
  // At 4990 ms no frame has gone yet; by 5090 exactly one has.
  P().Advance(4990);
  EXPECT_TRUE(peer.sends.empty());
  P().Advance(100);
  ASSERT_EQ(peer.sends.size(), 1u);
  const plat::Bytes& frame = peer.sends[0];
  EXPECT_EQ(frame[kCmdOffset], CMD_KEEPALIVE);
  EXPECT_EQ(frame[kSeatOffset], 8);
  EXPECT_TRUE(std::all_of(frame.begin() + kValueOffset, frame.begin() + kBodyOffset,
                          [](Byte b) { return b == 0; }));

  peer.PeerClose();
  // Once the peer has closed, the next beat does not send; its frame waits in the send ring,
  // exactly one kFrameSize long.
  P().Advance(5000);
  EXPECT_EQ(peer.sends.size(), 1u);
  EXPECT_EQ(SendBytesWaiting(), kFrameSize) << "kept in the ring while disconnected";
}

TEST_F(WindowFrame, TheSeatChangeCaptionCyclesThroughItsFourTexts) {
  MainFormT& f = Start();
  // Starting from index 0, five ticks give two to five dots and then wrap back to two.
  g_shuffleIndex = 0;
  std::vector<std::string> shown;
  for (int i = 0; i < 5; ++i) {
    TimerShuffle_Timer();
    shown.push_back(f.LblShuffle.Caption());
  }
  EXPECT_EQ(shown,
            (std::vector<std::string>{"正在随机换座中..", "正在随机换座中...", "正在随机换座中....",
                                      "正在随机换座中.....", "正在随机换座中.."}));
}

}  // namespace
