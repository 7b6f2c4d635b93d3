// The hall's orders over real datagram sockets: the main window with the hall's procedure
// behind its caption, and a hall endpoint that asks and listens.
#include <QTemporaryDir>
#include <cstdlib>

#include "net/hall_link.h"
#include "platform/window_link.h"
#include "qt_fixture.h"
#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "table/form_layout.h"
#include "wiring/program_state.h"

namespace {

class QtHallOrders : public QtTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    setenv("TARMJ_LINK_DIR", dir.path().toUtf8().constData(), 1);
    QtTest::SetUp();
    ASSERT_TRUE(hall.Bind("大厅"));
    InitProgramState();
    g_hallCaption = "大厅";
    InitGifTables();
    InitFormLayout();
    InitFormLayout2();
    MainForm().WindowProc = [](std::uint32_t m, std::uint32_t w, std::uint32_t l) {
      return HallWndProc(m, w, l);
    };
    MainForm().EnableWindowLink();
  }
  void TearDown() override {
    QtTest::TearDown();
    hall.Unbind();
    unsetenv("TARMJ_LINK_DIR");
  }
  // Posts the order and waits (generously) for the client's answer.
  std::optional<std::uint32_t> Ask(std::uint32_t order) {
    if (!hall.Post("Tarrow麻将", order)) return std::nullopt;
    std::optional<std::uint32_t> answer;
    PumpUntil(
        [&] {
          for (const plat::LinkIncoming& in : hall.ReceivePending())
            answer = in.msg.message;
          return answer.has_value();
        },
        5000);
    return answer;
  }
  QTemporaryDir dir;
  plat::LinkEndpoint hall;
};

TEST_F(QtHallOrders, QuestionsAndTheLeaveOrderAreAnsweredThroughTheLink) {
  custom(0).name = "me";
  g_bPlaying = TRUE16;
  EXPECT_EQ(Ask(HALL_PLAYING), HALL_PLAYING);
  EXPECT_EQ(Ask(HALL_LEAVE_ASK), HALL_PLAYING);
  EXPECT_EQ(custom(0).name, "me");  // still seated during the hand

  g_bPlaying = FALSE16;
  EXPECT_EQ(Ask(HALL_PLAYING), HALL_LEFT);
  EXPECT_EQ(Ask(HALL_LEAVE_ASK), HALL_LEFT);
  EXPECT_EQ(custom(0).name, "");
  EXPECT_EQ(MainForm().WindowState(), 1);
}

}  // namespace
