// Setting tiles aside (kou) while the hand is dealt: the offer of the own deal frames and the
// other seats' reports, the player's three answers and their frames, the two-layer kou rows
// with declared honours face up, and the notice that says why a choice was refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "main_loop/countdowns.h"
#include "net/rings.h"
#include "play/chu_pai.h"
#include "play/kou_row.h"
#include "play/kou_senders.h"
#include "play/turn.h"
#include "services/helpers.h"
#include "support/turn_fixture.h"
#include "ui/kou_buttons.h"

namespace {

// Every byte of the first frame the program queued for the server.
// The seconds of the ready countdown as the scheduler would tick them, past its end.
void RunReadyCountdown(int seconds) {
  // Ticks stop as soon as g_bReadyCount is false, so asking for more seconds than the countdown
  // holds calls ReadyCountdownTask no further once the flag drops.
  for (int i = 0; i < seconds; ++i)
    if (g_bReadyCount) ReadyCountdownTask();
}

// Reads kFrameSize bytes from the ring's read index, wrapping modulo kRingSize, without moving
// g_sendRead; a test that wants a later frame first sets g_sendRead to g_sendWrite.
std::vector<Byte> FirstQueuedFrame() {
  std::vector<Byte> out;
  for (Long i = 0; i < kFrameSize; ++i)
    out.push_back(g_sendBuf((g_sendRead + i) % kRingSize));
  return out;
}

// OwnDeal writes report k's seat at byte 20 + 2k, its count at 21 + 2k and its mask at 29 + 2k.
struct Report {
  Byte seat, count, mask;
};

// The play code keeps its state in globals, so a loop over cases calls NewHand and resets the send
// ring or the notice form itself before each case.
class Kou : public TurnTest {
 protected:
  void SetUp() override {
    TurnTest::SetUp();
    // Each test starts with hand phase 0; the rows below take picture bases from 60 + 12 * rel,
    // that is 72, 84 and 96 for seats 1 to 3.
    g_handPhase = 0;
    // The other seats' rows hold what three rounds dealt them.
    for (Integer rel = 1; rel <= 3; ++rel)
      GiveRow(rel, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, static_cast<Integer>(60 + 12 * rel));
  }
  // An own deal frame: four tiles, the offer's limit and buttons, and report pairs.
  static void OwnDeal(std::vector<Integer> codes, Byte limit, Byte buttons,
                      std::vector<Report> reports = {}) {
    // Codes fill indices 0 to 3 in order; a shorter list leaves the rest as constructed.
    plat::Bounded<Integer, 0, 3> tiles;
    for (std::size_t i = 0; i < codes.size(); ++i)
      tiles(static_cast<long>(i)) = codes[i];
    WireFrame frame;
    // Byte 16 carries the offer's limit and byte 17 its buttons; bytes with no report keep their
    // default.
    frame(16) = limit;
    frame(17) = buttons;
    for (std::size_t k = 0; k < reports.size(); ++k) {
      const int at = static_cast<int>(2 * k);
      frame(20 + at) = reports[k].seat;
      frame(21 + at) = reports[k].count;
      frame(29 + at) = reports[k].mask;
    }
    // Each call is one four-tile round for the own seat, so tests call it twice to reach the
    // second round.
    NextTurn(kOwnSeat, 4, tiles, frame);
  }
  // A tile counts as raised when its top sits above handY; the tests lift tiles 10 pixels and
  // lower them by moving them back to handY.
  static bool Raised(Integer slot) {
    return MainForm().MJ_Image(custom(0).mj(slot).image).Top() < custom(0).handY;
  }
  // Notice reads the message caption, while NoticeShown asks the form registry whether ChuPai is
  // loaded.
  static std::string Notice() { return plat::TheForm<ChuPai>().message.Caption(); }
  static bool NoticeShown() { return plat::FormRegistry::Instance().IsLoaded<ChuPai>(); }
};

TEST_F(Kou, AnOwnDealFrameOpensTheOfferItsBytesName) {
  struct Case {
    const char* what;
    Byte limit, buttons;
    Integer ownCaption;
    bool countdown;
    Integer seconds;
    bool wind, kou;
    Integer raised;
  };
  // Read the rows as follows. A nonzero limit starts the countdown (g_bKouPending -1) and raises
  // that many fresh tiles. Two buttons show the two kou buttons, one adds the wind button at limit
  // 4, and none shows no button. A g_bOwnCaption of -1 lengthens the count from 5 to 8.
  const Case cases[] = {
      {"no offer", 0, 1, 0, false, 0, false, false, 0},
      {"two tiles, two buttons", 2, 2, 0, true, 5, false, true, 2},
      {"the longer count of an own caption", 2, 2, -1, true, 8, false, true, 2},
      {"three buttons", 4, 1, 0, true, 5, true, true, 4},
      {"no button", 1, 0, 0, true, 5, false, false, 1},
  };
  for (const Case& c : cases) {
    NewHand();
    HideActionButtons();
    MainForm().Number.SetVisible(false);
    g_bReadyCount = false;
    g_bOwnCaption = c.ownCaption;
    // The first deal carries no offer and fills the first four slots; the second fills the next
    // four, which are the only ones left enabled.
    OwnDeal({0x11, 0x12, 0x13, 0x14}, 0, 0);
    OwnDeal({0x21, 0x22, 0x23, 0x24}, c.limit, c.buttons);
    MainFormT& f = MainForm();
    EXPECT_EQ(g_bKouPending, c.countdown ? -1 : 0) << c.what;
    EXPECT_EQ(g_bReadyCount, c.countdown) << c.what;
    EXPECT_EQ(f.Number.Visible(), c.countdown) << c.what;
    if (c.countdown) {
      EXPECT_EQ(f.Number.Caption(), std::to_string(c.seconds)) << c.what;
    }
    EXPECT_EQ(f.ImgWind(0).Visible(), c.wind) << c.what;
    EXPECT_EQ(f.imgKoupai(0).Visible(), c.kou) << c.what;
    EXPECT_EQ(f.imgKoupai(1).Visible(), c.kou) << c.what;
    if (c.wind) {
      EXPECT_DOUBLE_EQ(f.imgKoupai(0).Left(), 490) << c.what;
      EXPECT_DOUBLE_EQ(f.imgKoupai(0).Top(), 500) << c.what;
    }
    const HandInfo& own = custom(0);
    for (Integer k = 0; k < 8; ++k) {
      const Integer slot = static_cast<Integer>(own.handStart + k);
      const bool fresh = k >= 4;
      EXPECT_EQ(OwnTile(slot).Enabled(), fresh) << c.what << " slot " << slot;
      // For example, a limit of 2 lifts slots handStart + 4 and + 5, each 10 pixels above handY.
      EXPECT_EQ(Raised(slot), fresh && k - 4 < c.raised) << c.what << " slot " << slot;
      if (Raised(slot)) {
        EXPECT_DOUBLE_EQ(OwnTile(slot).Top(), own.handY - 10) << c.what;
      }
    }
  }
  // The global goes back to 0 so later tests do not see the last case's value.
  g_bOwnCaption = 0;
}

TEST_F(Kou, ReportsLayTheOtherSeatsTilesAndADeclarationOnlyInTheSecondFrame) {
  // Reports map to relative rows: left to 1, opposite to 2, right to 3. The own seat's report and
  // a count of 0 book nothing, so the act counts of rows 0 and 3 stay at 0.
  OwnDeal({0x11, 0x12, 0x13, 0x14}, 0, 0,
          {{kLeftSeat, 2, 0}, {kOwnSeat, 4, 0}, {kRightSeat, 0, 0}, {kOppositeSeat, 3, 67}});
  EXPECT_EQ(g_kouTotalNum(1), 2);
  EXPECT_EQ(g_kouTotalNum(2), 3) << "a mask outside the second own frame adds its count";
  EXPECT_EQ(g_bFengShown(2), 0);
  EXPECT_EQ(g_kouActNum(0) + g_kouActNum(3), 0);
  // A mask in the second own frame books four for the right seat although its count is 1, while
  // the opposite seat's mask in the first frame only added its count of 3.
  OwnDeal({0x21, 0x22, 0x23, 0x24}, 0, 0, {{kRightSeat, 1, 64}});
  EXPECT_EQ(g_kouTotalNum(3), 4);
  EXPECT_EQ(g_bFengShown(3), 1);
  EXPECT_EQ(MainForm().labRright(3).Caption(), "明白");
  EXPECT_EQ(g_kouActNum(1), 1);
}

TEST_F(Kou, RequestFramesCarryTheTileCodes) {
  // Round 2: east and the nine of dots raised among the new tiles.
  OwnDeal({0x21, 0x22, 0x23, 0x24}, 0, 0);
  // Limit 2 lifts the first two fresh tiles, 0x11 and 0x89, so those are the codes the kou button
  // sends.
  OwnDeal({0x11, 0x89, 0x45, 0x46}, 2, 2);
  ClickOn(MainForm().imgKoupai(0));
  std::vector<Byte> frame = FirstQueuedFrame();
  // Bytes 8 to 15 hold the raised codes padded with zeros. Byte 12 holds their count, 2, and byte
  // 13 holds 0x79, where a declaration puts its mask instead.
  EXPECT_EQ(frame[3], 1);
  EXPECT_EQ(frame[6], kOwnSeat);
  EXPECT_EQ((std::vector<Byte>(frame.begin() + 8, frame.begin() + 16)),
            (std::vector<Byte>{0x11, 0x89, 0, 0, 0x02, 0x79, 0, 0}));
  // Once sent, the two codes become the own row's first entries, and the button and the countdown
  // number are hidden.
  EXPECT_EQ(g_kouTotalNum(0), 2);
  EXPECT_EQ(g_kouPai(0, 0), 0x11);
  EXPECT_EQ(g_kouPai(0, 1), 0x89);
  EXPECT_FALSE(MainForm().imgKoupai(0).Visible());
  EXPECT_FALSE(MainForm().Number.Visible());

  // The refusal.
  g_sendRead = g_sendWrite;
  Send_NoKou();
  frame = FirstQueuedFrame();
  EXPECT_EQ(frame[3], 1);
  // A refusal keeps byte 3 at 1 but zeroes all eight code bytes.
  EXPECT_EQ((std::vector<Byte>(frame.begin() + 8, frame.begin() + 16)), (std::vector<Byte>(8, 0)));
}

TEST_F(Kou, TheFirstRoundSendsAllFourRaisedOrNotAndCountsItsBonusTiles) {
  OwnDeal({0x01, 0x11, 0x09, 0x89}, 4, 2);
  // Lowering the second fresh tile changes nothing sent. Two of the four codes count as bonus
  // tiles, so g_kouFlowerNum is 2 against a total of 4. g_kouRule reads 1 after this first-round
  // kou and 2 after a second-round one.
  OwnTile(5).Move(OwnTile(5).Left(), custom(0).handY);
  ClickOn(MainForm().imgKoupai(0));
  const std::vector<Byte> frame = FirstQueuedFrame();
  EXPECT_EQ((std::vector<Byte>(frame.begin() + 8, frame.begin() + 14)),
            (std::vector<Byte>{0x01, 0x11, 0x09, 0x89, 0x04, 0x79}));
  EXPECT_EQ(g_kouFlowerNum(0), 2);
  EXPECT_EQ(g_kouTotalNum(0), 4);
  EXPECT_EQ(g_kouActNum(0), 1);
  EXPECT_EQ(g_kouRule, 1);
  for (Integer e = 0; e < 4; ++e)
    EXPECT_EQ(g_kouPai(0, e),
              (std::vector<Integer>{0x01, 0x11, 0x09, 0x89})[static_cast<std::size_t>(e)]);
}

TEST_F(Kou, ADeclarationSetsTheFirstFourAsideWithItsRaisedSingleHonours) {
  struct Case {
    const char* what;
    std::vector<Integer> codes;
    std::vector<Integer> raised;  // positions among the four
    Integer mask, flowers;
  };
  // The mask follows what was raised: a raised pair adds nothing, and with nothing raised the mask
  // is 0 yet the four codes still go out.
  const Case cases[] = {
      {"east, south and white", {0x11, 0x12, 0x17, 0x35}, {0, 1, 2, 3}, 67, 0},
      {"a pair declares nothing", {0x13, 0x13, 0x16, 0x45}, {0, 1, 2}, 32, 0},
      {"nothing raised still sets four aside", {0x11, 0x12, 0x01, 0x09}, {}, 0, 2},
  };
  for (const Case& c : cases) {
    NewHand();
    g_sendRead = g_sendWrite;
    // Limit 4 with one button shows the wind button; slots 4 to 7 are then lifted 10 pixels or set
    // back to handY, depending on the case.
    OwnDeal(c.codes, 4, 1);
    for (Integer k = 0; k < 4; ++k) {
      plat::Image& p = OwnTile(static_cast<Integer>(4 + k));
      const bool up = std::find(c.raised.begin(), c.raised.end(), k) != c.raised.end();
      p.Move(p.Left(), custom(0).handY - (up ? 10 : 0));
    }
    ClickOn(MainForm().ImgWind(0));
    const std::vector<Byte> frame = FirstQueuedFrame();
    // A declaration always sends a count of 4 in byte 12, with the mask in byte 13.
    EXPECT_EQ(frame[12], 4) << c.what;
    EXPECT_EQ(frame[13], c.mask) << c.what;
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(frame[static_cast<std::size_t>(8 + k)], c.codes[static_cast<std::size_t>(k)])
          << c.what;
    EXPECT_EQ(g_kouTotalNum(0), 4) << c.what;
    EXPECT_EQ(g_kouFlowerNum(0), c.flowers) << c.what;
    EXPECT_EQ(g_kouRule, 1) << c.what;
    EXPECT_EQ(g_kouActNum(0), 1) << c.what;
    // The four leave the hand, so handStart moves from 4 to 8, and the offer closes with all three
    // buttons hidden.
    EXPECT_EQ(custom(0).handStart, 8) << c.what;
    EXPECT_EQ(g_bKouPending, 0) << c.what;
    for (plat::Image* b :
         {&MainForm().ImgWind(0), &MainForm().imgKoupai(0), &MainForm().imgKoupai(1)})
      EXPECT_FALSE(b->Visible()) << c.what;
  }
}

TEST_F(Kou, ARefusedChoiceSaysWhyAndSendsNothing) {
  struct Case {
    const char* what;
    bool secondRound;
    Byte limit;
    Integer raise;  // tiles raised by hand before the click, round 2 only
    const char* notice;
  };
  // The first round refuses any limit below four because it always sets four aside. The second
  // round refuses when no tile is raised or when more are raised than the limit.
  const Case cases[] = {
      {"the first round's four above its limit", false, 3, 0, "本轮扣牌张数最多为3张"},
      {"no tile raised", true, 2, 0, "请您选择扣的牌！"},
      {"more raised than the round allows", true, 1, 2, "本轮扣牌张数最多为1张"},
  };
  for (const Case& c : cases) {
    NewHand();
    // Unloading the notice form first means each case's notice loads fresh.
    plat::UnloadForm(plat::TheForm<ChuPai>());
    g_sendRead = g_sendWrite;
    if (c.secondRound) {
      OwnDeal({0x21, 0x22, 0x23, 0x24}, 0, 0);
      OwnDeal({0x31, 0x32, 0x33, 0x34}, c.limit, 2);
      for (Integer k = 0; k < 4; ++k) {
        plat::Image& p = OwnTile(static_cast<Integer>(8 + k));
        // The deal lifted the first limit tiles, so this loop lifts exactly raise of slots 8 to 11
        // and puts the rest back at handY.
        p.Move(p.Left(), custom(0).handY - (k < c.raise ? 10 : 0));
      }
    } else {
      OwnDeal({0x21, 0x22, 0x23, 0x24}, c.limit, 2);
    }
    ClickOn(MainForm().imgKoupai(0));
    EXPECT_EQ(Notice(), c.notice) << c.what;
    EXPECT_TRUE(plat::TheForm<ChuPai>().Visible()) << c.what;
    EXPECT_TRUE(QueuedRecords().empty()) << c.what;
    EXPECT_TRUE(MainForm().imgKoupai(0).Visible()) << c.what;
    EXPECT_TRUE(MainForm().imgKoupai(1).Visible()) << c.what;
    EXPECT_EQ(g_kouRule, 1) << c.what;
    EXPECT_EQ(g_kouTotalNum(0), 0) << c.what;
    // A refused choice queues nothing and books no entry, keeps both kou buttons, yet still clears
    // g_bKouPending.
    EXPECT_EQ(g_bKouPending, 0) << c.what;
  }
  // The offer is no longer pending: the countdown's end sends nothing.
  RunReadyCountdown(9);
  EXPECT_TRUE(QueuedRecords().empty());
  // Raised within the limit, a second click sends.
  plat::Image& p = OwnTile(8);
  p.Move(p.Left(), custom(0).handY - 10);
  // The last case left slots 8 and 9 lifted with limit 1; slot 9 goes back down so one tile is
  // raised.
  OwnTile(9).Move(OwnTile(9).Left(), custom(0).handY);
  ClickOn(MainForm().imgKoupai(0));
  ASSERT_EQ(QueuedRecords().size(), 1u);
  // The third value is 377, that is the one raised tile times 256 plus 121.
  EXPECT_EQ(QueuedRecords()[0].value(2), 1 * 256 + 121);
  EXPECT_EQ(g_kouRule, 2);
}

TEST_F(Kou, AnOfferLeftAloneIsDeclinedWhenTheCountdownEnds) {
  OwnDeal({0x21, 0x22, 0x23, 0x24}, 0, 0);
  OwnDeal({0x31, 0x32, 0x33, 0x34}, 1, 2);
  // This offer counts from 5: four ticks queue nothing, and the next two reach the end and send
  // the decline.
  RunReadyCountdown(4);
  EXPECT_TRUE(QueuedRecords().empty());
  RunReadyCountdown(2);
  const std::vector<SentRecord> sent = QueuedRecords();
  ASSERT_EQ(sent.size(), 1u);
  // The automatic decline is a CMD_KOU record whose first four values are zero, the same as the
  // decline button's.
  EXPECT_EQ(sent[0].cmd, CMD_KOU);
  for (int i = 0; i <= 3; ++i)
    EXPECT_EQ(sent[0].value(i), 0);
  EXPECT_FALSE(MainForm().imgKoupai(0).Visible());
  EXPECT_EQ(g_bKouPending, 0);
}

TEST_F(Kou, TheDeclineButtonSendsOneRefusalAndStopsTheCountdown) {
  OwnDeal({0x21, 0x22, 0x23, 0x24}, 0, 0);
  OwnDeal({0x31, 0x32, 0x33, 0x34}, 2, 1);
  ClickOn(MainForm().imgKoupai(1));
  const std::vector<SentRecord> sent = QueuedRecords();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].value(0) | sent[0].value(1) | sent[0].value(2) | sent[0].value(3), 0);
  MainFormT& f = MainForm();
  for (plat::Image* b : {&f.ImgWind(0), &f.imgKoupai(0), &f.imgKoupai(1)})
    EXPECT_FALSE(b->Visible());
  EXPECT_FALSE(f.Number.Visible());
  EXPECT_FALSE(f.Time_Img.Visible());
  // The zeroed g_countDown and the hidden number and timer picture mean later ticks send no second
  // refusal.
  EXPECT_EQ(g_countDown, 0);
  RunReadyCountdown(9);
  EXPECT_EQ(QueuedRecords().size(), 1u) << "the countdown's end sends nothing more";
}

