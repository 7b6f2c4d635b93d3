// The player details (instruction 20): placing and showing a player, the table filling
// up, the wealth multiple, the props plug-in, the wind draw with the voices and the
// watching mode's collection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>

#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/props_state.h"
#include "state/table_state.h"
#include "support/dispatch_fixture.h"
#include "support/recording_props.h"

namespace {

// Dispatches player detail frames built from DetailRecord, with the seat byte as the caller gives
// it.
class DetailArm : public DispatchTest {
 protected:
  // A man with 100 coins, the nickname key + "_nick", tag VIP, title 新手 and voice sc 02.
  static DetailRecord Someone(const std::string& key = "key") {
    return DetailRecord()
        .UserKey(key)
        .Username(key + "_nick")
        .Face("m1")
        .Sex(1)
        .Ucoin(100)
        .ExtraText("新手")
        .NameTag("VIP")
        .VoiceDialect("sc")
        .VoiceCode("02");
  }
  // The record on a frame whose seat byte is nibble.
  static Frame Record(int nibble, const DetailRecord& r) {
    // In these tests nibble 15 carries the own record, 0 a newcomer, and 1, 2, 4 or 8 a seat bit.
    return Frame(INS_PLAYER_DETAIL).Seat(nibble).Detail(r);
  }
  static Frame Record(int nibble, const std::string& key) { return Record(nibble, Someone(key)); }
  static std::string Avatar(int n) { return "GIF/" + g_touGif(n); }
  static MainFormT& F() { return MainForm(); }
};

// The key goes to custom(0).name and the nickname to Detail(0). An empty tag still prints its
// brackets. Face w3 maps to avatar 12. g_dispatchMark stays 0, so the own record does not count as
// a newcomer.
TEST_F(DetailArm, OwnRecordFillsTheOwnSeat) {
  g_anNiuDown(2) = true;
  Dispatch(Record(15, Someone("tom_key").Username("Tom").Face("w3").Ucoin(12345).NameTag("")));
  EXPECT_EQ(Detail(0).username, "Tom");
  EXPECT_EQ(custom(0).name, "tom_key");
  EXPECT_FALSE(g_anNiuDown(2));
  EXPECT_EQ(F().Nid(0).Caption(), "[] Tom");
  EXPECT_EQ(F().Cash(0).Caption(), "12345金币");
  EXPECT_EQ(F().Level(0).Caption(), "新手");
  EXPECT_EQ(PictureOf(F().Tou(0)), Avatar(12));
  EXPECT_EQ(g_juPlayer(0).picIndex, "12");
  EXPECT_EQ(g_juPlayer(0).name, "Tom");
  EXPECT_EQ(g_dispatchMark, 0);
}

// Newcomers fill relative seats 1, 2 and 3 in arrival order, and g_dispatchMark counts them. Only
// the third restores the window (state 1 to 0), activates it once, sends the hall 0xF020, sets
// g_bDeskInit, clears the stale name and posts the start message.
TEST_F(DetailArm, ThreeNewcomersFillSeatsOneToThreeAndTheThirdStartsTheTable) {
  F().SetWindowState(1);
  g_userNames(2) = "stale";
  Dispatch(Record(0, "ann"));
  Dispatch(Record(0, "bob"));
  EXPECT_EQ(F().WindowState(), 1);
  EXPECT_EQ(F().Activations(), 0);
  EXPECT_TRUE(F().Sysmsg(0).Items().empty());
  Dispatch(Record(0, "cy"));
  EXPECT_EQ(custom(1).name, "ann");
  EXPECT_EQ(custom(2).name, "bob");
  EXPECT_EQ(custom(3).name, "cy");
  EXPECT_EQ(F().Nid(3).Caption(), "[VIP] cy_nick");
  EXPECT_EQ(g_dispatchMark, 3);
  EXPECT_EQ(F().WindowState(), 0);
  EXPECT_EQ(F().Activations(), 1);
  ASSERT_FALSE(P().hallReceived.empty());
  EXPECT_EQ(P().hallReceived.back().wParam, 0xF020u);  // the hall minimised
  EXPECT_EQ(g_bDeskInit, -1);
  EXPECT_EQ(g_userNames(2), "");  // the table was reset
  EXPECT_EQ(F().Sysmsg(0).Items(), (std::vector<std::string>{"游戏将在15秒内开始"}));
}

// Each case re-sends the own record and captions seats 1 to 3 "taken". The intruder must then
// change neither the own player nor g_dispatchMark, and must not end the program.
TEST_F(DetailArm, RecordsWithoutAPlaceNeverOverwriteTheOwnPlayer) {
  struct Case {
    int nibble;
    Byte ownSeat;
  };
  const Case cases[] = {
      {0, 4},  // every seat 1..3 is taken
      {3, 4},  // not a seat
      {9, 4},
      {1, 0},  // no own seat yet: seat 1 would be the own relative seat
  };
  for (const Case& c : cases) {
    Dispatch(Record(15, Someone("me").Username("Me")));
    for (int k = 1; k <= 3; ++k)
      F().Nid(k).SetCaption("taken");
    g_dispatchMark = 3;
    g_bDeskInit = -1;
    custom(0).seat = c.ownSeat;
    Dispatch(Record(c.nibble, "intruder"));
    EXPECT_EQ(custom(0).name, "me") << c.nibble;
    EXPECT_EQ(Detail(0).username, "Me") << c.nibble;
    EXPECT_EQ(F().Nid(0).Caption(), "[VIP] Me") << c.nibble;
    EXPECT_EQ(g_dispatchMark, 3) << c.nibble;
    EXPECT_FALSE(P().ended);
  }
}

// The whole seating: the own record and three newcomers while the table fills, the four
// names, then one record per seat; the fourth shows the wind draw and gives the voices.
TEST_F(DetailArm, TableFillsIsNamedAndDrawsTheWinds) {
  // The ASSERTs stop the test unless naming set the own seat bit to 4 and opened the wind draw,
  // because the rest depends on both. Relative seats are then reordered by seat bit: seat 1 (ann)
  // is 2 and seat 8 (cy) is 3.
  Dispatch(Record(15, "tom"));
  for (const char* key : {"ann", "bob", "cy"})
    Dispatch(Record(0, key));
  const std::pair<int, const char*> names[] = {{1, "ann"}, {2, "bob"}, {4, "tom"}, {8, "cy"}};
  for (auto [seat, key] : names)
    Dispatch(Frame(3).Seat(seat).Text(16, key));
  ASSERT_EQ(custom(0).seat, 4);
  ASSERT_EQ(g_bWindDraw, -1);

  // A record carrying the own seat bit leaves the own details as decoded earlier.
  Dispatch(Record(4, Someone("tom").Username("changed")));  // the own seat's frame: no record
  EXPECT_EQ(Detail(0).username, "tom_nick");
  Dispatch(Record(8, "cy"));
  Dispatch(Record(2, "bob"));
  EXPECT_EQ(g_startStep, 3);
  g_anNiuDown(5) = g_anNiuDown(6) = true;
  // The third seated record completes the draw: g_startStep goes from 3 to 5, the wind draw
  // closes, buttons 5 and 6 are released, and all four seats get dialect "00", flag 2 and their
  // voice code copied. A repeat record for seat 8 leaves the step at 5.
  Dispatch(Record(1, "ann"));
  EXPECT_EQ(custom(2).name, "ann");
  EXPECT_EQ(custom(3).name, "cy");
  EXPECT_EQ(g_startStep, 5);
  EXPECT_EQ(g_bWindDraw, 0);
  EXPECT_FALSE(g_anNiuDown(5) || g_anNiuDown(6));
  for (int i = 0; i <= 3; ++i) {
    EXPECT_EQ(Detail(i).voiceDialect, "00") << i;
    EXPECT_EQ(Detail(i).voiceFlag, 2) << i;
    EXPECT_EQ(g_voiceCode(i), Detail(i).voiceCode) << i;
    EXPECT_EQ(g_voiceDialect(i), "00") << i;
  }
  Dispatch(Record(8, "cy"));
  EXPECT_EQ(g_startStep, 5);
}

// The results are pinned case by case: m1 → 0, m10 → 9, w3 → 12 and w12 → 10. m12, m0, w0, mx, an
// empty code and m1234 all fall back to avatar 0.
TEST_F(DetailArm, AvatarCodesGiveAvatarsAndAnUnknownCodeAvatarZero) {
  struct Case {
    const char* face;
    int avatar;
  };
  const Case cases[] = {{"m1", 0}, {"m10", 9}, {"w3", 12}, {"m12", 0}, {"w12", 10},
                        {"m0", 0}, {"mx", 0},  {"w0", 0},  {"", 0},    {"m1234", 0}};
  for (const Case& c : cases) {
    Dispatch(Record(15, Someone().Face(c.face)));
    EXPECT_EQ(g_juPlayer(0).picIndex, std::to_string(c.avatar)) << c.face;
    EXPECT_EQ(PictureOf(F().Tou(0)), Avatar(c.avatar)) << c.face;
  }
}

// The font stays 18 for two digits and 13 for three at both scales. A third digit lowers the label
// 3 × scale: 161 − 158 = 3, and 125.78125 − 123.4375 = 2.34375. g_wealth and g_dispatchMark are
// reset so each record lands on seat 1 again.
TEST_F(DetailArm, WealthLabelSizeAndPlaceFollowTheNumberAndTheScale) {
  struct Case {
    float scale;
    std::int32_t multiple;
    const char* caption;
    double fontSize, left, top;
  };
  const Case cases[] = {
      {1.0f, 50, "50", 18, 956, 158},
      {1.0f, 500, "500", 13, 954, 161},
      {0.78125f, 50, "50", 18, 754.875, 123.4375},
      {0.78125f, 500, "500", 13, 753.75, 125.78125},
  };
  for (const Case& c : cases) {
    g_scaleX = g_scaleY = c.scale;
    g_wealth.Fill(0);
    g_dispatchMark = 0;
    Dispatch(Record(0, Someone("ann").Wealth(c.multiple)));
    EXPECT_EQ(F().lbwealth.Caption(), c.caption);
    EXPECT_EQ(F().lbwealth.GetFont().size, c.fontSize) << c.caption;
    EXPECT_EQ(F().lbwealth.Left(), c.left) << c.scale << " " << c.caption;
    EXPECT_EQ(F().lbwealth.Top(), c.top) << c.scale << " " << c.caption;
    EXPECT_TRUE(F().lbwealth.Visible() && F().Imgwealth.Visible());
    EXPECT_FALSE(F().lbfont(0).Visible());
    EXPECT_TRUE(F().lbfont(1).Visible() && F().lbfont(2).Visible());
  }
  // bob's record sets no wealth multiple, and the label and badge go hidden.
  g_dispatchMark = 0;
  Dispatch(Record(0, "bob"));
  EXPECT_FALSE(F().lbwealth.Visible() || F().Imgwealth.Visible());
}

// The smallest 32-bit value is stored as sent, and a later multiple of 7 still shows normally.
TEST_F(DetailArm, WealthMultipleIsSigned) {
  Dispatch(Record(0, Someone("ann").Wealth(-2147483647 - 1)));
  EXPECT_EQ(g_wealth(1), -2147483647 - 1);
  Dispatch(Record(0, Someone("bob").Wealth(7)));
  EXPECT_EQ(F().lbwealth.Caption(), "7");
  EXPECT_FALSE(P().ended);
}

// With g_dispatchState 1, a ready record from seat bit 2 against own seat 1 shows OK(3), clears
// the stale name and gives AnNiu(2) picture g_anNiuGif(6).
TEST_F(DetailArm, ReadyRecordsAfterAHandResetTheTableForTheNext) {
  g_dispatchState = 1;
  g_dispatchMark = 3;
  g_bDeskInit = -1;
  g_userNames(1) = "stale";
  F().OK(1).SetVisible(true);
  F().OK(2).SetVisible(true);
  custom(0).seat = 1;
  Dispatch(Record(2, Someone("ann").Ready(1)));
  EXPECT_TRUE(F().OK(3).Visible());
  EXPECT_EQ(g_userNames(1), "");
  EXPECT_EQ(PictureOf(F().AnNiu(2)), "GIF/" + g_anNiuGif(6));
}

// The state ends −1 in every case except switch 1 with byte 255 at 0. There the state keeps its
// value, 1 or −1.
TEST_F(DetailArm, PropsSwitchAndByte255DecideWhetherThePlugInMayRun) {
  struct Case {
    Integer switchValue;
    int byte255;
    Integer stateBefore, stateAfter;
  };
  const Case cases[] = {{1, 1, 0, -1}, {0, 0, 0, -1}, {2, 0, 1, -1}, {1, 0, 1, 1}, {1, 0, -1, -1}};
  for (const Case& c : cases) {
    Prop_swicth = c.switchValue;
    Prop_GameDllState = c.stateBefore;
    Dispatch(Record(15, Someone("tom").PropsRefused(c.byte255)));
    EXPECT_EQ(Prop_GameDllState, c.stateAfter) << c.switchValue << " " << c.byte255;
  }
}

// The first record, with credit 1, sends flag −1. p itself never got a credit, so the later record
// sends 0. Zero coins skip the plug-in entirely. custom(1).seat 4 makes the seat field 4.
TEST_F(DetailArm, PlayersWithCoinsAreHandedToThePlugIn) {
  RecordingPropsComponent& props = InstallRecordingProps(-1);
  DetailRecord p = Someone("ann").Username("Ann").Face("w3").Sex(0).Ucoin(500).NameTag("T");
  Dispatch(Record(0, DetailRecord(p).Credit(1)));
  EXPECT_EQ(props.calls,
            (std::vector<std::string>{"SetUserinfo Ann ann 2 1 -1 0 T w3", "rec_state 2 -1 1"}));
  EXPECT_FALSE(F().Tou(1).Visible() || F().Tou(1).Enabled());

  props.calls.clear();
  props.userinfoResult = false;
  p.Ucoin(0);
  g_dispatchMark = 0;
  Dispatch(Record(0, p));  // no coins: not handed over
  EXPECT_TRUE(props.calls.empty());
  p.Ucoin(1);
  g_dispatchMark = 0;
  custom(1).seat = 4;  // a seated player is handed over with his seat bit
  Dispatch(Record(0, p));
  EXPECT_EQ(props.calls,
            (std::vector<std::string>{"SetUserinfo Ann ann 4 1 0 0 T w3", "rec_state 2 -1 1"}));
  EXPECT_EQ(Prop_GameDllState, -1);
}

// SetUserinfo's fifth argument tells whether the player's credit is not 0, for the own seat
// as for the others; it says nothing of whose seat it is.
TEST_F(DetailArm, SetUserinfoIsToldWhetherThePlayersCreditIsNotZero) {
  struct Case {
    bool own;
    std::uint64_t credit;
    const char* flag;  // as the recording component writes a truth value
  };
  const Case cases[] = {{true, 0, "0"}, {true, 7, "-1"}, {false, 3, "-1"}, {false, 0, "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.own ? "own seat" : "another seat") + " with credit " +
                 std::to_string(c.credit));
    // A fresh component with plug-in state 1 per case means only this case's calls are searched.
    RecordingPropsComponent& props = InstallRecordingProps(1);
    g_dispatchMark = 0;
    if (c.own) {
      custom(0).seat = 4;
      custom(0).name = "me";
      Detail(0).username = "Me";
      Detail(0).ucoin = 100;  // the own record as an earlier frame decoded it
      Detail(0).credit = static_cast<Double>(c.credit);
      Dispatch(Record(4, "me"));
    } else {
      Dispatch(Record(0, Someone("ann").Credit(c.credit)));
    }
    const auto line =
        std::find_if(props.calls.begin(), props.calls.end(),
                     [](const std::string& l) { return l.starts_with("SetUserinfo "); });
    ASSERT_NE(line, props.calls.end());
    std::istringstream call(*line);
    std::string method, user, seatName, seatBit, seat, flag;
    // The six tokens are the method, the nickname, the key, the seat bit, the relative seat and
    // the credit flag. The relative seat is 0 for the own record and 1 for a newcomer.
    call >> method >> user >> seatName >> seatBit >> seat >> flag;
    EXPECT_EQ(seat, c.own ? "0" : "1");
    EXPECT_EQ(flag, c.flag);
  }
}

TEST_F(DetailArm, WithoutThePlugInTheAvatarStaysShown) {
  Dispatch(Record(0, "ann"));
  EXPECT_TRUE(F().Tou(1).Visible());
}

TEST_F(DetailArm, VoicesAreNeverSharedWithinASex) {
  struct Case {
    int sexes[4];
    int women, men;  // voice numbers given
  };
  const Case cases[] = {{{0, 0, 0, 0}, 4, 0}, {{1, 1, 1, 1}, 0, 4}, {{0, 1, 0, 1}, 2, 2}};
  for (const Case& c : cases) {
    // Each wind draw seeds the generator from the (virtual) clock: try several seeds.
    for (int draw = 0; draw < 8; ++draw) {
      // Advancing the clock by 137 before each draw changes the seed, so 8 draws per case try
      // different assignments.
      P().Advance(137);
      // The first three seats' sexes are set directly. The fourth arrives with seat bit 2 against
      // own seat 1, which is relative seat 3.
      for (int i = 0; i <= 2; ++i)
        Detail(i).sex = static_cast<Byte>(c.sexes[i]);
      g_bWindDraw = -1;
      g_startStep = 3;
      custom(0).seat = 1;
      Dispatch(Record(2, Someone().Sex(c.sexes[3])));  // relative seat 3, the fourth record
      int women = 0, men = 0;
      for (int r = 0; r <= 5; ++r) {
        women += g_womanVoiceUsed(r);
        men += g_manVoiceUsed(r);
      }
      // The number of voice slots marked used must equal the number of players of each sex. Every
      // seat's code must end "10" or "20".
      EXPECT_EQ(women, c.women);
      EXPECT_EQ(men, c.men);
      for (int i = 0; i <= 3; ++i)
        EXPECT_TRUE(Detail(i).voiceCode == "10" || Detail(i).voiceCode == "20");
    }
  }
}

// With sex 2 the wind draw keeps the record's own dialect "sc" and code "02" but still sets flag
// 2.
TEST_F(DetailArm, OtherSexValuesKeepTheirDecodedVoice) {
  g_bWindDraw = -1;
  g_startStep = 3;
  custom(0).seat = 1;
  Dispatch(Record(2, Someone().Sex(2)));
  EXPECT_EQ(Detail(3).voiceDialect, "sc");
  EXPECT_EQ(Detail(3).voiceCode, "02");
  EXPECT_EQ(Detail(3).voiceFlag, 2);
  EXPECT_EQ(g_voiceCode(3), "02");
  EXPECT_EQ(g_voiceDialect(3), "sc");
}

// Until the fourth record nothing is shown. Each collected frame sits in its row with 20, the
// detail instruction, at byte 3. The own seat ends as 4, the seat bit of the record carrying
// Detail(0).userId 77.
TEST_F(DetailArm, WatcherCollectsFourRecordsAndIgnoresAFifth) {
  g_bWatch = -1;
  Detail(0).userId = 77;
  const std::pair<int, const char*> seats[] = {{1, "ann"}, {2, "bob"}, {4, "tom"}, {8, "cy"}};
  for (int k = 0; k < 3; ++k) {
    Dispatch(Record(seats[k].first, Someone(seats[k].second).UserId(k == 2 ? 77 : k)));
    EXPECT_EQ(g_collectBuf(k, 3), 20);
    EXPECT_EQ(custom(0).seat, 0);
    EXPECT_EQ(F().Nid(k).Caption(), "");
  }
  Dispatch(Record(8, Someone("cy").UserId(3)));
  EXPECT_EQ(custom(0).seat, 4);
  EXPECT_EQ(custom(3).name, "cy");
  EXPECT_EQ(F().Nid(3).Caption(), "[VIP] cy_nick");

  // A fifth record leaves row 0, the seat names and the program state as they were.
  const WireFrame first = g_collectBuf.Row(0);
  Dispatch(Record(1, "late"));
  EXPECT_FALSE(P().ended);
  EXPECT_EQ(g_collectBuf.Row(0), first);
  EXPECT_EQ(custom(2).name, "ann");
}

}  // namespace
