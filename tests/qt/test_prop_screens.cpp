// The props plug-in's displays on the screen at both window sizes: its label and its messages
// in the ticker over a dealt table, and the settlement of a drawn hand in the score sheet,
// grabbed to <build>/screens/prop_label_<width>.png and prop_settlement_<width>.png.
#include <stdlib.h>

#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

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

INSTANTIATE_TEST_SUITE_P(BothScreens, PropScreens, ::testing::ValuesIn(kBothScreens), ScreenName);

}  // namespace
