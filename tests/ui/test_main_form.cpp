// The main window's control arrays exist with their declared bounds.
#include <gtest/gtest.h>

#include "platform/failure.h"
#include "state/main_form.h"
#include "support/table_fixture.h"

namespace {

using MainFormTest = GameTest;

// For each of the four image arrays, the test checks that the lower bound is 0, the upper bound is
// as listed, and every member is hidden and parented to Pic1. One index past the upper bound must
// throw plat::RuntimeFailure.
TEST_F(MainFormTest, ControlArraysHaveTheirDeclaredBoundsAndStartHidden) {
  MainFormT& f = LayOutMainForm();
  EXPECT_EQ(&f, &MainForm());
  EXPECT_EQ(f.Caption(), "Tarrow麻将");
  struct Case {
    plat::ControlArray<plat::Image>* array;
    int upper;
  };
  for (const Case& c :
       {Case{&f.MJ_Image, 145}, Case{&f.imgKoupai, 1}, Case{&f.ImgWind, 2}, Case{&f.Chi, 5}}) {
    EXPECT_EQ(c.array->LBound(), 0) << c.array->Name();
    EXPECT_EQ(c.array->UBound(), c.upper) << c.array->Name();
    for (int i = 0; i <= c.upper; ++i) {
      EXPECT_FALSE((*c.array)(i).Visible()) << c.array->Name() << i;
      EXPECT_EQ((*c.array)(i).Parent(), &f.Pic1) << c.array->Name() << i;
    }
    EXPECT_THROW((*c.array)(c.upper + 1), plat::RuntimeFailure) << c.array->Name();
  }
  EXPECT_TRUE(f.MJ_Image(145).Stretch());
  // The canvas uses a scale of 1024 by 768 units, whatever its size in pixels.
  EXPECT_EQ(f.Pic1.ScaleWidth(), 1024);
  EXPECT_EQ(f.Pic1.ScaleHeight(), 768);
}

}  // namespace