TEST_F(Kou, TheButtonsDoNothingAwayFromTheTableAndTheOtherWindButtonsNothingAtAll) {
  OwnDeal({0x21, 0x22, 0x23, 0x24}, 2, 1);
  struct Case {
    const char* what;
    Integer atTable;
    bool wind;
    Integer index;
    bool enabledAfter;
  };
  // With g_bAtTable 0, each button leaves the own tiles disabled without queuing anything;
  // ImgWind(1) at the table changes nothing.
  const Case cases[] = {
      {"ImgWind(1) at the table", -1, true, 1, true},
      {"imgKoupai(1) away from the table", 0, false, 1, false},
      {"imgKoupai(0) away from the table", 0, false, 0, false},
      {"ImgWind(0) away from the table", 0, true, 0, false},
  };
  for (const Case& c : cases) {
    g_bAtTable = c.atTable;
    if (c.wind)
      ImgWind_Click(c.index);
    else
      imgKoupai_Click(c.index);
    EXPECT_TRUE(QueuedRecords().empty()) << c.what;
    EXPECT_EQ(g_kouRule, 0) << c.what;
    for (Integer slot = custom(0).handStart; slot < custom(0).handStart + custom(0).sum; ++slot)
      EXPECT_EQ(OwnTile(slot).Enabled(), c.enabledAfter) << c.what;
    // The tiles are enabled again so each case starts from the same state.
    for (Integer slot = custom(0).handStart; slot < custom(0).handStart + custom(0).sum; ++slot)
      OwnTile(slot).SetEnabled(true);
  }
}

