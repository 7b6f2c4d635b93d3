// Speech bubbles: the shape cut from the picture, one window per seat, the fade on virtual
// time, the places at both scales, and the bubbles' end with the table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/chat.h"
#include "chat/speak_box.h"
#include "net/leave_table.h"
#include "net/window_frame.h"
#include "platform/form.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "support/game_fixture.h"
#include "support/table_link_fixture.h"

namespace {

// kKey is the default colour left out of a bubble's shape, and kInk is the colour of every other
// pixel.
constexpr plat::Colour kKey = plat::RgbColour(255, 0, 255);
constexpr plat::Colour kInk = plat::RgbColour(250, 240, 200);

// A picture drawn in text, one character a pixel: '.' the colour of pixel (0, 0) given as
// `key`, anything else ink.
std::vector<plat::Colour> Pixels(const std::vector<std::string>& rows, plat::Colour key) {
  std::vector<plat::Colour> out;
  for (const std::string& row : rows)
    for (char ch : row)
      out.push_back(ch == '.' ? key : kInk);
  return out;
}

// Registers the picture "speakbox<seat>". Its width is taken from the first row and its height
// from the row count, so every row must be as long as the first.
void AddBubblePicture(plat::HeadlessPlatform& p, Integer seat, const std::vector<std::string>& rows,
                      plat::Colour key = kKey) {
  p.AddNamedPicture("speakbox" + std::to_string(seat), static_cast<int>(rows[0].size()),
                    static_cast<int>(rows.size()), Pixels(rows, key));
}

// Bubble windows are found by their caption among all registered forms. dynamic_cast gives nullptr
// for a form of another type that has the same caption.
std::vector<frmSpeakBox*> Bubbles() {
  std::vector<frmSpeakBox*> out;
  for (plat::Form* f : plat::FormRegistry::Instance().Forms()) {
    if (f->Caption() == kSpeakBoxCaption) out.push_back(dynamic_cast<frmSpeakBox*>(f));
  }
  return out;
}

// The pixels a shape holds, drawn as the pictures above are.
std::vector<std::string> Drawn(const plat::Region& shape, int w, int h) {
  std::vector<std::string> rows;
  for (int y = 0; y < h; ++y) {
    std::string row;
    for (int x = 0; x < w; ++x)
      row += shape.Contains(x, y) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

class SpeakBoxTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Every seat from 0 to 3 gets its picture before any test creates a bubble.
    for (Integer seat = 0; seat <= 3; ++seat)
      AddBubblePicture(P(), seat, Seat(seat));
  }
  // Each seat's picture differs, so that a window's shape tells which one it was cut from.
  static std::vector<std::string> Seat(Integer seat) {
    std::vector<std::string> rows = {"........", ".######.", ".######.", "........"};
    // Seat n inks column n+1 of the top row, from column 1 for seat 0 to column 4 for seat 3. This
    // is what makes each seat's shape differ.
    rows[0][static_cast<std::size_t>(seat) + 1] = '#';
    return rows;
  }
};

TEST_F(SpeakBoxTest, TheKeyColourIsWhateverPixelZeroHoldsAndTheLastColumnNeverShows) {
  const std::vector<std::string> picture = {
      ".##.#.#",  // runs of one and two
      "#######",  // ink to the last column, which is left out
      "......#",  // ink only in the last column: nothing
      ".#.#.#.",
  };
  const std::vector<std::string> want = {
      ".##.#..",
      "######.",
      ".......",
      ".#.#.#.",
  };
  // The key is read from pixel (0, 0). The same shape must therefore result whether that pixel is
  // magenta, black (0), white or any other colour.
  for (const plat::Colour key :
       {kKey, plat::Colour{0}, plat::RgbColour(255, 255, 255), plat::RgbColour(0x12, 0x34, 0x56)}) {
    SCOPED_TRACE(key);
    AddBubblePicture(P(), 1, picture, key);
    frmSpeakBox window;
    Long colour = 0;
    // The call returns -1 here and writes back the key colour it used.
    EXPECT_EQ(BuildBubbleRegion(window, 1, colour), -1);
    EXPECT_EQ(colour, static_cast<Long>(key)) << "the colour taken is written back";
    ASSERT_TRUE(window.Shape().has_value());
    EXPECT_EQ(Drawn(*window.Shape(), 7, 4), want);
    EXPECT_EQ(window.Tag, "1speak");
    // The window takes the picture's size in twips at 15 per pixel, so 7x4 px gives 105x60.
    EXPECT_EQ((std::vector<double>{window.Width(), window.Height()}),
              (std::vector<double>{7 * 15, 4 * 15}));
    EXPECT_EQ(window.GetPicture()->Key(), "window/speakbox1");
    // Once the shape is built, picSplash holds no picture, while the window itself keeps it under
    // the key "window/speakbox1".
    EXPECT_FALSE(window.picSplash.GetPicture()) << "picSplash lets go of its picture";
  }
}

TEST_F(SpeakBoxTest, TheShapeIsTheUnionOfEachRowsRuns) {
  AddBubblePicture(P(), 0, {".##.#.", "######", ".....#"});
  frmSpeakBox window;
  Long colour = 0;
  BuildBubbleRegion(window, 0, colour);
  ASSERT_TRUE(window.Shape().has_value());
  // The rects are row runs given as {x, y, width, height}. Row 0 gives a run 2 wide at x=1 and a
  // run 1 wide at x=4. Row 1 is six ink pixels but becomes one run of 5, because the last column
  // is dropped. Row 2 has ink only in the last column, so it adds nothing.
  const std::vector<plat::PixelRect> want = {{1, 0, 2, 1}, {4, 0, 1, 1}, {0, 1, 5, 1}};
  EXPECT_EQ(window.Shape()->Rects(), want);
}

TEST_F(SpeakBoxTest, AGivenColourIsTheKeyInsteadOfPixelZero) {
  // Pixel (0, 0) is ink here; the ink is given as the colour to leave out.
  AddBubblePicture(P(), 3, {"#..", "#.#"});
  frmSpeakBox window;
  // A nonzero colour passed in is used as the key instead of pixel (0, 0). Here the ink is left
  // out and the dots remain.
  Long colour = kInk;
  BuildBubbleRegion(window, 3, colour);
  EXPECT_EQ(colour, static_cast<Long>(kInk));
  ASSERT_TRUE(window.Shape().has_value());
  EXPECT_EQ(Drawn(*window.Shape(), 3, 2), (std::vector<std::string>{".#.", ".#."}));
}

TEST_F(SpeakBoxTest, APictureThatCannotBeReadGivesABubbleWithoutShape) {
  // Without pixels no region can be built. The window is still made at the picture's size, 90 px =
  // 1350 twips, and shown.
  P().AddNamedPicture("speakbox2", 90, 40);  // its size only, no pixels
  CreateSpeakBox(2);
  ASSERT_EQ(Bubbles().size(), 1u);
  const frmSpeakBox& window = *Bubbles()[0];
  EXPECT_FALSE(window.Shape().has_value());
  EXPECT_EQ(window.Width(), 90 * 15);
  EXPECT_TRUE(window.Visible());
}

TEST_F(SpeakBoxTest, OneWindowPerSeatEachShapedByItsOwnPicture) {
  CreateSpeakBox(2);
  CreateSpeakBox(2);
  // CreateSpeakBox reuses the window of a seat that already has one, tagged "<seat>speak".
  ASSERT_EQ(Bubbles().size(), 1u) << "a second phrase from seat 2 reuses its window";
  EXPECT_EQ(Bubbles()[0]->Tag, "2speak");
  EXPECT_EQ(FindSpeakBox(2), Bubbles()[0]);

  // Seat 0 comes twice to check reuse again, so only four windows exist in the end.
  for (Integer seat : {0, 1, 3, 0})
    CreateSpeakBox(seat);
  ASSERT_EQ(Bubbles().size(), 4u);
  for (Integer seat = 0; seat <= 3; ++seat) {
    SCOPED_TRACE(seat);
    const frmSpeakBox* window = FindSpeakBox(seat);
    ASSERT_NE(window, nullptr);
    std::vector<std::string> want = Seat(seat);
    // The expected shape is the seat's picture with its last column cleared.
    for (std::string& row : want) {
      row.back() = '.';
      for (char& ch : row)
        if (ch != '.') ch = '#';
    }
    ASSERT_TRUE(window->Shape().has_value());
    EXPECT_EQ(Drawn(*window->Shape(), 8, 4), want);
    EXPECT_TRUE(window->Visible());
    EXPECT_TRUE(window->TopMost());
    EXPECT_TRUE(window->Floating());
    EXPECT_EQ(window->labPhrase.Caption(), "  ");
  }
}

TEST_F(SpeakBoxTest, ShowingFindsTheSeatsWindowOnly) {
  CreateSpeakBox(1);
  // ShowSpeakBox only changes an existing bubble of the given seat. Seat 3 has none, so seat 1's
  // caption stays blank.
  ShowSpeakBox(3, "没有窗口", 210, 8, 4, 2000);  // no bubble of seat 3: nothing happens
  EXPECT_EQ(FindSpeakBox(1)->labPhrase.Caption(), "  ");
  ShowSpeakBox(1, "大家好！", 210, 8, 4, 2000);
  EXPECT_EQ(FindSpeakBox(1)->labPhrase.Caption(), "大家好！");
  EXPECT_TRUE(FindSpeakBox(1)->tmrFadeIn.Enabled());
}

// The opacity after each tick of the fade timer, from the first to the one that stops it.
std::vector<int> FadeTicks(plat::HeadlessPlatform& p, const frmSpeakBox& window) {
  std::vector<int> alpha;
  // Virtual time advances 16 ms per tick until the timer stops. The 400-tick limit keeps a fade
  // that never ends from looping forever.
  for (int tick = 1; tick <= 400 && window.tmrFadeIn.Enabled(); ++tick) {
    p.Advance(16);
    alpha.push_back(window.Opacity());
  }
  return alpha;
}

TEST_F(SpeakBoxTest, TheFadeRisesHoldsFallsAndParksTheWindow) {
  CreateSpeakBox(2);
  frmSpeakBox& window = *FindSpeakBox(2);
  ShowSpeakBox(2, "快点出牌吧。", 210, 8, 4, 2000);
  const std::vector<int> alpha = FadeTicks(P(), window);

  // The expected opacities are 26 rising ticks from 8 to 208, then 208 held through tick 276. They
  // then fall by 4 from 206 to 2 over 52 ticks, through tick 328. Tick 329 stays at 2, giving 329
  // entries.
  std::vector<int> want;
  for (int tick = 1; tick <= 26; ++tick)
    want.push_back(8 * tick);
  want.resize(276, 208);
  for (int a = 206; a >= 2; a -= 4)
    want.push_back(a);
  want.push_back(2);  // tick 329: -2 is not applied, and the fade ends
  EXPECT_EQ(alpha, want);
  EXPECT_FALSE(window.tmrFadeIn.Enabled());
  EXPECT_EQ(window.labPhrase.Caption(), "");
  // The window is parked two widths left of zero rather than being hidden or unloaded.
  EXPECT_EQ(window.Left(), -2 * window.Width());
  EXPECT_EQ(FindSpeakBox(2), &window) << "the window stays loaded for the next phrase";
  EXPECT_TRUE(window.Visible());
}

TEST_F(SpeakBoxTest, ANewPhraseDuringTheFadeStartsItAgainWithTheNewText) {
  CreateSpeakBox(2);
  frmSpeakBox& window = *FindSpeakBox(2);
  ShowSpeakBox(2, "第一句", 210, 8, 4, 2000);
  P().Advance(2000);
  // 2000 ms is 125 ticks, which falls within the hold at 208.
  EXPECT_EQ(window.Opacity(), 208);
  ShowSpeakBox(2, "第二句", 210, 8, 4, 2000);
  EXPECT_EQ(window.labPhrase.Caption(), "第二句");
  P().Advance(16);
  // The new phrase restarts the rise, so the next tick gives 8 rather than staying at 208.
  EXPECT_EQ(window.Opacity(), 8);
  // That first tick plus the 328 remaining make the full 329 of a fade.
  EXPECT_EQ(FadeTicks(P(), window).size(), 328u) << "a whole fade from the new phrase on";
}

TEST_F(SpeakBoxTest, APhraseOfAnyLengthIsClippedAndNeverResizesTheBubble) {
  CreateSpeakBox(0);
  frmSpeakBox& window = *FindSpeakBox(0);
  const double w = window.Width(), h = window.Height();
  const double lw = window.labPhrase.Width(), lh = window.labPhrase.Height();
  std::string longText;
  for (int i = 0; i < 200; ++i)
    longText += "长";
  ShowSpeakBox(0, longText, 210, 8, 4, 2000);
  // With 200 characters the bubble and its label keep their sizes; the text is clipped instead.
  EXPECT_EQ((std::vector<double>{window.Width(), window.Height(), window.labPhrase.Width(),
                                 window.labPhrase.Height()}),
            (std::vector<double>{w, h, lw, lh}));
}

TEST_F(SpeakBoxTest, AlphaOutsideItsRangeIsNotApplied) {
  CreateSpeakBox(0);
  frmSpeakBox& window = *FindSpeakBox(0);
  struct Case {
    Long alpha;
    int shown;
  };
  // Values from 0 to 255 are applied. -1, 256 and 70000 leave the last applied value, so -1 after
  // 100 keeps 100, and 256 after 0 keeps 0.
  for (const Case c : {Case{100, 100}, Case{-1, 100}, Case{0, 0}, Case{256, 0}, Case{255, 255},
                       Case{70000, 255}}) {
    SCOPED_TRACE(c.alpha);
    SetFormAlpha(window, c.alpha);
    EXPECT_EQ(window.Opacity(), c.shown);
  }
  SetTopMost(window, 0);
  EXPECT_FALSE(window.TopMost());
  // Only -1 sets top-most; 1 clears it just as 0 does.
  SetTopMost(window, -1);
  EXPECT_TRUE(window.TopMost());
  SetTopMost(window, 1);
  EXPECT_FALSE(window.TopMost()) << "only -1 keeps it on top";
}

TEST_F(SpeakBoxTest, PlacesFollowTheLayoutScaleButNotTheParkedOnes) {
  struct Place {
    Integer seat;
    double showX, showY, labelX, labelY;
  };
  // Places are in twips at scale 1. showX and showY are offsets from the main form, and labelX and
  // labelY are the label's place inside the bubble.
  const Place places[] = {
      {0, 1500, 8550, 260, 180},
      {1, 1050, 3000, 570, 350},
      {2, 6150, 1050, 450, 620},
      {3, 11400, 3000, 270, 470},
  };
  const double mainLeft = 1200, mainTop = 900;
  for (const Single scale : {1.0f, 0.78125f}) {
    // Unloading the bubbles before each scale makes CreateSpeakBox place new windows using the new
    // g_scaleX and g_scaleY.
    for (frmSpeakBox* window : Bubbles())
      plat::UnloadForm(*window);
    g_scaleX = g_scaleY = scale;
    MainForm().Move(mainLeft, mainTop, 800 * 15, 600 * 15);
    for (const Place& p : places) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << ", seat " << p.seat);
      CreateSpeakBox(p.seat);
      frmSpeakBox& window = *FindSpeakBox(p.seat);
      const double w = 8 * 15, h = 4 * 15;  // the test pictures' size, never scaled
      // Before showing, seats 0 and 1 are parked one width off the left edge at their shown top,
      // and seats 2 and 3 one height above the top at their shown left. For example, seat 2 at
      // 0.78125 is parked at left 1200 + 6150 * 0.78125 = 6004.6875.
      const double parkedLeft = p.seat <= 1 ? -w : mainLeft + p.showX * scale;
      const double parkedTop = p.seat <= 1 ? mainTop + p.showY * scale : -h;
      EXPECT_EQ((std::vector<double>{window.Left(), window.Top(), window.labPhrase.Left(),
                                     window.labPhrase.Top()}),
                (std::vector<double>{parkedLeft, parkedTop, p.labelX * scale, p.labelY * scale}));
      ShowSpeakBox(p.seat, "你好", 210, 8, 4, 2000);
      // Showing moves the bubble to the main form's origin plus the scaled offset, so seat 0 at
      // scale 1 goes to (2700, 9450).
      EXPECT_EQ((std::vector<double>{window.Left(), window.Top()}),
                (std::vector<double>{mainLeft + p.showX * scale, mainTop + p.showY * scale}));
    }
  }
}

