// The animations of a hand's start and of seating: the walls built with their spare pair,
// the two dice rolls, the wind draw and the compass.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/geometry.h"
#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "support/table_fixture.h"
#include "table/hand_start_animations.h"
#include "table/table_canvas.h"
#include "table/table_layout.h"

namespace {

// Tests the hand-start animations on a table laid out at full scale and at the reduced kSmall
// scale: the walls rising with their spare pair and a message to the hall window, the two dice
// rolls, the wind draw and the compass picture. The fixture lays out the main form, sizes the
// canvas, clears the desk, registers a hall window under g_hallCaption and sets g_bPlaying, so
// each animation starts as it would during a played hand. Tests post callbacks on the platform
// loop at set times, either to sample frames or to drop g_bPlaying partway through. Blocking
// pauses are checked through P().sleeps and hall traffic through platform->hallReceived. DiceRolls
// adds a sampler running every millisecond and splits its samples into rolls wherever a gap
// appears.
constexpr float kSmall = 0.78125f;
constexpr const char* kHall = "Vexel山庄";

// Builds the picture key the tests compare against; for example, resource 163 gives "GIF/163".
std::string Gif(int id) {
  return "GIF/" + std::to_string(id);
}
// The resource of a tile picture index.
std::string PaiGif(int index) {
  return Gif(static_cast<int>(GifId(g_paiGif(index))));
}
std::string PictureOf(const plat::Image& image) {
  // Returns an empty key for an image that has no picture, so comparing it with any Gif key fails
  // instead of dereferencing null.
  return image.GetPicture() ? image.GetPicture()->Key() : "";
}
// The resource id a picture key names, 0 for none.
int IdOf(const std::string& key) {
  // Reverses Gif: "GIF/167" gives 167, and a key without the prefix gives 0, which lies outside
  // every id range the dice tests accept.
  return key.rfind("GIF/", 0) == 0 ? std::stoi(key.substr(4)) : 0;
}

// At both layout scales: the table laid out and reset for a hand that is being played,
// with the hall's window there.
class HandStartAnimations : public TableTest, public ::testing::WithParamInterface<float> {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    form = &LayOutMainForm(Scale());
    // The canvas as start-up sizes it for the screen.
    const double tw = plat::kTwipsPerPixel;
    // The width and height are pixels scaled and then converted to twips: at kSmall, 1024 by 768
    // becomes 800 by 600 pixels.
    form->Pic1.Move(0, 0, 1024 * Scale() * tw, 768 * Scale() * tw);
    // The desk is cleared before the hall window is registered, so every test starts from the
    // laid-out, emptied table.
    ClearDesk();
    P().windows.insert(kHall);
    g_hallCaption = kHall;
    // The animations run only while g_bPlaying is nonzero; tests that reset it mid-animation rely
    // on that.
    g_bPlaying = TRUE16;
  }
  static float Scale() { return GetParam(); }
  MainFormT& F() { return *form; }
  // Keeps only posted messages. A message sent synchronously (sent set) is left out, so a restore
  // sent on failure is not counted as a post.
  std::vector<std::uint32_t> HallPosts() const {
    std::vector<std::uint32_t> out;
    for (const plat::HallMessage& m : platform->hallReceived)
      if (!m.sent) out.push_back(m.msg);
    return out;
  }
  MainFormT* form = nullptr;
};

// ---- walls