TEST_F(Kou, AHoverPictureLoadsOncePerVisit) {
  MainFormT& f = MainForm();
  OwnDeal({0x21, 0x22, 0x23, 0x24}, 2, 1);
  f.windNormal = TRUE16;
  f.koupaiHover(0) = 0;
  f.koupaiHover(1) = 0;
  struct Case {
    plat::Image* button;
    std::string hover, normal;
  };
  const Case cases[] = {{&f.imgKoupai(0), "GIF/553", "GIF/552"},
                        {&f.imgKoupai(1), "GIF/555", "GIF/554"},
                        {&f.ImgWind(0), "GIF/551", "GIF/550"}};
  for (const Case& c : cases) {
    MoveTo(MiddleOf(*c.button));
    EXPECT_EQ(PictureOf(*c.button), c.hover);
    // The picture is cleared and the pointer moves within the button: an empty picture shows no
    // reload happened. Leaving for tile 4 restores the normal picture.
    c.button->SetPicture({});
    MoveTo({MiddleOf(*c.button).x + 1, MiddleOf(*c.button).y});
    EXPECT_EQ(PictureOf(*c.button), "") << "no second load while the pointer stays";
    MoveTo(MiddleOf(OwnTile(4)));
    EXPECT_EQ(PictureOf(*c.button), c.normal);
  }
}

