// Our sample plug-in, loaded from a program folder as the client loads it: every method
// reached through the C interface with its arguments, its orders, and its score data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "props/plugin_component.h"
#include "props/props_component.h"
#include "support/frame_builder.h"
#include "support/game_fixture.h"
#include "support/plugin_folder.h"

namespace {

// Every test loads the real sample through CreatePluginComponent from a fresh program folder and
// needs the Created outcome. TearDown destroys the component before the base teardown runs.
class SamplePlugin : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    folder.MakeProgramFolder(P());
    folder.InstallSample();
    PluginComponent created = CreatePluginComponent(folder.PluginPath());
    ASSERT_EQ(created.outcome, PluginLoad::Created);
    component = std::move(created.component);
  }
  void TearDown() override {
    component.reset();
    GameTest::TearDown();
  }
  // The newest log line, or an empty string when nothing has been logged.
  std::string LastLine() const {
    const std::vector<std::string> log = folder.Log();
    return log.empty() ? "" : log.back();
  }
  // An order in a frame of instruction 44.
  void Order(const std::string& text, int instruction = 44) {
    // The text goes in at byte 16 with token bytes 0x12 0x34, which the echo test expects to see
    // zeroed in what comes back.
    WireFrame frame = Frame(instruction).Text(16, text).Token(0x12, 0x34);
    component->Rec_MSG(frame);
  }
  struct Fetched {
    Integer kind = -1;
    std::string text;
    std::vector<Long> rect, style;
    std::vector<Byte> frame;
  };
  // Fetches one queued item through GetSendBuff and discards the picture it hands out.
  Fetched Next() {
    Fetched f;
    plat::Picture picture;
    component->GetSendBuff(f.style, f.rect, f.kind, f.frame, f.text, picture);
    return f;
  }

  PluginFolder folder;
  std::unique_ptr<PropsComponent> component;
};

// Every call adds one log line in call order, with booleans written as True/False. Destroying the
// component logs destroy.
TEST_F(SamplePlugin, EveryMethodIsLoggedWithItsArguments) {
  PropsComponent& c = *component;
  std::string user = "东风";
  std::string seatName = "东风";
  std::string tag = "雀神";
  std::string face = "m3";
  Byte sex = 1;
  Integer sound = TRUE16;
  Integer flag = 1;
  BaoPositions pos;
  Integer count = 0;
  BaoPoint centre, label, size, openSize;
  BaoSeatPoints seats;
  plat::Bounded<Integer, 0, 1> anim;
  plat::Picture closed, opened;
  struct Case {
    std::function<void()> call;
    const char* line;
  };
  // CheckSendBuff reports 1 here because the text order just before it queued one item.
  const Case cases[] = {
      {[&] { c.Initdll("tester", "secret", "DLL", 77, "newvxp", 2, 0); },
       "Initdll tester secret DLL 77 newvxp 2 0"},
      {[&] {
         c.GetBaoInfo(pos, count, centre, seats, label, anim, closed, size, opened, openSize);
       },
       "GetBaoInfo"},
      {[&] { c.SetUserinfo(user, seatName, 4, 0, true, sex, tag, face); },
       "SetUserinfo 东风 东风 4 0 True 1 雀神 m3"},
      {[&] { c.ClearUser(2); }, "ClearUser 2"},
      {[&] { c.rec_state(kRecStateSound, sound); }, "rec_state 1 True"},
      {[&] { c.rec_state(kRecStateSeat, false, 3); }, "rec_state 2 False 3"},
      {[&] { c.rec_state(kRecStateLink, true); }, "rec_state 3 True"},
      {[&] { c.Ainit("newvxp.xml"); }, "Ainit newvxp.xml"},
      {[&] { Order("text 你好"); }, "Rec_MSG 44 text 你好"},
      {[&] { c.CheckSendBuff(); }, "CheckSendBuff 1"},
      {[&] { Next(); }, "GetSendBuff 0"},
      {[&] { c.InitShowEnd(); }, "InitShowEnd"},
      {[&] {
         plat::Bounded<std::string, 0, 3> texts;
         plat::Bounded<Double, 0, 3> prizes;
         plat::Bounded2<std::string, 0, 1, 0, 3> chests;
         c.GetScoreInfo(texts, prizes, chests);
       },
       "GetScoreInfo 0"},
      {[&] { c.ShowGif(1, true); }, "ShowGif 1 True"},
      {[&] { c.InitShowNext(false); }, "InitShowNext False"},
      {[&] { c.SetKeyDown(112); }, "SetKeyDown 112"},
      {[&] { c.setbankstate(0); }, "setbankstate 0"},
      {[&] { c.FixBuffPos(); }, "FixBuffPos"},
      {[&] { c.ShowVxVideo(0, true, 0); }, "ShowVxVideo 0 True 0"},
      {[&] { c.UpdataMyProp(false); }, "UpdataMyProp False"},
      {[&] { c.InitExit(flag); }, "InitExit 1"},
  };
  for (const Case& k : cases) {
    k.call();
    EXPECT_EQ(LastLine(), k.line);
  }
  EXPECT_EQ(folder.Log().front(), "create");
  component.reset();
  EXPECT_EQ(LastLine(), "destroy");
}