TEST_P(HandStartAnimations, EveryWallTileShowsItsSidesBackAndTheSparePairLiesBehindTheEnd) {
  // The walls are played through to the end, and then each of the 146 slots is checked: the 144
  // wall slots and the spare pair.
  MainFormT& f = F();
  const float scale = Scale();
  PlayWallAnimation();
  for (int slot = 0; slot <= 145; ++slot) {
    // Slots 0 to 143 form four sides of 36, so slot / 36 gives the side. The spare pair at 144 and
    // 145 uses side 2's back: picture index 8 + 72 = 80.
    const int side = slot < 144 ? slot / 36 : 2;
    EXPECT_TRUE(f.MJ_Image(slot).Visible()) << slot;
    EXPECT_TRUE(f.MJ_Image(slot).Enabled()) << slot;
    EXPECT_EQ(PictureOf(f.MJ_Image(slot)), PaiGif(8 + 36 * side)) << slot;
  }
  const plat::Image& end = f.MJ_Image(107);
  const plat::Image& lower = f.MJ_Image(145);
  const plat::Image& upper = f.MJ_Image(144);
  // The lower spare lies one opposite-wall tile width to the right of slot 107, the last
  // opposite-wall slot, level with it.
  EXPECT_DOUBLE_EQ(lower.Left(), end.Left() + g_paiWidth(2));
  EXPECT_DOUBLE_EQ(lower.Top(), end.Top());
  EXPECT_DOUBLE_EQ(upper.Left(), lower.Left());
  // The upper spare sits 16 units higher at scale 1.0, which is 12.5 at kSmall.
  EXPECT_DOUBLE_EQ(upper.Top(), lower.Top() - 16 * scale);
  for (const plat::Image* spare : {&lower, &upper}) {
    EXPECT_EQ(spare->Width(), g_paiWidth(2));
    EXPECT_EQ(spare->Height(), g_paiHeight(2));
  }
  // Behind everything on the canvas, the lower one furthest back.
  ASSERT_GE(f.Pic1.Children().size(), 2u);
  // The spares are moved to the very back of the canvas's child order, the lower one first.
  EXPECT_EQ(f.Pic1.Children()[0], &lower);
  EXPECT_EQ(f.Pic1.Children()[1], &upper);
  // When a hall window is present, exactly one message is posted to it, and only after the walls
  // are complete.
  EXPECT_EQ(HallPosts(), std::vector<std::uint32_t>{0x467});
}

TEST_P(HandStartAnimations, TheWallsRiseThreeSlotsASideAtATimeWithEventsBetween) {
  MainFormT& f = F();
  // A sampler in the loop sees each frame between the waits.
  std::vector<int> shown;
  // The sampler counts the visible wall slots and then reposts itself every 10 ms. It runs only
  // while the animation yields to the loop, so it stops once PlayWallAnimation returns.
  std::function<void()> sample = [&] {
    int n = 0;
    for (int slot = 0; slot < 144; ++slot)
      n += f.MJ_Image(slot).Visible() ? 1 : 0;
    shown.push_back(n);
    P().Loop().Post(P().Now() + 10, sample);
  };
  P().Loop().Post(P().Now() + 5, sample);
  PlayWallAnimation();
  // Step 0 and each of the 11 frames add three slots on each of the four sides.
  ASSERT_EQ(shown.size(), 11u);
  for (std::size_t i = 0; i < shown.size(); ++i)
    EXPECT_EQ(shown[i], static_cast<int>(12 * (i + 2))) << i;
  // The frames wait on the loop rather than sleeping, which is why the sampler can run between
  // them.
  EXPECT_TRUE(P().sleeps.empty());
}

TEST_P(HandStartAnimations, TheHandsRecordsAreCleared) {
  // Each record is given a nonzero leftover value, so the expectations below show that the wall
  // animation itself zeroes it.
  g_anGangImage(15) = 3;
  g_anGangPai(0) = 0x11;
  g_anGangSeat(7) = 2;
  g_anGangNum = 4;
  g_meldNum(3) = 2;
  g_mingGangNum = 1;
  g_meldSplit = 2;
  g_settleCount = 5;
  g_revealKou(4) = 0x21;
  g_revealKouSlot(0) = 40;
  g_revealKouNum = 3;
  PlayWallAnimation();
  EXPECT_EQ(g_anGangImage(15), 0);
  EXPECT_EQ(g_anGangPai(0), 0);
  EXPECT_EQ(g_anGangSeat(7), 0);
  EXPECT_EQ(g_anGangNum, 0);
  EXPECT_EQ(g_meldNum(3), 0);
  EXPECT_EQ(g_mingGangNum, 0);
  EXPECT_EQ(g_meldSplit, 0);
  EXPECT_EQ(g_settleCount, 0);
  EXPECT_EQ(g_revealKou(4), 0);
  EXPECT_EQ(g_revealKouSlot(0), 0);
  EXPECT_EQ(g_revealKouNum, 0);
}