TEST_F(Kou, TheOwnRowLiesInTwoLayersBesideTheHand) {
  OwnDeal({0x21, 0x22, 0x23, 0x24}, 4, 2);
  const HandInfo& own = custom(0);
  const double hx = own.handX;
  const double hy = own.handY;
  const Integer meldNum = g_meldNum(0);
  ClickOn(MainForm().imgKoupai(0));
  struct Spot {
    Integer slot;
    double left, top;
  };
  // Entries pair into columns 45 wide from handX + 35. Even entries lie on the lower layer at
  // handY + 29, odd ones 22 higher at handY + 7, and all show picture 8.
  const Spot first[] = {{4, hx + 35, hy + 29},
                        {5, hx + 35, hy + 7},
                        {6, hx + 35 + 45, hy + 29},
                        {7, hx + 35 + 45, hy + 7}};
  for (const Spot& s : first) {
    const plat::Image& p = OwnTile(s.slot);
    EXPECT_DOUBLE_EQ(p.Left(), s.left) << s.slot;
    EXPECT_DOUBLE_EQ(p.Top(), s.top) << s.slot;
    EXPECT_DOUBLE_EQ(p.Width(), 45);
    EXPECT_DOUBLE_EQ(p.Height(), 60);
    EXPECT_EQ(PictureOf(p), TilePicture(8));
  }
  EXPECT_EQ(own.handStart, 8);
  EXPECT_EQ(own.sum, 0);
  EXPECT_EQ(own.meldEnd, 4);
  EXPECT_EQ(g_kouRowNum(0), 4);
  EXPECT_EQ(g_meldNum(0), meldNum + 2);

  // A second kou of one raised tile: the raised tile moves to the row's front first.
  OwnDeal({0x31, 0x32, 0x33, 0x34}, 1, 2);
  // Only slot 10, code 0x33, is lifted; the row shifts so it becomes entry 4 and the hand keeps
  // 0x31, 0x32 and 0x34.
  for (Integer slot = 8; slot <= 11; ++slot)
    OwnTile(slot).Move(OwnTile(slot).Left(), hy - (slot == 10 ? 10 : 0));
  ClickOn(MainForm().imgKoupai(0));
  EXPECT_EQ(g_kouPai(0, 4), 0x33);
  EXPECT_EQ(own.mj(8).pai, 0x33);
  EXPECT_EQ(OwnCodes(), (std::vector<Integer>{0x31, 0x32, 0x34}));
  // The fifth entry opens a third column at handX + 35 + 2 * 45 on the lower layer; meldEnd steps
  // to 5 while g_meldNum stays the same.
  EXPECT_DOUBLE_EQ(OwnTile(8).Left(), hx + 35 + 2 * 45);
  EXPECT_DOUBLE_EQ(OwnTile(8).Top(), hy + 29);
  EXPECT_EQ(own.meldEnd, 5);
  EXPECT_EQ(g_meldNum(0), meldNum + 2);
}

