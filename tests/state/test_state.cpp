// Program-wide state: checked bounds, start values and the reset groups.
#include <gtest/gtest.h>

#include "props/props_component.h"
#include "services/pictures.h"
#include "services/sound.h"
#include "state/link_state.h"
#include "state/table_state.h"
#include "support/game_fixture.h"

namespace {

using StateTest = GameTest;

// custom(4).mj(30) is inside the bounds while custom(5) and mj(31) are not. g_revealPai rows begin
// at 1, g_loginFrame spans 0 to 271, and g_recvBuf ends before kRingSize. Any index outside these
// is a run-time failure.
TEST_F(StateTest, ArraysKeepTheirDeclaredBounds) {
  EXPECT_NO_THROW(custom(4).mj(30));
  EXPECT_THROW(custom(5), plat::RuntimeFailure);
  EXPECT_THROW(custom(0).mj(31), plat::RuntimeFailure);
  EXPECT_THROW(g_revealPai(0, 0), plat::RuntimeFailure) << "rows start at 1";
  EXPECT_NO_THROW(g_revealPai(3, 20));
  EXPECT_THROW(Detail(-1), plat::RuntimeFailure);
  EXPECT_THROW(g_mingGangKind(16, 0), plat::RuntimeFailure);
  EXPECT_NO_THROW(g_loginFrame(0));
  EXPECT_NO_THROW(g_loginFrame(271));
  EXPECT_THROW(g_loginFrame(272), plat::RuntimeFailure) << "wire offsets 0..271";
  EXPECT_THROW(g_recvBuf(kRingSize), plat::RuntimeFailure);
}

// Each value set below differs from its start value, so InitProgramState must restore every one.
// The picture tables are emptied rather than refilled, and the props component is released.
TEST_F(StateTest, StartValuesAreRestoredFromADirtiedState) {
  g_curPaiImage = 17;
  g_bAnNiuFlag = 0;
  g_handPhase = 1;
  g_countDownLen = 3;
  g_bCanChat = 0;
  g_scaleX = 0.78125f;
  custom(2).mj(7).pai = 0x47;
  Detail(1).username = "x";
  g_shuffleCaption(2) = "";
  g_recvBuf(34815) = 9;
  g_bReadyCount = true;
  g_bSound = g_bMusic = FALSE16;
  g_voicePath = "/x/";
  InitGifTables();
  // A component is installed here, so the reset has to drop it back to null.
  Prop_GameDll = std::make_unique<NullPropsComponent>();
  Prop_GameDllState = 2;

  InitProgramState();

  EXPECT_EQ(g_curPaiImage, -1);
  EXPECT_EQ(g_prevPaiImage, -1);
  EXPECT_EQ(g_bAnNiuFlag, TRUE16);
  EXPECT_EQ(g_handPhase, 2);
  EXPECT_EQ(g_countDownLen, 8);
  EXPECT_EQ(g_bCanChat, TRUE16);
  EXPECT_EQ(g_scaleX, 1.0f);
  EXPECT_EQ(custom(2).mj(7).pai, 0);
  EXPECT_EQ(Detail(1).username, "");
  EXPECT_EQ(g_shuffleCaption(0), "正在随机换座中..");
  EXPECT_EQ(g_shuffleCaption(2), "正在随机换座中....");
  EXPECT_EQ(g_recvBuf(34815), 0);
  EXPECT_FALSE(g_bReadyCount);
  EXPECT_EQ(g_bSound, TRUE16);
  EXPECT_EQ(g_bMusic, TRUE16);
  EXPECT_EQ(g_voicePath, "");
  EXPECT_EQ(g_paiGif(0), "") << "the picture tables are filled by start-up";
  EXPECT_EQ(Prop_GameDll, nullptr);
  EXPECT_EQ(Prop_GameDllState, 0);
}

// ResetTableState clears the pending and running flags, their tick counters, the table flags, the
// dispatch mark and the idle count, and sets g_bAnNiuFlag back to TRUE16. The round number,
// reconnect and shuffle flags and the wealth are set as well, but they must survive the reset.
TEST_F(StateTest, ResetTableStateClearsTheTasksAndTableFlagsOnly) {
  g_bSendPending = g_bDataArrived = g_bLoginPending = g_bBlink = true;
  g_bTurnCount = g_bReadyCount = g_bWatchLink = true;
  g_sendTicks = 1, g_recvTicks = 2, g_loginTicks = 3, g_blinkTicks = 4;
  g_turnTicks = 5, g_readyTicks = 6, g_watchLinkTicks = 7, g_speakTicks = 8;
  g_bSpeakShow = g_bPlaying = g_bRoundEnd = g_bConnecting = g_bDeskInit = TRUE16;
  g_dispatchMark = 3;
  g_idleCount = 2;
  g_bAnNiuFlag = 0;
  // Not part of this group: the caller's own steps or other procedures clear these.
  g_juNum = 5;
  g_bCanRecon = TRUE16;
  g_bShuffle = TRUE16;
  g_wealth(1) = 40;

  ResetTableState();

  for (bool flag : {g_bSendPending, g_bDataArrived, g_bLoginPending, g_bBlink, g_bTurnCount,
                    g_bReadyCount, g_bWatchLink})
    EXPECT_FALSE(flag);
  // The 16-bit flags sit in this Integer list, so for them cleared means 0.
  for (Integer v : {g_sendTicks, g_recvTicks, g_loginTicks, g_blinkTicks, g_turnTicks, g_readyTicks,
                    g_watchLinkTicks, g_speakTicks, g_bSpeakShow, g_bPlaying, g_bRoundEnd,
                    g_bConnecting, g_bDeskInit, g_dispatchMark, g_idleCount})
    EXPECT_EQ(v, 0);
  EXPECT_EQ(g_bAnNiuFlag, TRUE16);
  EXPECT_EQ(g_juNum, 5);
  EXPECT_EQ(g_bCanRecon, TRUE16);
  EXPECT_EQ(g_bShuffle, TRUE16);
  EXPECT_EQ(g_wealth(1), 40);
}

}  // namespace