TEST_P(HandStartAnimations, WithoutAHallNothingIsPostedAndNoHandleKept) {
  struct Case {
    const char* what;
    const char* caption;
    bool windowWithThatCaption;
  };
  // An untitled window must not count as the hall.
  MainFormT& f = F();
  // The two cases are no window with the hall's caption at all, and an empty caption that matches
  // an untitled window which is present.
  for (const Case c : {Case{"hall gone", kHall, false}, Case{"empty caption", "", true}}) {
    ClearDesk();
    P().windows.clear();
    if (c.windowWithThatCaption) P().windows.insert(c.caption);
    g_hallCaption = c.caption;
    // g_hHall is preset to a nonzero value to show that the animation clears it when no hall is
    // found.
    g_hHall = 77;
    g_revealKouNum = 2;
    platform->hallReceived.clear();
    PlayWallAnimation();
    EXPECT_EQ(g_hHall, 0) << c.what;
    EXPECT_TRUE(platform->hallReceived.empty()) << c.what;
    EXPECT_EQ(g_revealKouNum, 0) << c.what;
    // The walls still finish, spare pair included, and the records are still cleared; only the
    // hall messages are skipped.
    EXPECT_TRUE(f.MJ_Image(145).Visible()) << c.what;
    EXPECT_FALSE(P().ended);
  }
}

TEST_P(HandStartAnimations, AFailureInsideRestoresTheHallAndEnds) {
  MainFormT& f = F();
  // With slot 100 unloaded, the animation fails partway through the opposite wall.
  f.MJ_Image.Unload(100);
  EXPECT_THROW(PlayWallAnimation(), plat::ProgramEnded);
  ASSERT_FALSE(platform->hallReceived.empty());
  EXPECT_TRUE(platform->hallReceived.back().sent);
  // On failure, the hall gets a synchronously sent restore message with this wParam instead of the
  // usual post, and the program then ends with ProgramEnded.
  EXPECT_EQ(platform->hallReceived.back().wParam, 0xF120u);
  EXPECT_TRUE(HallPosts().empty());
}

TEST_P(HandStartAnimations, ATableResetDuringTheWallsEndsThemWithoutTellingTheHall) {
  MainFormT& f = F();
  g_revealKouNum = 2;
  // At 25 ms g_bPlaying drops to 0, which the animation notices between frames.
  P().Loop().Post(P().Now() + 25, [] { g_bPlaying = 0; });
  PlayWallAnimation();
  // Three frames ran: step 0 and frames 1 to 3.
  int shown = 0;
  for (int slot = 0; slot <= 145; ++slot)
    shown += f.MJ_Image(slot).Visible() ? 1 : 0;
  // Four steps of three slots on each of four sides gives 48 visible slots, with no spare pair.
  EXPECT_EQ(shown, 4 * 3 * 4);
  // Own-wall slots 0 to 11 are shown three per step, so slot 12 would have come with the fifth
  // step.
  EXPECT_FALSE(f.MJ_Image(12).Visible());  // the fourth frame's
  EXPECT_FALSE(f.MJ_Image(145).Visible());
  EXPECT_TRUE(HallPosts().empty());
  // A run ended this way does not reach the clearing of the records, so the preset 2 stays.
  EXPECT_EQ(g_revealKouNum, 2);
}

// ---- dice

// What the dice show at every turn of the loop while they are visible.
struct DiceSample {
  // The loop time of the sample, and the picture keys of the two dice at that time.
  plat::Ms at;
  std::string first, second;
};