TEST_F(Kou, OtherSeatsRowsKeepNoCodesAndTheOppositeSeatsMeldEndRunsOneFurther) {
  struct Case {
    Integer rel, count, meldEnd, picture;
  };
  // The back picture is 36 * rel + 8, giving 44, 80 and 116. The opposite seat's meldEnd reaches 5
  // for both counts, and the other seats' reaches 4.
  const Case cases[] = {{1, 3, 4, 44}, {2, 3, 5, 80}, {2, 4, 5, 80}, {3, 4, 4, 116}};
  for (const Case& c : cases) {
    NewHand();
    GiveRow(c.rel, {0, 0, 0, 0, 0, 0, 0, 0}, 80);
    for (Integer slot = 4; slot < 12; ++slot)
      custom(c.rel).mj(slot).pai = 0x55;  // a code a back never shows
    BookKouReport(c.rel, c.count, 0, 0);
    EXPECT_EQ(custom(c.rel).meldEnd, c.meldEnd) << c.rel;
    EXPECT_EQ(g_kouRowNum(c.rel), c.count) << c.rel;
    // The set-aside tiles leave from slot 4, so a count of 3 moves handStart to 7.
    EXPECT_EQ(custom(c.rel).handStart, 4 + c.count) << c.rel;
    for (Integer e = 0; e < c.count; ++e) {
      EXPECT_EQ(g_kouPai(c.rel, e), 0) << c.rel;
      EXPECT_EQ(PictureOf(MainForm().MJ_Image(g_kouImage(c.rel, e))), TilePicture(c.picture));
    }
    // Each seat's bubble is picture 555 + rel: 556, 557 or 558.
    EXPECT_EQ(PictureOf(MainForm().tsSpeak(c.rel - 1)), "GIF/" + std::to_string(555 + c.rel));
  }
}

