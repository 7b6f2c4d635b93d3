// The frame around the table on a large screen, through the window's own pointer rules:
// the caption strip's drag and the frame buttons' pictures when the pointer leaves them.
#include <gtest/gtest.h>

#include <string>

#include "chat/chat_windows.h"
#include "platform/form.h"
#include "results/result_forms.h"
#include "results/result_windows.h"
#include "state/main_form.h"
#include "support/hand_fixture.h"
#include "support/table_fixture.h"
#include "support/turn_fixture.h"
#include "ui/vos_set.h"
#include "wiring/main_form_events.h"

namespace {

class FrameTest : public TableTest {
 protected:
  // The canvas inside the frame as start-up leaves it on a screen larger than the window:
  // the caption strip above it, an edge beside it.
  MainFormT& LayOut() {
    MainFormT& f = LayOutMainForm(1.0f);
    BindMainFormEvents(f);
    f.Move(0, 0, 15600, 12000);
    f.Pic1.Move(120, 390, 15360, 11520);
    return f;
  }
  // A point of the strip beside the caption's text, which lies over it.
  static Point OnStrip() {
    const plat::RectPx strip = MainForm().LbMove.AbsoluteRectPx();
    return {strip.x + strip.w - 20, strip.y + strip.h / 2};
  }
  // The five side windows a press on the strip hides, shown.
  static void ShowSideWindows() {
    plat::TheForm<Talk>().Show();
    plat::TheForm<huifu>().Show();
    plat::TheForm<Score>().Show();
    plat::TheForm<Hero>().Show();
    plat::TheForm<VosSet>().Show();
  }
  static bool AnySideWindowShown() {
    return plat::TheForm<Talk>().Visible() || plat::TheForm<huifu>().Visible() ||
           plat::TheForm<Score>().Visible() || plat::TheForm<Hero>().Visible() ||
           plat::TheForm<VosSet>().Visible();
  }
};

TEST_F(FrameTest, ALeftPressOnTheStripHidesTheSideWindowsAndStartsTheDrag) {
  MainFormT& f = LayOut();
  const auto [x, y] = OnStrip();
  ShowSideWindows();
  ASSERT_EQ(P().MouseDown(f, x, y, plat::kRightButton), &f.LbMove);
  P().MouseUp(f, x, y, plat::kRightButton);
  EXPECT_TRUE(plat::TheForm<Talk>().Visible()) << "the right button does nothing";
  EXPECT_TRUE(plat::TheForm<Score>().Visible());
  EXPECT_EQ(f.SystemMoves(), 0);

  // The window system takes the pointer from here; the button comes up in the same place
  // when the player does not move the window.
  P().MouseDown(f, x, y);
  EXPECT_FALSE(AnySideWindowShown());
  EXPECT_EQ(f.SystemMoves(), 1);
  EXPECT_EQ(f.LbMove.MousePointer(), plat::kPointerSizeAll);
  // The moves after the drag belong to what lies under the pointer.
  P().MouseMove(f, 500, 400);
  EXPECT_EQ(f.LbMove.MousePointer(), plat::kPointerSizeAll);
  P().MouseMove(f, x, y);
  EXPECT_EQ(f.LbMove.MousePointer(), plat::kPointerArrow);
}

TEST_F(FrameTest, LeavingAFrameButtonPutsBothNormalPicturesBackOnce) {
  MainFormT& f = LayOut();
  struct Case {
    std::string onto;
    Point at;
  };
  const Case cases[] = {{"the strip", OnStrip()}, {"the window's edge", {3, 400}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.onto);
    // Over the close button, then straight over the minimise button: one flag for both,
    // so the second keeps its normal picture.
    for (plat::Image* button : {&f.ImgClose(0), &f.ImgMin(0)}) {
      const plat::RectPx b = button->AbsoluteRectPx();
      P().MouseMove(f, b.x + b.w / 2, b.y + b.h / 2);
    }
    ASSERT_EQ(PictureOf(f.ImgClose(0)), PictureOf(f.ImgClose(2)));
    ASSERT_FALSE(f.m_bSkinNormal);
    ASSERT_EQ(P().MouseMove(f, c.at.x, c.at.y),
              c.onto == "the strip" ? static_cast<plat::Control*>(&f.LbMove) : &f);
    EXPECT_EQ(PictureOf(f.ImgClose(0)), PictureOf(f.ImgClose(1)));
    EXPECT_EQ(PictureOf(f.ImgMin(0)), PictureOf(f.ImgMin(1)));
    EXPECT_TRUE(f.m_bSkinNormal);
    f.ImgClose(0).SetPicture(nullptr);
    f.ImgMin(0).SetPicture(nullptr);
    P().MouseMove(f, c.at.x + 1, c.at.y);
    EXPECT_EQ(PictureOf(f.ImgClose(0)), "") << "loaded once";
    EXPECT_EQ(PictureOf(f.ImgMin(0)), "");
  }
}

}  // namespace