class DiceRolls : public HandStartAnimations {
 protected:
  void SetUp() override {
    HandStartAnimations::SetUp();
    // Sampling starts 1 ms into the test and repeats every 1 ms from then on.
    P().Loop().Post(P().Now() + 1, [this] { Sample(); });
  }
  void Sample() {
    const MainFormT& f = MainForm();
    // Samples are recorded only while the first die is visible, so time spent with the dice hidden
    // adds nothing.
    if (f.Sai_Image(0).Visible())
      samples.push_back({P().Now(), PictureOf(f.Sai_Image(0)), PictureOf(f.Sai_Image(1))});
    P().Loop().Post(P().Now() + 1, [this] { Sample(); });
  }
  // The samples split into rolls: a roll's frames follow each other without a pause.
  std::vector<std::vector<DiceSample>> Rolls() const {
    std::vector<std::vector<DiceSample>> rolls;
    for (const DiceSample& s : samples) {
      // Frames within a roll are 2 ms apart, while the pauses are 600 ms blocks, so any gap over
      // 100 ms starts a new roll.
      if (rolls.empty() || s.at - rolls.back().back().at > 100) rolls.emplace_back();
      rolls.back().push_back(s);
    }
    return rolls;
  }
  // A frame lasts 2 ms and the loop samples every 1 ms; the first frame after a blocking
  // pause is also seen as the pause ends.
  static int Frames(const std::vector<DiceSample>& roll) {
    // Two samples per 2 ms frame means halving the count gives the frames; the extra sample seen
    // after a pause is dropped by the integer division.
    return static_cast<int>(roll.size()) / 2;
  }
  std::vector<DiceSample> samples;
};

TEST_P(DiceRolls, EachRollShowsTwentyOneToTwentyFiveFramesEndingOnTheCastValues) {
  const MainFormT& f = MainForm();
  plat::Bounded<Integer, 0, 3> dice;
  // The first roll casts 3 and 4, and the second casts 2 and 6.
  const int cast[4] = {3, 4, 2, 6};
  for (int i = 0; i <= 3; ++i)
    dice(i) = static_cast<Integer>(cast[i]);
  PlayDiceAnimation(0, dice);

  const auto rolls = Rolls();
  ASSERT_EQ(rolls.size(), 2u);
  for (int r = 0; r <= 1; ++r) {
    const std::vector<DiceSample>& roll = rolls[static_cast<std::size_t>(r)];
    EXPECT_GE(Frames(roll), 21) << r;
    EXPECT_LE(Frames(roll), 25) << r;
    // Face n is shown as resource 160 + n: here roll 0 ends on 163 and 164, and roll 1 on 162 and
    // 166.
    EXPECT_EQ(roll.back().first, Gif(161 + cast[2 * r] - 1)) << r;
    EXPECT_EQ(roll.back().second, Gif(161 + cast[2 * r + 1] - 1)) << r;
    // Every sample but the last two, which belong to the final frame, shows a tumbling picture
    // from 167 to 176.
    for (std::size_t k = 0; k + 2 < roll.size(); ++k) {
      for (const std::string& shown : {roll[k].first, roll[k].second}) {
        EXPECT_GE(IdOf(shown), 167) << r << " " << k;
        EXPECT_LE(IdOf(shown), 176) << r << " " << k;
      }
    }
  }
  // The pauses after each roll and between them block: nothing runs for 1.2 s.
  EXPECT_EQ(P().sleeps, (std::vector<plat::Ms>{600, 600, 600}));
  // The two 600 ms blocks between the rolls put exactly 1200 ms between roll 0's last sample and
  // roll 1's first.
  EXPECT_EQ(rolls[1].front().at - rolls[0].back().at, 1200);
  EXPECT_FALSE(f.Sai_Image(0).Visible());
  EXPECT_FALSE(f.Sai_Image(1).Visible());
}

