// The props plug-in's displays on the screen at both window sizes: its label and its messages
// in the ticker over a dealt table, the settlement of a drawn hand in the score sheet, and
// the chest draw (the own five chests, the prize label at its last frame), grabbed to
// <build>/screens/prop_label_<width>.png, prop_settlement_<width>.png, prop_chests_<width>.png
// and prop_chest_prize_<width>.png.
#include <stdlib.h>

#include <fstream>
#include <iterator>

#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "prop_results/prop_results.h"
#include "props/props_display.h"
#include "qt_fixture.h"
#include "results/hand_records.h"
#include "results/result_forms.h"
#include "results/result_windows.h"
#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/props_state.h"
#include "state/table_state.h"
#include "support/recording_props.h"
#include "support/temp_dir.h"
#include "table_screen.h"

namespace {

class PropScreens : public QtTest, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    QtTest::SetUp();
    setenv("TARMJ_DATA_DIR", data_.Path().c_str(), 1);
    ForgetHandRecordFile();
    MainFormT& f = LayOutScreen(GetParam());
    SeatTheTable();
    StartDealtWall();
    f.Show();
  }
  void TearDown() override {
    ForgetHandRecordFile();
    unsetenv("TARMJ_DATA_DIR");
    QtTest::TearDown();
  }
  // The main window with another window painted over it where it stands.
  QImage Grab(plat::Form* window, const std::string& name) {
    P().Pump(30);
    QImage shot = WindowOf(MainForm())->grab().toImage();
    if (window) {
      const double tw = plat::kTwipsPerPixel;
      const QPoint at(static_cast<int>((window->Left() - MainForm().Left()) / tw),
                      static_cast<int>((window->Top() - MainForm().Top()) / tw));
      QPainter p(&shot);
      p.drawImage(at, WindowOf(*window)->grab().toImage());
    }
    SaveShot(shot, name + "_" + std::to_string(GetParam().width));
    return shot;
  }
  // Some pixel of the control's rectangle is of the colour.
  static bool Shows(const QImage& shot, const plat::Control& c, QColor colour) {
    const plat::RectPx r = c.AbsoluteRectPx();
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y) {
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
        if (shot.pixelColor(x, y) == colour) return true;
      }
    }
    return false;
  }

  TempDir data_{"tarmj-prop-screens"};
};

TEST_P(PropScreens, TheLabelStandsWhereItsRectangleSaysAndMessagesRunInTheTicker) {
  const float s = GetParam().scale;
  auto px = [s](double design) { return static_cast<Long>(design * s); };
  ShowPropLabel("恭喜您获得道具：金币卡 x2", {px(320), px(40), px(352), px(300)},
                {100, 50, 14, 0x00FFFF, 2});
  std::vector<std::string> messages = {
      "道具消息：东风使用了鲜花",
      "道具消息：这是一条很长很长的道具消息，超过四十五个字符的部分在跑马灯上看不到，"
      "但在聊天记录里完整保留"};
  for (std::string& m : messages)
    ShowPropMessage(m);
  const QImage shot = Grab(nullptr, "prop_label");
  EXPECT_TRUE(Shows(shot, MainForm().LbProp, QColor(0xFF, 0xFF, 0x00)));
}

TEST_P(PropScreens, TheSettlementListsTheComponentsLinesUnderTheDraw) {
  const char* names[] = {"东方不败", "Player_2", "小李飞刀", "麻将高手"};
  for (Integer k = 0; k <= 3; ++k) {
    ShowPlayerOnResultWindows(k, GifId(g_touGif(3 * k + 2)), names[k]);
    g_juPlayer(k).name = names[k];
    ClearScoreSeatLines(k);
    Detail(k).ucoin = 1000;
  }
  InstallRecordingProps(1);
  g_juNum = 2;
  g_propScoreText(0) = "道具结算：|幸运星 +30 金币|保险卡 抵扣 10 金币";
  g_propPrize(0) = 20;
  g_propScoreText(2) = "道具结算：|使用了臭鸡蛋";
  g_propPrize(2) = -5;
  ShowPropSettlement();
  Score& score = plat::TheForm<Score>();
  ASSERT_TRUE(score.Visible());
  const QImage shot = Grab(&score, "prop_settlement");
  EXPECT_EQ(score.State(0).ListCount(), 6);
  EXPECT_EQ(MainForm().Number.Caption(), "15");
}

// The sample plug-in's chest pictures, as the build draws them beside it.
plat::Picture ChestPicture(const std::string& name) {
  std::ifstream in(std::string(TARMJ_PLUGIN_FOLDER) + "/" + name, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  return plat::Plat().PictureFromBytes(bytes, name);
}

// The sample plug-in's chests at the screen's scale: three groups of five, the own first.
TEST_P(PropScreens, TheOwnChestsWaitForAPickAndThePrizeLabelEndsWithEveryPrize) {
  const double s = GetParam().scale;
  InstallRecordingProps(2);
  MainFormT& f = MainForm();
  const double tops[3] = {320, 160, 480};
  for (Integer k = 0; k <= 14; ++k) {
    g_baoPos(k, 0) = static_cast<Long>((288 + 96 * (k % 5)) * s);
    g_baoPos(k, 1) = static_cast<Long>(tops[k / 5] * s);
    if (!f.ImgProp.Exists(k)) f.ImgProp.Load(k);
  }
  g_baoPosCount = 15;
  g_baoCentre(0) = static_cast<Long>(512 * s);
  g_baoCentre(1) = static_cast<Long>(384 * s);
  g_baoLabelPos(0) = static_cast<Long>(512 * s);
  g_baoLabelPos(1) = static_cast<Long>(240 * s);
  g_baoPic = ChestPicture("chest.png");
  g_baoOpenPic = ChestPicture("chest_open.png");
  ASSERT_TRUE(g_baoPic && g_baoOpenPic);
  for (Integer i = 0; i <= 1; ++i)
    g_baoPicSize(i) = g_baoOpenPicSize(i) = static_cast<Long>(64 * s);
  g_propPrize(0) = 200;
  g_baoInfo(0, 0) = "宝箱奖励";
  g_baoInfo(1, 0) = "恭喜您打开宝箱|获得 200 金币";
  g_propPrize(3) = 60;
  g_baoInfo(0, 3) = "右家宝箱";

  PlayBaoXiang();
  EXPECT_EQ(f.LbProp.Caption(), "请选择一个宝箱打开\r\n5");
  Grab(nullptr, "prop_chests");
  for (Integer k = 0; k <= 14; ++k)
    EXPECT_EQ(f.ImgProp(k).Visible(), k < 5) << k;

  // The prize label as the animation's last frame leaves it, the chests gone to the middle.
  for (Integer k = 0; k <= 4; ++k)
    f.ImgProp(k).SetVisible(false);
  g_baoFrames = 20;
  ShowChestPrize(-1);
  ShowChestPrize(g_baoFrames);
  EXPECT_EQ(f.LbProp.Caption(),
            "宝箱奖励200金币\r\n恭喜您打开宝箱\r\n获得 200 金币\r\n右家宝箱 60金币");
  const QImage shot = Grab(nullptr, "prop_chest_prize");
  EXPECT_TRUE(Shows(shot, f.LbProp, QColor(0xFF, 0xFF, 0x00)));
  g_bBaoPhase = 0;
  g_bBaoCountdown = 0;
}

INSTANTIATE_TEST_SUITE_P(BothScreens, PropScreens, ::testing::ValuesIn(kBothScreens), ScreenName);

}  // namespace