class SpeakBoxTableTest : public TableLinkTest {};

TEST_F(SpeakBoxTableTest, MinimisingHidesTheBubblesAndTheTableResetUnloadsThem) {
  for (Integer seat = 0; seat <= 3; ++seat)
    AddBubblePicture(P(), seat, {"...", ".#.", "..."});
  MainFormT& f = MainForm();
  for (Integer seat = 0; seat <= 3; ++seat) {
    CreateSpeakBox(seat);
    ShowSpeakBox(seat, "你好", 210, 8, 4, 2000);
  }
  ASSERT_EQ(Bubbles().size(), 4u);
  // Window state 1 followed by Form_Resize must hide every bubble.
  f.SetWindowState(1);
  Form_Resize();
  for (const frmSpeakBox* window : Bubbles())
    EXPECT_FALSE(window->Visible());

  f.SetWindowState(0);
  // ResetTable unloads every bubble, so the next CreateSpeakBox builds a new window with the blank
  // caption.
  ResetTable();
  EXPECT_TRUE(Bubbles().empty());
  CreateSpeakBox(2);
  ASSERT_EQ(Bubbles().size(), 1u) << "the next phrase makes a new window";
  EXPECT_EQ(Bubbles()[0]->labPhrase.Caption(), "  ");
}

}  // namespace
