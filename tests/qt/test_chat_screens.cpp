// The chat log and the quick phrases over the table at both screen sizes, as the player sees
// them: grabbed with the windows painted over the table where they stand, to
// <build>/screens/chat_log_<width>.png, phrases_text_<width>.png and phrases_voice_<width>.png.
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <string>

#include "chat/chat.h"
#include "chat/chat_windows.h"
#include "qt_fixture.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "table_screen.h"

namespace {

// Each test runs once per screen in kBothScreens, its shots named by the screen's width.
class ChatScreens : public QtTest, public ::testing::WithParamInterface<Screen> {
 protected:
  // The start-up layout at the screen's size with an empty desk and every wall tile face down; the
  // window is shown and pumped, so the table is already painted when a test opens a window over
  // it.
  MainFormT& LayOutTable() {
    MainFormT& f = LayOutScreen(GetParam());
    ClearDesk();
    ShowWallBacks();
    f.Show();
    P().Pump(30);
    return f;
  }
  // The table with one window over it, where the window stands on the screen.
  QImage Grab(const MainFormT& f, const plat::Form& over, const std::string& name) {
    // Pumps first, so the window a click has just opened is laid out and painted before either
    // grab.
    P().Pump(30);
    QWidget* table = WindowOf(f);
    QWidget* window = WindowOf(over);
    // The table's grab in RGB32, with the window's grab painted over it afterwards.
    QImage shot = table->grab().toImage().convertToFormat(QImage::Format_RGB32);
    {
      QPainter painter(&shot);
      // The window is painted at its own opacity and at its offset from the table's top-left, as a
      // see-through window would look over the table.
      painter.setOpacity(window->windowOpacity());
      painter.drawPixmap(window->geometry().topLeft() - table->geometry().topLeft(),
                         window->grab());
    }
    SaveShot(shot, name + "_" + std::to_string(GetParam().width));
    // The whole window stands over the table.
    EXPECT_TRUE(table->geometry().contains(window->geometry())) << name;
    return shot;
  }
  // How many rows of the list show something darker than its panel: lines of text.
  static int TextRows(const QImage& shot, const plat::Form& w, const plat::ListBox& list) {
    // The form's Left and Top are in twips and divided down to pixels, while the list's Left, Top
    // and size are added as they stand. The rightmost 20 pixels of the list are left out of the
    // scan.
    const QRect r(QPoint(static_cast<int>(w.Left() / plat::kTwipsPerPixel + list.Left()),
                         static_cast<int>(w.Top() / plat::kTwipsPerPixel + list.Top())),
                  QSize(static_cast<int>(list.Width()) - 20, static_cast<int>(list.Height())));
    int rows = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
      for (int x = r.left(); x <= r.right(); ++x) {
        // A row counts once, at its first pixel with lightness under 110. The result is therefore
        // a count of pixel rows crossed by text, not of lines, and 60 such rows means several
        // lines.
        if (shot.pixelColor(x, y).lightness() < 110) {
          ++rows;
          break;
        }
      }
    }
    return rows;
  }
};

TEST_P(ChatScreens, TheLogShowsWrappedLinesOverTheTable) {
  MainFormT& f = LayOutTable();
  const char* lines[] = {
      "安娜说道: 大家好",
      "Bob说道: 今天手气不错，先来一局再说，输了可别怪我没提醒你们哦，哈哈哈哈哈",
      "你说道: hello",
      "Cy对你说: 等一下我去倒杯水",
      "（发送消息太快！）",
      "安娜说道: The quick brown fox jumps over the lazy dog, twice over and back.",
      "系统提示: 玩家 Bob 离开了游戏",
      "你对安娜说: 好的",
      "Bob说道: 快点出牌吧。",
      "安娜说道: 这牌打得好！",
  };
  for (const char* line : lines)
    AddToChatLog(line);
  // Opens the log after all ten lines went in while it was hidden.
  Lbchat_Click();
  const Talk& log = plat::TheForm<Talk>();
  // Ten lines added, at least twelve entries: the long lines take more than one entry each.
  EXPECT_GE(log.Text1.ListCount(), 12);
  const QImage shot = Grab(f, log, "chat_log");
  // The Qt widget behind Text1; the cast gives null if it is not a QListWidget, which the
  // assertion stops on.
  auto* list = dynamic_cast<QListWidget*>(ViewOf(log).NativeWidget(log.Text1));
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(
      list->viewport()->rect().contains(list->visualItemRect(list->item(list->count() - 1))))
      << "scrolled to the newest line while hidden, the log opens on it";
  EXPECT_GE(TextRows(shot, log, log.Text1), 60) << "the list shows several lines of text";
}

TEST_P(ChatScreens, ThePhrasesShowOneListAtATime) {
  MainFormT& f = LayOutTable();
  // The two lists get different phrases, eight and nine, so their shots cannot match by chance.
  g_quickPhrases(0) = {"大家好，今天手气怎么样？",
                       "请快一点出牌。",
                       "这把牌真难打。",
                       "好牌！佩服佩服。",
                       "别急，让我想一想。",
                       "网络有点卡，请稍等。",
                       "再来一局吧！",
                       "谢谢各位，玩得很开心。"};
  g_quickPhrases(1) = {"大家好！",     "快点出牌吧。",         "这牌打得好！",
                       "运气真不错。", "不好意思，我先走了。", "别着急，慢慢来。",
                       "再来一局！",   "谢谢大家。",           "再见！"};
  imgword1_Click();
  const huifu& phrases = plat::TheForm<huifu>();
  const QImage text = Grab(f, phrases, "phrases_text");
  EXPECT_GE(TextRows(text, phrases, phrases.List1), 60);
  // Switches the same window to the second list; the shots must then differ.
  imgword2_Click();
  const QImage voice = Grab(f, phrases, "phrases_voice");
  EXPECT_GE(TextRows(voice, phrases, phrases.List2), 60);
  EXPECT_NE(text, voice);
}

INSTANTIATE_TEST_SUITE_P(BothScreens, ChatScreens, ::testing::ValuesIn(kBothScreens), ScreenName);

}  // namespace