TEST_F(Kou, ADeclarationShowsItsHonoursFaceUpWithTheirWordsAndBubble) {
  struct Case {
    const char* what;
    Integer rel, mask;
    std::vector<std::pair<Integer, Integer>> faceUp;  // slot, picture
    std::string label;
    bool labelShown;
    std::string bubble;
  };
  const Case cases[] = {
      {"east, south and white", 1, 67, {{5, 42}, {7, 37}, {4, 36}}, "明白南东", true, "GIF/579"},
      {"one honour", 3, 16, {{5, 112}}, "明中", false, "GIF/595"},
      {"no honour", 2, 0, {}, "明", false, "GIF/557"},
  };
  for (const Case& c : cases) {
    NewHand();
    GiveRow(c.rel, {0, 0, 0, 0, 0, 0, 0, 0}, 80);
    BookKouReport(c.rel, 4, 1, c.mask);
    EXPECT_EQ(g_bFengShown(c.rel), 1) << c.what;
    for (Integer slot = 4; slot <= 7; ++slot) {
      // A slot not listed in faceUp keeps the seat's back, for example 44 for seat 1; listed slots
      // show their honour's picture instead.
      Integer picture = static_cast<Integer>(36 * c.rel + 8);
      for (auto [s, p] : c.faceUp)
        if (s == slot) picture = p;
      EXPECT_EQ(PictureOf(MainForm().MJ_Image(custom(c.rel).mj(slot).image)), TilePicture(picture))
          << c.what << " slot " << slot;
    }
    EXPECT_EQ(MainForm().labRright(c.rel).Caption(), c.label) << c.what;
    EXPECT_EQ(MainForm().labRright(c.rel).Visible(), c.labelShown) << c.what;
    EXPECT_EQ(PictureOf(MainForm().tsSpeak(c.rel - 1)), c.bubble) << c.what;
  }
}