TEST_P(DiceRolls, TheDiceStandOnTheFeltAtTheLayoutsScale) {
  const MainFormT& f = F();
  const float scale = Scale();
  plat::Bounded<Integer, 0, 3> dice;
  dice.Fill(1);
  std::vector<double> lefts;
  // A single sample at 1 ms captures the dice's geometry while they are on screen.
  P().Loop().Post(P().Now() + 1, [&] {
    lefts = {f.Sai_Image(0).Left(), f.Sai_Image(1).Left(), f.Sai_Image(0).Top(),
             f.Sai_Image(0).Width(), f.Sai_Image(0).Height()};
  });
  PlayDiceAnimation(4, dice);
  EXPECT_EQ(lefts,
            (std::vector<double>{400 * scale, 560 * scale, 344 * scale, 40 * scale, 40 * scale}));
}

TEST_P(DiceRolls, OnlyADealerSeatBelowFourRollsTwice) {
  for (Integer seat : {3, 4}) {
    plat::Bounded<Integer, 0, 3> dice;
    dice.Fill(2);
    samples.clear();
    P().sleeps.clear();
    PlayDiceAnimation(seat, dice);
    // Seat 3 rolls twice and blocks three times, while seat 4 rolls once and blocks once.
    EXPECT_EQ(Rolls().size(), seat < 4 ? 2u : 1u) << seat;
    EXPECT_EQ(P().sleeps.size(), seat < 4 ? 3u : 1u) << seat;
  }
}

