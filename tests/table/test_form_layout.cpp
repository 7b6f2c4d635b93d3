// The two start-up layout passes at both layout scales.
#include <gtest/gtest.h>

#include <string>

#include "state/link_state.h"
#include "state/table_state.h"
#include "support/table_fixture.h"
#include "table/form_layout.h"

namespace {

constexpr float kSmall = 0.78125f;

// Left, top, width and height as the control reports them after layout.
struct Rect {
  double left, top, width, height;
};

// A control by design name and index, where each scale puts it, and whether it shows.
struct Placement {
  // name and index go to FindControl as they stand; single controls use index -1.
  const char* name;
  int index;
  Rect full, small;
  bool visible;
};

// The rows record what the layout produces, not one formula. AnNiu(0) moves (573 to 447.65625) but
// keeps 48×30, AnNiu(1) shrinks from 55×31 to 43×24, and ImgWind(2) is the same at both scales.
const Placement kPlacements[] = {
    {"AnNiu", 0, {573, 730, 48, 30}, {447.65625, 570.3125, 48, 30}, true},
    {"AnNiu", 1, {648, 699, 55, 31}, {506.25, 546.09375, 43, 24}, true},
    {"AnNiu", 2, {718, 699, 55, 31}, {560.9375, 546.09375, 43, 24}, true},
    {"AnNiu", 4, {858, 699, 55, 31}, {670.3125, 546.09375, 43, 24}, true},
    {"AnNiu", 5, {648, 731, 55, 31}, {506.25, 571.09375, 43, 24}, true},
    {"AnNiu", 8, {858, 731, 55, 31}, {670.3125, 571.09375, 43, 24}, true},
    {"Operation", 0, {358, 461, 50, 71}, {279.6875, 360.15625, 50, 71}, false},
    {"Operation", 4, {558, 461, 50, 71}, {479.6875, 360.15625, 50, 71}, false},
    {"Vexel", -1, {932, 92, 74, 130}, {728.125, 71.875, 74, 130}, false},
    {"VX_Image", -1, {952, 151, 36, 56}, {748.125, 130.875, 36, 56}, false},
    {"Time_Img", -1, {922, 242, 81, 38}, {728.125, 217.5, 63.28125, 29.6875}, false},
    {"Number", -1, {970, 247, 24, 24}, {767.625, 221.40625, 18.75, 18.75}, false},
    {"Tou", 0, {10, 668, 85, 90}, {7.8125, 521.875, 66.40625, 70.3125}, true},
    {"Tou", 1, {7, 15, 70, 62}, {5.46875, 11.71875, 54.6875, 48.4375}, true},
    {"Tou", 3, {693, 15, 70, 62}, {541.40625, 11.71875, 54.6875, 48.4375}, true},
    {"OK", 0, {460, 610, 45, 61}, {359.375, 476.5625, 45, 61}, false},
    {"OK", 3, {900, 280, 45, 61}, {703.125, 218.75, 45, 61}, false},
    {"Nid", 0, {181, 700, 161, 25}, {141.40625, 546.875, 161, 25}, true},
    {"Level", 3, {852, 64, 161, 17}, {665.625, 50, 161, 17}, true},
    {"Location", -1, {760, 668, 192, 20}, {593.75, 521.875, 192, 20}, true},
    {"imgword1", -1, {640, 659, 57, 13}, {500, 514.84375, 44.53125, 10.15625}, true},
    {"imgLocation", -1, {632, 654, 394, 39}, {493.75, 510.9375, 307.8125, 30.46875}, true},
    {"imgKoupai", 0, {450, 500, 55, 31}, {351.5625, 390.625, 55, 31}, false},
    {"imgKoupai", 1, {545, 500, 55, 31}, {437.8125, 390.625, 55, 31}, false},
    {"ImgWind", 0, {355, 500, 55, 31}, {265.3125, 390.625, 55, 31}, false},
    {"ImgWind", 2, {392, 384, 55, 31}, {392, 384, 55, 31}, false},
    {"Bank", -1, {699, 658, 54, 31}, {546.09375, 514.0625, 42.1875, 24.21875}, true},
    {"Sysmsg", 0, {312, 696, 281, 13}, {243.75, 541.75, 219.53125, 12.15625}, true},
    {"Sysmsg", 1, {312, 709, 281, 13}, {243.75, 553.90625, 219.53125, 12.15625}, true},
    {"Lbchat", -1, {594, 694, 25, 33}, {464.0625, 542.1875, 19.53125, 25.78125}, true},
    {"Chat", -1, {318, 729, 244, 23}, {248.4375, 569.53125, 190.625, 17.96875}, true},
    {"Bird", -1, {936, 680, 82, 80}, {731.25, 531.25, 64.0625, 62.5}, true},
    {"WebBrowser1", -1, {938, 682, 82, 80}, {733.25, 533.25, 64.0625, 62.5}, false},
    {"imgBeishu", -1, {904, 116, 80, 29}, {706.25, 87.5, 80, 29}, false},
    {"lblDifen", -1, {956, 122, 36, 28}, {754.875, 92.1875, 36, 28}, false},
    {"Imgwealth", -1, {904, 158, 80, 29}, {706.25, 123.4375, 80, 29}, false},
    {"lbwealth", -1, {956, 158, 76, 28}, {754.875, 123.4375, 76, 28}, false},
    {"imgsezi", 0, {918, 90, 24, 24}, {717.1875, 63.1875, 24, 24}, false},
    {"imgsezi", 1, {948, 90, 24, 24}, {743.625, 63.1875, 24, 24}, false},
    {"lbfont", 0, {424, 280, 179, 27}, {321.25, 218.75, 179, 27}, false},
    {"lbfont", 2, {424, 344, 179, 27}, {321.25, 268.75, 179, 27}, false},
};

// Parameterised by the scale. Small() chooses the small column for any scale below 1.
class FormLayout : public TableTest, public ::testing::WithParamInterface<float> {
 protected:
  bool Small() const { return GetParam() < 1.0f; }
  // An empty picture compares as "none", so a missing picture gives a readable mismatch.
  static std::string Key(const plat::Picture& p) { return p ? p->Key() : "none"; }
};

// Every failure is tagged with its control, as "Tou(0)". ASSERT_NE ends the test at the first
// missing control, because the reads after it would go through a null pointer.
TEST_P(FormLayout, ControlsStandWhereTheLayoutPutsThem) {
  MainFormT& f = LayOutMainForm(GetParam());
  for (const Placement& c : kPlacements) {
    const std::string what = std::string(c.name) + "(" + std::to_string(c.index) + ")";
    const plat::Control* control = f.FindControl(c.name, c.index);
    ASSERT_NE(control, nullptr) << what;
    const Rect& want = Small() ? c.small : c.full;
    EXPECT_DOUBLE_EQ(control->Left(), want.left) << what;
    EXPECT_DOUBLE_EQ(control->Top(), want.top) << what;
    EXPECT_DOUBLE_EQ(control->Width(), want.width) << what;
    EXPECT_DOUBLE_EQ(control->Height(), want.height) << what;
    EXPECT_EQ(control->Visible(), c.visible) << what;
  }
}

// Only some buttons change picture with the scale, e.g. AnNiu(2) goes from GIF/105 to GIF/383
// while AnNiu(0) and Operation(3) keep theirs. All five Operation images must also come out
// disabled.
TEST_P(FormLayout, ButtonsGetTheirScalesPictures) {
  MainFormT& f = LayOutMainForm(GetParam());
  struct Case {
    plat::Image& image;
    const char* full;
    const char* small;
  };
  const Case cases[] = {
      {f.AnNiu(0), "GIF/101", "GIF/101"},     {f.AnNiu(2), "GIF/105", "GIF/383"},
      {f.AnNiu(3), "GIF/109", "GIF/387"},     {f.AnNiu(8), "GIF/119", "GIF/397"},
      {f.Operation(3), "GIF/153", "GIF/153"}, {f.imgKoupai(1), "GIF/554", "GIF/554"},
      {f.ImgWind(2), "GIF/554", "GIF/554"},   {f.SZ_Image(0), "GIF/161", "GIF/161"},
      {f.SZ_Image(15), "GIF/176", "GIF/176"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Key(c.image.GetPicture()), Small() ? c.small : c.full) << c.image.Name();
  }
  for (int i = 0; i <= 4; ++i)
    EXPECT_FALSE(f.Operation(i).Enabled()) << i;
}

// MJ_Image's UBound is 145, so tiles 0 to 145 are checked: all hidden, stretched, with the custom
// pointer and 41 wide at both scales. Indexes past the arrays' ends, Tou(4) and AnNiu(9), must
// throw RuntimeFailure.
TEST_P(FormLayout, LoadedMembersAreHiddenCopiesUntilShown) {
  MainFormT& f = LayOutMainForm(GetParam());
  EXPECT_EQ(f.MJ_Image.UBound(), 145);
  for (int i = 0; i <= 145; ++i) {
    const plat::Image& tile = f.MJ_Image(i);
    EXPECT_FALSE(tile.Visible()) << i;
    EXPECT_TRUE(tile.Stretch()) << i;
    EXPECT_EQ(tile.MousePointer(), plat::kPointerCustom) << i;
    EXPECT_DOUBLE_EQ(tile.Width(), 41) << i;
  }
  EXPECT_EQ(f.SZ_Image.UBound(), 15);
  for (int i = 1; i <= 15; ++i)
    EXPECT_FALSE(f.SZ_Image(i).Visible()) << i;
  for (int i = 1; i <= 3; ++i) {
    EXPECT_FALSE(f.OK(i).Visible()) << i;
    EXPECT_TRUE(f.Nid(i).Visible() && f.Cash(i).Visible() && f.Level(i).Visible()) << i;
  }
  EXPECT_THROW(f.Tou(4), plat::RuntimeFailure);
  EXPECT_THROW(f.AnNiu(9), plat::RuntimeFailure);
}

// The small layout shrinks only some fonts: Cash(3) goes from 9 to 8 while Cash(0) stays at 9.
TEST_P(FormLayout, FontsOfTheSmallLayout) {
  MainFormT& f = LayOutMainForm(GetParam());
  struct Case {
    const plat::Label& label;
    double full, small;
  };
  const Case cases[] = {
      {f.Level(0), 10.5, 8}, {f.Level(2), 10.5, 8}, {f.Cash(3), 9, 8},    {f.Cash(0), 9, 9},
      {f.Nid(1), 9, 9},      {f.Number, 18, 12},    {f.lblDifen, 18, 18}, {f.lbwealth, 18, 18},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.label.GetFont().size, Small() ? c.small : c.full)
        << c.label.Name() << c.label.Index();
  }
}