// Eight orders queue six items in the order sent, each with its kind: text 0, label 1, echo 2,
// whisper 3, key 4, card 5. The short "label 300 60" and the unknown "dance" are logged as
// ignored, and key is queued though it came in frame 45.
TEST_F(SamplePlugin, OrdersQueueItemsOfTheirKind) {
  Order("text 道具 消息");
  Order("label 300 60 362 300 100 5 14 255 2 道具 标签");
  Order("whisper 2");
  Order("key 112", 45);
  Order("card 3");
  Order("echo");
  Order("label 300 60");
  Order("dance");
  EXPECT_EQ(component->CheckSendBuff(), 6);

  Fetched text = Next();
  EXPECT_EQ(text.kind, 0);
  EXPECT_EQ(text.text, "道具 消息") << "the last field takes the rest";
  Fetched label = Next();
  EXPECT_EQ(label.kind, 1);
  EXPECT_EQ(label.rect, (std::vector<Long>{300, 60, 362, 300}));
  EXPECT_EQ(label.style, (std::vector<Long>{100, 5, 14, 255, 2}));
  EXPECT_EQ(label.text, "道具 标签");
  // Whisper, key and card items carry only their number, as text.
  for (const auto& [kind, number] : {std::pair{3, "2"}, std::pair{4, "112"}, std::pair{5, "3"}}) {
    Fetched item = Next();
    EXPECT_EQ(item.kind, kind);
    EXPECT_EQ(item.text, number);
  }
  // The echo comes back as a 272-byte frame of instruction 45 with token zeroed and "echo" at
  // bytes 16–19.
  Fetched echo = Next();
  EXPECT_EQ(echo.kind, 2);
  ASSERT_EQ(echo.frame.size(), 272u);
  EXPECT_EQ(echo.frame[kCmdOffset], 45);
  EXPECT_EQ(echo.frame[kTokenOffset], 0);
  EXPECT_EQ(echo.frame[kTokenOffset + 1], 0);
  EXPECT_EQ(plat::GbkToUtf8(plat::Bytes(echo.frame.begin() + 16, echo.frame.begin() + 20)), "echo");
  EXPECT_EQ(component->CheckSendBuff(), 0);

  const std::vector<std::string> log = folder.Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "ignored label 300 60"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "ignored dance"), log.end());
}

// Settle and chest orders only collect data until frame 46. The chest order for seat 3 also sets
// that seat's prize to 12.5. The data is handed out once, and the call after that returns 0 and
// leaves the caller's arrays as they were.
TEST_F(SamplePlugin, ScoreDataIsGivenOnceAfterTheSettleFrame) {
  plat::Bounded<std::string, 0, 3> texts;
  plat::Bounded<Double, 0, 3> prizes;
  plat::Bounded2<std::string, 0, 1, 0, 3> chests;
  Order("settle 0 50 道具结算|奖励 50 金币");
  Order("chest 3 12.5 宝箱 一|二");
  Order("settle 4 1 no such seat");
  EXPECT_EQ(component->GetScoreInfo(texts, prizes, chests), 0) << "not before the frame 46";
  Order("", 46);
  EXPECT_EQ(component->GetScoreInfo(texts, prizes, chests), 1);
  EXPECT_EQ(texts(0), "道具结算|奖励 50 金币");
  EXPECT_EQ(prizes(0), 50);
  EXPECT_EQ(prizes(3), 12.5);
  EXPECT_EQ(chests(0, 3), "宝箱");
  EXPECT_EQ(chests(1, 3), "一|二");
  EXPECT_EQ(texts(1), "");
  EXPECT_EQ(component->GetScoreInfo(texts, prizes, chests), 0) << "once";
  EXPECT_EQ(chests(1, 3), "一|二") << "a 0 leaves the caller's data alone";
}

}  // namespace