TEST(KouRowSlots, DeclaredHonoursTakeTheSlotsInTurn) {
  // From any slot outside 4 to 7, such as 0 or 8, the next is 5, and the slots then cycle 5, 7, 4,
  // 6; the three honours of mask 67 take slots 5, 7 and 4.
  for (auto [slot, next] : {std::pair{4, 6}, {5, 7}, {6, 5}, {7, 4}, {8, 5}, {0, 5}})
    EXPECT_EQ(NextFengSlot(static_cast<Integer>(slot)), next) << slot;
}

TEST_F(Kou, ANoticeStaysItsLoadsPeriod) {
  struct Case {
    const char* what;
    int secondAt;    // ms after the first notice
    int secondGone;  // ms after the first notice at which both are gone
  };
  // A notice loaded while one is up replaces the text but keeps the first one's 1.5 s; once the
  // first is gone, a new one gets its own 1.5 s.
  for (const Case& c : {Case{"a second notice at 1.0 s goes with the first", 1000, 1500},
                        Case{"one at 2.0 s lasts its own 1.5 s", 2000, 3500}}) {
    ShowChuPaiMsg("请您选择扣的牌！");
    EXPECT_TRUE(NoticeShown()) << c.what;
    EXPECT_EQ(plat::TheForm<ChuPai>().Caption(), "出牌非法");
    P().Advance(c.secondAt);
    ShowChuPaiMsg("本轮扣牌张数最多为2张");
    EXPECT_EQ(Notice(), "本轮扣牌张数最多为2张") << c.what;
    // The checks fall 50 ms before and 50 ms after the expected end, pinning the period within 100
    // ms.
    P().Advance(c.secondGone - c.secondAt - 50);
    EXPECT_TRUE(NoticeShown()) << c.what;
    P().Advance(100);
    EXPECT_FALSE(NoticeShown()) << c.what;
  }
}

}  // namespace
