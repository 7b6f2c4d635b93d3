// The pointer on the own hand and the canvas, through the window's own pointer rules: the
// raised tile, the set-aside choice, the own discard with its pass, the right-button pass
// on a table tile, the tiles turned up after a win and the canvas's click and move.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "net/exit_dialogs.h"
#include "platform/form.h"
#include "services/codes.h"
#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/props_state.h"
#include "state/table_state.h"
#include "support/recording_props.h"
#include "support/turn_fixture.h"
#include "ui/vos_set.h"

namespace {

using Codes = std::vector<Integer>;

struct Record {
  Integer cmd, value0, value3;
  bool operator==(const Record&) const = default;
};
[[maybe_unused]] std::ostream& operator<<(std::ostream& os, const Record& r) {
  return os << "{" << r.cmd << ", " << r.value0 << ", " << std::hex << r.value3 << std::dec << "}";
}
// The records queued for the server, all from the own seat.
std::vector<Record> Queued() {
  std::vector<Record> out;
  for (const SentRecord& r : QueuedRecords()) {
    EXPECT_EQ(r.seat, kOwnSeat);
    out.push_back({r.cmd, r.value(0), r.value(3)});
  }
  return out;
}
const Record kPass = {7, 1, 0};
Record DiscardOf(Integer code) {
  return {2, 0, static_cast<Integer>(0x4000 | code)};
}

// GIF ids of the pictures, written out: the own laid tiles 201 + 9 * suit index + rank - 1,
// the right seat's laid tiles 309 + ..., bonus tiles of the own view 501 + rank - 1.
std::string Gif(int id) {
  return "GIF/" + std::to_string(id);
}

class HandInput : public TurnTest {
 protected:
  // Fourteen own tiles on pictures 0..13 in slots 4..17, sorted, the drawn 2 of characters
  // apart at the end: a discard turn.
  static void Fourteen() {
    LayOwnRow({0x81, 0x83, 0x85, 0x47, 0x48, 0x49, 0x23, 0x23, 0x26, 0x11, 0x11, 0x15, 0x16, 0x42});
  }
  static void Thirteen() {
    LayOwnRow({0x81, 0x83, 0x85, 0x47, 0x48, 0x49, 0x23, 0x23, 0x26, 0x11, 0x11, 0x15, 0x16});
  }
  static Integer HandY() { return custom(0).handY; }
  // A tile of the left seat's river, face up.
  static plat::Image& RiverTile() {
    plat::Image& tile = MainForm().MJ_Image(120);
    tile.Move(300, 250, 48, 35);
    ShowPaiPicture(120, PaiPictureIndex(0x45, 1));
    tile.ZOrder(0);
    return tile;
  }
  // Where each own concealed tile stands, in slot order.
  struct Spot {
    double left, top;
    bool operator==(const Spot&) const = default;
  };
  std::vector<Spot> Spots() {
    std::vector<Spot> out;
    for (Integer i = custom(0).handStart; i < custom(0).handStart + custom(0).sum; ++i)
      out.push_back({OwnTile(i).Left(), OwnTile(i).Top()});
    return out;
  }
};

TEST_F(HandInput, HoverKeepsOneTileRaisedAndTheCanvasLowersItOffItsArea) {
  Fourteen();
  const Integer y = HandY();
  plat::Image& third = OwnTile(6);
  // The last tile before the drawn one, with the gap of the drawn tile to its right.
  plat::Image& beside = OwnTile(16);
  MoveTo(MiddleOf(third));
  EXPECT_EQ(third.Top(), y - 10);
  EXPECT_EQ(third.MousePointer(), plat::kPointerCustom);
  MoveTo(MiddleOf(beside));
  EXPECT_EQ(beside.Top(), y - 10);
  EXPECT_EQ(third.Top(), y) << "raising one lowers the other";
  MoveTo(MiddleOf(beside));
  EXPECT_EQ(beside.Top(), y - 10) << "a raised tile keeps its place";

  // Over the canvas: the strip the tile rose from keeps it up, anywhere else lowers it.
  struct Case {
    const char* what;
    double dx, dy;  // from the raised tile's bottom left corner
    bool raised;
  };
  const Case cases[] = {
      {"in the strip below it", 20, 5, true},
      {"on its left edge line", 0, 5, false},
      {"on its right edge line", 48, 5, false},
      {"at the strip's lower edge", 20, 10, false},
      {"above it", 20, -80, false},
  };
  for (const Case& c : cases) {
    MoveTo(MiddleOf(beside));
    ASSERT_EQ(beside.Top(), y - 10) << c.what;
    const Point p = {beside.Left() + c.dx, beside.Top() + beside.Height() + c.dy};
    ASSERT_EQ(MoveTo(p), &MainForm().Pic1) << c.what;
    EXPECT_EQ(beside.Top(), c.raised ? y - 10 : y) << c.what;
  }
}

TEST_F(HandInput, NothingRisesAwayFromPlay) {
  struct Case {
    const char* what;
    Integer watch;
    bool nextHandDown;
  };
  const Case cases[] = {
      {"watching", TRUE16, true},
      {"the next-hand button not pressed", 0, false},
  };
  for (const Case& c : cases) {
    Fourteen();
    g_bWatch = c.watch;
    g_anNiuDown(kNextHandButton) = c.nextHandDown;
    plat::Image& tile = OwnTile(5);
    tile.SetMousePointer(plat::kPointerCustom);
    MoveTo(MiddleOf(tile));
    EXPECT_EQ(tile.Top(), HandY()) << c.what;
    EXPECT_EQ(tile.MousePointer(), plat::kPointerDefault) << c.what;
  }
}

TEST_F(HandInput, BeforeTheFirstDrawAClickTogglesATileAndSendsNothing) {
  Thirteen();
  g_handPhase = 0;
  g_bAtTable = 0;  // seated or not
  plat::Image& a = OwnTile(5);
  plat::Image& b = OwnTile(9);
  ClickOn(a);
  ClickOn(b, plat::kRightButton);
  EXPECT_EQ(a.Top(), HandY() - 10);
  EXPECT_EQ(b.Top(), HandY() - 10) << "any number stay raised";
  EXPECT_EQ(a.MousePointer(), plat::kPointerCustom);
  ClickOn(a);
  EXPECT_EQ(a.Top(), HandY());
  EXPECT_EQ(b.Top(), HandY() - 10);
  EXPECT_EQ(OwnCodes().size(), 13u);
  EXPECT_TRUE(Queued().empty());
}

TEST_F(HandInput, ADiscardPassesAnOpenOfferFirst) {
  struct Case {
    const char* what;
    bool answered;
    int button;
    std::vector<Record> want;
  };
  const Case cases[] = {
      {"an open offer", false, plat::kLeftButton, {kPass, DiscardOf(0x47)}},
      {"the right button discards too", false, plat::kRightButton, {kPass, DiscardOf(0x47)}},
      {"the offer already answered", true, plat::kLeftButton, {DiscardOf(0x47)}},
  };
  for (const Case& c : cases) {
    ResetNetBuffers();
    Fourteen();
    OfferToOwnSeat(OP_ANGANG);
    ASSERT_EQ(g_bMayDiscard, TRUE16) << c.what;
    if (c.answered) g_bAnswered = TRUE16;
    ClickOn(OwnTile(7), c.button);
    EXPECT_EQ(Queued(), c.want) << c.what;
    EXPECT_EQ(g_bAnswered, TRUE16) << c.what;
  }
}

TEST_F(HandInput, TheDiscardGoesToTheMiddleAndTheRowClosesSorted) {
  Fourteen();
  OfferToOwnSeat(OP_ANGANG);
  g_idleCount = 2;
  MainFormT& f = MainForm();
  plat::Image& discarded = f.MJ_Image(3);  // the 4 of characters in slot 7
  ClickOn(discarded);

  EXPECT_EQ(OwnCodes(),
            (Codes{0x81, 0x83, 0x85, 0x42, 0x48, 0x49, 0x23, 0x23, 0x26, 0x11, 0x11, 0x15, 0x16}));
  const HandInfo& own = custom(0);
  for (Integer i = own.handStart; i < own.handStart + own.sum; ++i) {
    EXPECT_DOUBLE_EQ(OwnTile(i).Left(), own.handX + 48 * i) << i;
    EXPECT_DOUBLE_EQ(OwnTile(i).Top(), own.handY) << i;
    EXPECT_DOUBLE_EQ(OwnTile(i).Width(), 48) << i;
  }
  // Centred by its standing size, at the lying size, face up as the own laid tile.
  EXPECT_DOUBLE_EQ(discarded.Left(), (1024 - 48) / 2.0);
  EXPECT_DOUBLE_EQ(discarded.Top(), (768 - 78) / 2.0);
  EXPECT_DOUBLE_EQ(discarded.Width(), 36);
  EXPECT_DOUBLE_EQ(discarded.Height(), 50);
  EXPECT_EQ(PictureOf(discarded), Gif(201 + 18 + 6));
  EXPECT_TRUE(discarded.Visible());
  for (const plat::Control* c : f.Pic1.Children()) {
    if (!c->IsLightweight()) continue;
    EXPECT_EQ(c, &discarded) << "sent behind every other picture";
    break;
  }
  EXPECT_EQ(g_curPaiImage, 3);
  EXPECT_EQ(g_lastSeat, 0);
  EXPECT_EQ(g_paiWidth(0), 48);
  EXPECT_EQ(g_paiHeight(0), 78);
  // The turn is answered: buttons idle and hidden, countdown stopped and hidden.
  EXPECT_EQ(g_actState, 2);
  EXPECT_EQ(g_bMayDiscard, 0);
  EXPECT_EQ(g_idleCount, 0);
  EXPECT_FALSE(g_bTurnCount);
  EXPECT_EQ(g_countDown, g_countDownLen);
  EXPECT_FALSE(f.Number.Visible());
  EXPECT_FALSE(f.Time_Img.Visible());
  const int idle[] = {141, 144, 147, 153, 156};
  for (int k = 0; k <= 4; ++k) {
    EXPECT_FALSE(f.Operation(k).Visible()) << k;
    EXPECT_FALSE(f.Operation(k).Enabled()) << k;
    EXPECT_EQ(PictureOf(f.Operation(k)), Gif(idle[k])) << k;
  }
}

// Mended: a click that cannot discard used to pass, stop the countdown and drop the
// permission with nothing discarded, or take the tile out unsent.
TEST_F(HandInput, AClickThatCannotDiscardChangesNothing) {
  struct Case {
    const char* what;
    std::function<void()> hand;
    Integer slot;
    bool permission;
    int button;
  };
  const Case cases[] = {
      {"no discard permission", [] { Fourteen(); }, 7, false, plat::kLeftButton},
      {"no permission, right button", [] { Fourteen(); }, 7, false, plat::kRightButton},
      {"a flower",
       [] {
         LayOwnRow(
             {0x81, 0x83, 0x85, 0x47, 0x48, 0x49, 0x23, 0x23, 0x26, 0x11, 0x11, 0x15, 0x16, 0x03});
       },
       17, true, plat::kLeftButton},
      {"a slot without a tile",
       [] {
         LayOwnRow(
             {0x81, 0x83, 0x85, 0x47, 0x48, 0x49, 0x23, 0x23, 0x26, 0x11, 0x11, 0x15, 0x16, 0x00});
       },
       17, true, plat::kLeftButton},
      {"no discard due", [] { Thirteen(); }, 7, true, plat::kLeftButton},
  };
  MainFormT& f = MainForm();
  for (const Case& c : cases) {
    ResetNetBuffers();
    c.hand();
    OfferToOwnSeat(OP_PASS | OP_CHI);
    g_bMayDiscard = c.permission ? TRUE16 : FALSE16;
    const Codes codes = OwnCodes();
    const std::vector<Spot> spots = Spots();
    plat::Image& tile = OwnTile(c.slot);
    ClickOn(tile, c.button);
    EXPECT_TRUE(Queued().empty()) << c.what;
    EXPECT_EQ(OwnCodes(), codes) << c.what;
    EXPECT_EQ(Spots(), spots) << c.what;
    EXPECT_EQ(g_bMayDiscard, c.permission ? TRUE16 : FALSE16) << c.what;
    EXPECT_EQ(g_bAnswered, 0) << c.what;
    EXPECT_EQ(g_actState, 0) << c.what;
    EXPECT_TRUE(g_bTurnCount) << c.what;
    EXPECT_TRUE(f.Number.Visible()) << c.what;
    EXPECT_TRUE(f.Operation(4).Visible() && f.Operation(4).Enabled()) << c.what;
  }
}

TEST_F(HandInput, ARightClickOnATableTilePassesWhileThePassButtonShows) {
  struct Case {
    const char* what;
    bool fourteen;
    bool passShows;
    int button;
    bool answered;
    std::vector<Record> want;
    bool countdownStops;
  };
  const Case cases[] = {
      {"a claim offer", false, true, plat::kRightButton, false, {kPass}, true},
      {"the left button", false, true, plat::kLeftButton, false, {}, false},
      {"the pass button hidden", false, false, plat::kRightButton, false, {}, false},
      {"a discard turn keeps its countdown", true, true, plat::kRightButton, false, {kPass}, false},
      {"an offer already answered", false, true, plat::kRightButton, true, {}, true},
  };
  MainFormT& f = MainForm();
  for (const Case& c : cases) {
    ResetNetBuffers();
    c.fourteen ? Fourteen() : Thirteen();
    g_bMayDiscard = 0;
    OfferToOwnSeat(c.fourteen ? OP_ANGANG : OP_PASS | OP_PENG);
    g_bAnswered = c.answered ? TRUE16 : FALSE16;
    f.Operation(4).SetVisible(c.passShows);
    g_turnTicks = 7;
    g_countDown = 4;
    plat::Image& river = RiverTile();
    ASSERT_EQ(ClickOn(river, c.button), &river) << c.what;
    EXPECT_EQ(Queued(), c.want) << c.what;
    EXPECT_EQ(g_actState, 0) << c.what << ": the state is left alone";
    const bool passed = c.button == plat::kRightButton && c.passShows;
    EXPECT_EQ(f.Operation(1).Visible(), !passed) << c.what;
    EXPECT_EQ(f.Operation(4).Enabled(), !passed) << c.what;
    EXPECT_EQ(g_bTurnCount, !c.countdownStops) << c.what;
    EXPECT_EQ(g_countDown, c.countdownStops ? g_countDownLen : 4) << c.what;
    EXPECT_EQ(g_turnTicks, c.countdownStops ? 0 : 7) << c.what;
    EXPECT_EQ(f.Time_Img.Visible(), !c.countdownStops) << c.what;
    EXPECT_EQ(g_bMayDiscard, c.fourteen ? TRUE16 : FALSE16) << c.what;
  }
}

TEST_F(HandInput, AfterAWinAClickTurnsUpAConcealedKongOrAnExtraTileOnce) {
  MainFormT& f = MainForm();
  Thirteen();
  g_huSeat = 2;
  g_bMayDiscard = 0;
  // A concealed kong of the right seat, recorded on picture 130.
  g_anGangNum = 1;
  g_anGangImage(0) = 130;
  g_anGangPai(0) = 0x25;
  g_anGangSeat(0) = 3;
  // Extra tiles revealed with the hands: a flower, an entry without a tile, a 7 of dots.
  g_revealKouNum = 3;
  const Integer slots[] = {133, 132, 131};
  const Integer codes[] = {0x04, 0x00, 0x87};
  for (int k = 0; k <= 2; ++k) {
    g_revealKouSlot(k) = slots[k];
    g_revealKou(k) = codes[k];
  }
  double x = 600;
  for (Integer picture : {130, 131, 132, 133}) {
    f.MJ_Image(picture).Move(x, 200, 36, 50);
    f.MJ_Image(picture).ZOrder(0);
    x += 60;
  }

  ClickOn(f.MJ_Image(130));
  EXPECT_EQ(PictureOf(f.MJ_Image(130)), Gif(309 + 9 + 4)) << "the right seat's laid 5 of bamboo";
  EXPECT_EQ(g_anGangImage(0), -1);
  f.MJ_Image(130).SetPicture(nullptr);
  ClickOn(f.MJ_Image(130));
  EXPECT_EQ(PictureOf(f.MJ_Image(130)), "") << "once only";

  struct Case {
    const char* what;
    Integer picture;
    std::string face;
    double left;
  };
  const Case cases[] = {
      {"the third extra tile", 131, Gif(201 + 27 + 6), 490},
      {"a flower shows itself", 133, Gif(501 + 3), 400},
  };
  for (const Case& c : cases) {
    plat::Image& tile = f.MJ_Image(c.picture);
    ClickOn(tile);
    EXPECT_EQ(PictureOf(tile), c.face) << c.what;
    EXPECT_DOUBLE_EQ(tile.Left(), c.left) << c.what;
    EXPECT_DOUBLE_EQ(tile.Top(), 340) << c.what;
    EXPECT_DOUBLE_EQ(tile.Width(), 45) << c.what;
    EXPECT_DOUBLE_EQ(tile.Height(), 60) << c.what;
  }
  EXPECT_EQ(g_revealKouSlot(2), -1);
  EXPECT_EQ(g_revealKouSlot(0), -1);
  // Mended: the entry without a tile is passed over.
  const std::string before = PictureOf(f.MJ_Image(132));
  ClickOn(f.MJ_Image(132));
  EXPECT_EQ(PictureOf(f.MJ_Image(132)), before);
  EXPECT_DOUBLE_EQ(f.MJ_Image(132).Left(), 720);
  EXPECT_EQ(g_revealKouSlot(1), 132);
  EXPECT_TRUE(Queued().empty());
}

TEST_F(HandInput, NoTileIsTurnedUpWithoutAWinnerOrAfterTheTimeOutPlay) {
  MainFormT& f = MainForm();
  Thirteen();
  g_anGangNum = 1;
  g_anGangImage(0) = 130;
  g_anGangPai(0) = 0x25;
  g_anGangSeat(0) = 3;
  f.MJ_Image(130).Move(600, 200, 36, 50);
  f.MJ_Image(130).ZOrder(0);
  struct Case {
    const char* what;
    Integer huSeat, actState, atTable;
  };
  const Case cases[] = {
      {"no winner", -1, 0, TRUE16},
      {"after the time-out play", 1, 3, TRUE16},
      {"away from the table", 1, 0, 0},
  };
  for (const Case& c : cases) {
    g_huSeat = c.huSeat;
    g_actState = c.actState;
    g_bAtTable = c.atTable;
    const std::string before = PictureOf(f.MJ_Image(130));
    ClickOn(f.MJ_Image(130));
    EXPECT_EQ(PictureOf(f.MJ_Image(130)), before) << c.what;
    EXPECT_EQ(g_anGangImage(0), 130) << c.what;
  }
}

TEST_F(HandInput, ACanvasClickHidesTheSideWindowsMakingThemWhenNeeded) {
  MainFormT& f = MainForm();
  plat::FormRegistry& forms = plat::FormRegistry::Instance();
  // The canvas, then the background picture box over it (shown on small screens).
  ASSERT_EQ(ClickAt({700, 420}), &f.Pic1);
  EXPECT_TRUE(forms.IsLoaded<VosSet>());
  EXPECT_TRUE(forms.IsLoaded<frmExit>());
  EXPECT_FALSE(plat::TheForm<VosSet>().Visible());
  EXPECT_FALSE(plat::TheForm<frmExit>().Visible());

  f.Pic2.SetVisible(true);
  plat::TheForm<VosSet>().Show();
  plat::TheForm<frmExit>().Show();
  ASSERT_EQ(ClickAt({700, 420}), &f.Pic2);
  EXPECT_FALSE(plat::TheForm<VosSet>().Visible());
  EXPECT_FALSE(plat::TheForm<frmExit>().Visible());
}

TEST_F(HandInput, TheCanvasPutsTheToolbarsNormalPicturesBack) {
  struct Case {
    int button;
    Integer juNum;
    Integer flag;
    int gif;  // full-size toolbar pictures are 101 + entry
  };
  const Case cases[] = {
      {0, 0, 0, 101}, {1, 0, 0, 103}, {2, 0, TRUE16, 105}, {2, 1, TRUE16, 107},
      {2, 0, 0, 107}, {3, 0, 0, 109}, {8, 0, 0, 119},
  };
  MainFormT& f = MainForm();
  for (const Case& c : cases) {
    g_juNum = c.juNum;
    g_bAnNiuFlag = c.flag;
    f.AnNiu(c.button).SetPicture(nullptr);
    g_anNiuHover(c.button) = true;
    MoveTo({700, 420});
    EXPECT_EQ(PictureOf(f.AnNiu(c.button)), Gif(c.gif)) << c.button;
    EXPECT_FALSE(g_anNiuHover(c.button)) << c.button;
    f.AnNiu(c.button).SetPicture(nullptr);
    MoveTo({701, 420});
    EXPECT_EQ(PictureOf(f.AnNiu(c.button)), "") << c.button << ": loaded once per visit";
  }
}

TEST_F(HandInput, TheCanvasAndTheTilesPutTheButtonsHoverPicturesBack) {
  MainFormT& f = MainForm();
  RecordingPropsComponent& props = InstallRecordingProps(1);
  Thirteen();
  // First move: the wind button's normal picture once; the kou buttons as flagged.
  f.imgKoupai(0).SetVisible(true);
  f.koupaiHover(0) = TRUE16;
  f.koupaiHover(1) = TRUE16;
  f.bankHover = TRUE16;
  g_videoShown = 2;
  g_bVideoHover = TRUE16;
  MoveTo({700, 420});
  EXPECT_EQ(PictureOf(f.ImgWind(0)), Gif(550));
  EXPECT_EQ(f.windNormal, TRUE16);
  EXPECT_EQ(PictureOf(f.imgKoupai(0)), Gif(552));
  EXPECT_EQ(PictureOf(f.imgKoupai(1)), Gif(554));
  EXPECT_EQ(f.koupaiHover(0), 0);
  EXPECT_EQ(f.koupaiHover(1), 0);
  EXPECT_EQ(PictureOf(f.Bank), Gif(450));
  EXPECT_EQ(f.bankHover, 0);
  EXPECT_EQ(props.calls, std::vector<std::string>{"ShowVxVideo 1 0 0"});
  EXPECT_EQ(g_videoShown, 0);
  EXPECT_EQ(g_bVideoHover, 0);

  // A tile resets the held-tile buttons too, but leaves the kou buttons alone while hidden.
  f.windNormal = 0;
  f.ImgWind(0).SetPicture(nullptr);
  f.imgKoupai(0).SetVisible(false);
  f.koupaiHover(0) = TRUE16;
  f.imgKoupai(0).SetPicture(nullptr);
  props.calls.clear();
  g_videoShown = 2;
  MoveTo(MiddleOf(OwnTile(6)));
  EXPECT_EQ(PictureOf(f.ImgWind(0)), Gif(550));
  EXPECT_EQ(f.koupaiHover(0), TRUE16);
  EXPECT_EQ(PictureOf(f.imgKoupai(0)), "");
  EXPECT_TRUE(props.calls.empty()) << "a tile leaves the video alone";

  // Only the videos 1 to 4 are the component's to hide.
  g_videoShown = 5;
  MoveTo({700, 420});
  EXPECT_TRUE(props.calls.empty());
  EXPECT_EQ(g_videoShown, 5);
}

}  // namespace