TEST_P(DiceRolls, AFaceOutsideOneToSixIsShownAndWrittenBackAsOne) {
  struct Case {
    int cast[4];
    int shown[4];
  };
  const Case cases[] = {
      {{0, 5, 6, 0}, {1, 5, 6, 1}},
      {{7, 255, 1, 200}, {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    plat::Bounded<Integer, 0, 3> dice;
    for (int i = 0; i <= 3; ++i)
      dice(i) = static_cast<Integer>(c.cast[i]);
    samples.clear();
    PlayDiceAnimation(0, dice);
    const auto rolls = Rolls();
    ASSERT_EQ(rolls.size(), 2u);
    for (int i = 0; i <= 3; ++i) {
      EXPECT_EQ(dice(i), c.shown[i]) << c.cast[i];
      // Dice 0 and 1 belong to roll 0, and dice 2 and 3 to roll 1; an even i is the first die of
      // its pair.
      const DiceSample& last = rolls[static_cast<std::size_t>(i / 2)].back();
      EXPECT_EQ(i % 2 == 0 ? last.first : last.second, Gif(161 + c.shown[i] - 1)) << c.cast[i];
    }
  }
}

TEST_P(DiceRolls, ATableResetDuringARollHidesTheDiceAndRollsNoMore) {
  const MainFormT& f = MainForm();
  plat::Bounded<Integer, 0, 3> dice;
  dice.Fill(3);
  // At 10 ms the reset takes effect, only a few frames into the first roll.
  P().Loop().Post(P().Now() + 10, [] { g_bPlaying = 0; });
  PlayDiceAnimation(0, dice);
  EXPECT_EQ(Rolls().size(), 1u);
  // Fewer than 20 samples means the roll stopped well before its 21 frames were up.
  EXPECT_LT(samples.size(), 20u);
  // No pause is taken once the reset has been seen, not even the one after the interrupted roll.
  EXPECT_TRUE(P().sleeps.empty());
  EXPECT_FALSE(f.Sai_Image(0).Visible());
  EXPECT_FALSE(f.Sai_Image(1).Visible());
}

// ---- wind draw and compass

TEST_P(HandStartAnimations, TheWindDrawTurnsOneOfFourBacksToTheOwnWind) {
  struct Case {
    Integer windIndex;
    int face;  // picture index of the own view
  };
  MainFormT& f = F();
  const float scale = Scale();
  // The face index is 147 minus the wind index, so wind 3 shows 144 and wind 0 shows 147.
  for (const Case c : {Case{3, 144}, Case{2, 145}, Case{1, 146}, Case{0, 147}}) {
    P().sleeps.clear();
    ShowWindDraw(c.windIndex);
    // The draw blocks twice for 500 ms, and the four tiles end up hidden again.
    EXPECT_EQ(P().sleeps, (std::vector<plat::Ms>{500, 500}));
    int faces = 0;
    for (int i = 0; i <= 3; ++i) {
      const plat::Image& tile = f.MJ_Image(i);
      EXPECT_FALSE(tile.Visible());
      const std::string shown = PictureOf(tile);
      if (shown == PaiGif(c.face)) {
        ++faces;
      } else {
        EXPECT_EQ(shown, PaiGif(7)) << i;
      }
      EXPECT_EQ(tile.Width(), g_paiWidth(0));
      EXPECT_EQ(tile.Height(), g_paiHeight(0));
      // The four tiles lie in a row, one own-tile width apart, starting from MJ_Image(0).
      EXPECT_DOUBLE_EQ(tile.Left(), f.MJ_Image(0).Left() + i * g_paiWidth(0));
      EXPECT_EQ(tile.Top(), f.MJ_Image(0).Top());
    }
    EXPECT_EQ(faces, 1) << c.windIndex;
    // Centred across the canvas, its bottom on the canvas's middle line.
    const double middleX = 512 * scale;
    const double middleY = 384 * scale;
    EXPECT_DOUBLE_EQ(f.MJ_Image(0).Left() + 2 * g_paiWidth(0), middleX);
    // At kSmall the row is centred on 400, and its bottom lies within half a unit of 300, which
    // allows for rounding of the top.
    EXPECT_NEAR(f.MJ_Image(0).Top() + g_paiHeight(0), middleY, 0.5);
  }
}

TEST_P(HandStartAnimations, TheCompassTurnsToTheOwnSeat) {
  struct Case {
    float scale;
    Byte seat;
    Byte seatAfter;
    int gif;
    double left;  // -1: where the layout put it
  };
  const Case cases[] = {
      {1.0f, 8, 8, 568, -1},  {1.0f, 1, 1, 565, -1},  {1.0f, 0, 1, 565, -1},
      {kSmall, 4, 4, 128, 9}, {kSmall, 0, 1, 126, 9},
  };
  MainFormT& f = F();
  const double laidOut = f.ZhiNan.Left();
  for (const Case& c : cases) {
    // Cases that belong to the other scale are skipped, so each instantiation checks only its own
    // rows.
    if (c.scale != Scale()) continue;
    custom(0).seat = c.seat;
    ShowZhiNan();
    // A seat of 0 is written back as 1 before the picture is chosen, so seats 0 and 1 show the
    // same frame.
    EXPECT_EQ(custom(0).seat, c.seatAfter);
    EXPECT_EQ(PictureOf(f.ZhiNan), Gif(c.gif)) << int{c.seat};
    EXPECT_TRUE(f.ZhiNan.Visible());
    // At full scale the compass stays where the layout put it; at kSmall it is moved to left 9.
    EXPECT_DOUBLE_EQ(f.ZhiNan.Left(), c.left < 0 ? laidOut : c.left);
  }
}

TEST_P(HandStartAnimations, TheCompassNeverFailsAFailingStepIsSkipped) {
  MainFormT& f = F();
  // The picture is preloaded so that it can be seen surviving the step that fails.
  LoadGifResource(568, "GIF", f.ZhiNan);
  // A seat byte no frame gives: no compass picture for it, the rest still runs.
  custom(0).seat = 0x80;
  // ShowZhiNan returns normally and the program does not end, even though no frame matches seat
  // 0x80.
  ShowZhiNan();
  EXPECT_EQ(PictureOf(f.ZhiNan), Gif(568));
  EXPECT_TRUE(f.ZhiNan.Visible());
  EXPECT_FALSE(P().ended);
}

// Each test of both suites runs once at full scale and once at kSmall.
INSTANTIATE_TEST_SUITE_P(BothScales, HandStartAnimations, ::testing::Values(1.0f, kSmall));
INSTANTIATE_TEST_SUITE_P(BothScales, DiceRolls, ::testing::Values(1.0f, kSmall));

}  // namespace