// The passes run by hand instead of through LayOutMainForm, so the globals can be checked between
// them. The preset values show what the first pass overwrites (phase 0 becomes 2, and the set
// AnNiuDown(4) and AnNiuHover(7) give way to AnNiuDown(2) alone) and what the second one clears.
TEST_P(FormLayout, FirstValuesOfThePasses) {
  g_anNiuDown(4) = g_anNiuHover(7) = true;
  g_wealth(2) = 5;
  g_wealthText = "x5";
  g_handPhase = 0;
  g_scaleX = g_scaleY = GetParam();
  InitGifTables();
  InitFormLayout();
  EXPECT_EQ(g_infoX, 900);
  EXPECT_EQ(g_infoY, 450);
  EXPECT_EQ(g_handPhase, 2);
  EXPECT_EQ(g_bShuffleArmed, TRUE16);
  EXPECT_EQ(g_bFirstImage, TRUE16);
  for (int i = 0; i <= 8; ++i) {
    EXPECT_EQ(g_anNiuDown(i), i == 2) << i;
    EXPECT_FALSE(g_anNiuHover(i)) << i;
  }
  InitFormLayout2();
  EXPECT_EQ(g_wealth(2), 0);
  EXPECT_EQ(g_wealthText, "");
}

// gtest runs every FormLayout test once per value, as /0 for 1.0 and /1 for kSmall.
INSTANTIATE_TEST_SUITE_P(BothScales, FormLayout, ::testing::Values(1.0f, kSmall));

}  // namespace
