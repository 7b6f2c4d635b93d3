// The two start-up layout passes of the main window: design pixels times the layout scale,
// members of the control arrays created, first pictures and first values given.
#include "table/form_layout.h"

#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"

namespace {

constexpr int kSeats = 4;

double Sx() {
  return g_scaleX;
}
double Sy() {
  return g_scaleY;
}
// Every scale test of the layout compares g_scaleX alone.
bool SmallLayout() {
  return g_scaleX < 1.0f;
}

void LoadPicture(const std::string& entry, plat::Control& target) {
  LoadGifResource(GifId(entry), "GIF", target);
}

void PlaceWildTileFrame() {
  MainFormT& f = MainForm();
  f.Vexel.SetLeft(932 * Sx());
  f.Vexel.SetTop(92 * Sy());
  // The frame keeps its layout size and the tile its own, at both scales.
  f.VX_Image.SetWidth(36);
  f.VX_Image.SetHeight(56);
  f.VX_Image.SetLeft(f.Vexel.Left() + 20);
  f.VX_Image.SetTop(f.Vexel.Top() + 59);
  f.VX_Image.ZOrder(0);
  f.VX_Image.SetVisible(false);
}

void PlaceAvatars() {
  MainFormT& f = MainForm();
  f.Tou(0).SetTop(668 * Sy());
  f.Tou(0).SetLeft(10 * Sx());
  f.Tou(0).SetWidth(85 * Sx());
  f.Tou(0).SetHeight(90 * Sy());
  for (int i = 1; i < kSeats; ++i) {
    f.Tou.Load(i);
    f.Tou(i).SetWidth(70 * Sx());
    f.Tou(i).SetHeight(62 * Sy());
    f.Tou(i).SetVisible(true);
  }
  const int lefts[kSeats] = {0, 7, 350, 693};
  for (int i = 1; i < kSeats; ++i) {
    f.Tou(i).SetTop(15 * Sy());
    f.Tou(i).SetLeft(lefts[i] * Sx());
  }
}

void PlaceToolbar() {
  MainFormT& f = MainForm();
  for (int i = 1; i <= 8; ++i) {
    f.AnNiu.Load(i);
    f.AnNiu(i).SetVisible(true);
    f.AnNiu(i).ZOrder(0);
  }
  for (int i = 0; i <= 8; ++i) {
    g_anNiuDown(i) = false;
    g_anNiuHover(i) = false;
    // The buttons take their pictures' size; this one stays only where a load fails.
    f.AnNiu(i).SetWidth((i == 0 ? 50 : 60) * Sx());
    f.AnNiu(i).SetHeight(30 * Sy());
    LoadPicture(g_anNiuGif(i < 3 ? 2 * i : 2 * i + 2), f.AnNiu(i));
  }
  g_anNiuDown(2) = true;

  f.AnNiu(0).SetTop(730 * Sy());
  f.AnNiu(0).SetLeft(573 * Sx());
  f.AnNiu(1).SetTop(699 * Sy());
  f.AnNiu(1).SetLeft(648 * Sx());
  for (int i = 2; i <= 8; ++i) {
    plat::Image& button = f.AnNiu(i);
    if (i == 5) {
      button.SetTop(f.AnNiu(1).Top() + 32 * Sy());
      button.SetLeft(f.AnNiu(1).Left());
    } else {
      button.SetTop(f.AnNiu(i - 1).Top());
      button.SetLeft(f.AnNiu(i - 1).Left() + 70 * Sx());
    }
  }
}

void LoadSeatLabels() {
  MainFormT& f = MainForm();
  for (int i = 1; i < kSeats; ++i) {
    f.Nid.Load(i);
    f.Cash.Load(i);
    f.Level.Load(i);
    f.Nid(i).SetVisible(true);
    f.Cash(i).SetVisible(true);
    f.Level(i).SetVisible(true);
    if (SmallLayout()) {
      f.Cash(i).SetFontSize(8);
      f.Level(i).SetFontSize(8);
      f.Level(0).SetFontSize(8);
    }
  }
}

void PlaceReadyMarks() {
  MainFormT& f = MainForm();
  for (int i = 1; i < kSeats; ++i)
    f.OK.Load(i);
  struct Place {
    int top, left;
  };
  const Place places[kSeats] = {{610, 460}, {280, 60}, {88, 460}, {280, 900}};
  for (int i = 0; i < kSeats; ++i) {
    f.OK(i).SetTop(places[i].top * Sy());
    f.OK(i).SetLeft(places[i].left * Sx());
  }
}

void PlaceKouAndWindButtons() {
  MainFormT& f = MainForm();
  plat::Image& kou = f.imgKoupai(0);
  LoadPicture(g_koupaiGif(0), kou);
  LoadPicture(g_koupaiGif(2), f.imgKoupai(1));
  kou.SetLeft(450 * Sx());
  kou.SetTop(500 * Sy());
  // The buttons keep their pictures' width; only the gap and the origin are scaled.
  f.imgKoupai(1).SetLeft(kou.Left() + kou.Width() + 40 * Sx());
  f.imgKoupai(1).SetTop(kou.Top());

  g_drawFrames = 0;
  g_turnNum = 0;
  g_windNum = 0;
  g_handPhase = 2;
  g_bFirstImage = TRUE16;
  g_kouTotalNum.Fill(0);

  LoadPicture(g_windGif(0), f.ImgWind(0));
  LoadPicture(g_windGif(2), f.ImgWind(1));
  LoadPicture(g_windGif(4), f.ImgWind(2));
  f.ImgWind(0).SetLeft(kou.Left() - kou.Width() - 40 * Sx());
  f.ImgWind(0).SetTop(kou.Top());
}

void PlaceBank() {
  plat::Image& bank = MainForm().Bank;
  if (SmallLayout()) {
    bank.SetWidth(Sx() * bank.Width());
    bank.SetHeight(Sy() * bank.Height());
  }
  bank.SetLeft(699 * Sx());
  bank.SetTop(658 * Sy());
  bank.SetVisible(true);
  bank.ZOrder(0);
}

void PlaceCountdown() {
  MainFormT& f = MainForm();
  f.Time_Img.SetWidth(81 * Sx());
  f.Time_Img.SetHeight(38 * Sy());
  f.Time_Img.SetLeft(f.Vexel.Left() - 10 * Sx());
  f.Time_Img.SetTop(f.Vexel.Top() + f.Vexel.Height() + 20 * Sy());
  f.Number.SetWidth(24 * Sx());
  f.Number.SetHeight(24 * Sy());
  f.Number.SetLeft(f.Time_Img.Left() + 48 * Sx());
  f.Number.SetTop(f.Time_Img.Top() + 5 * Sy());
  if (SmallLayout()) {
    f.Time_Img.SetLeft(f.Vexel.Left());
    f.Number.SetFontSize(12);
    f.Number.SetLeft(f.Time_Img.Left() + 48 * Sx() + 2);
  }
}

void PlaceClaimButtons() {
  MainFormT& f = MainForm();
  f.Operation(0).SetTop(461 * Sy());
  f.Operation(0).SetLeft(358 * Sx());
  for (int i = 1; i <= 4; ++i)
    f.Operation.Load(i);
  for (int i = 0; i <= 4; ++i) {
    plat::Image& button = f.Operation(i);
    button.SetWidth(50 * Sx());
    button.SetHeight(71 * Sy());
    LoadPicture(g_operationGif(3 * i), button);
    // The step is the first button's width: its picture's, unscaled.
    if (i >= 1) {
      button.SetTop(f.Operation(0).Top());
      button.SetLeft(f.Operation(i - 1).Left() + f.Operation(0).Width());
    }
    button.SetEnabled(false);
    button.SetVisible(false);
  }
}

// Mended: the bubbles kept one size at both scales; they take the scale like the table
// under them, so that the right seat's ends inside the reduced window too. Their places are
// set where they are shown.
void SizeBubbles() {
  MainFormT& f = MainForm();
  for (int i = 0; i <= 2; ++i) {
    f.Speak(i).SetWidth(kBubbleWidth * Sx());
    f.Speak(i).SetHeight(kClaimBubbleHeight * Sy());
    f.tsSpeak(i).SetWidth(kBubbleWidth * Sx());
    f.tsSpeak(i).SetHeight(kNoticeBubbleHeight * Sy());
  }
}

// The seat-change display takes the scale like the bubbles, its caption's text included;
// its places are set when the table is first entered.
void SizeSeatChange() {
  MainFormT& f = MainForm();
  f.ImgShuffle.SetWidth(kShuffleWidth * Sx());
  f.ImgShuffle.SetHeight(kShuffleHeight * Sy());
  f.LblShuffle.SetWidth(kShuffleWidth * Sx());
  f.LblShuffle.SetHeight(kShuffleCaptionHeight * Sy());
  f.LblShuffle.SetFontSize(kShuffleCaptionPt * Sy());
}

void LoadTileAndDicePictures() {
  MainFormT& f = MainForm();
  for (int i = 1; i <= 145; ++i) {
    f.MJ_Image.Load(i);
    f.MJ_Image(i).ZOrder(0);
  }
  f.MJ_Image(0).ZOrder(0);
  for (int i = 1; i <= 15; ++i) {
    f.SZ_Image.Load(i);
    LoadPicture(g_diceGif(i), f.SZ_Image(i));
  }
  LoadPicture(g_diceGif(0), f.SZ_Image(0));
}

void PlaceTickerAndChat() {
  MainFormT& f = MainForm();
  if (SmallLayout()) {
    // The 4 and the 2 are whole pixels that keep the two lines readable when scaled.
    f.Sysmsg(0).SetHeight((26 * Sy() + 4) / 2);
    f.Sysmsg(1).SetHeight(f.Sysmsg(0).Height());
    f.Sysmsg(0).SetTop(696 * Sy() - 2);
    f.Sysmsg(1).SetTop(f.Sysmsg(0).Top() + f.Sysmsg(0).Height());
    f.Lbchat.SetHeight(33 * Sy());
    f.Lbchat.SetWidth(25 * Sx());
    f.Lbchat.SetTop(694 * Sy());
    f.Lbchat.SetLeft(594 * Sx());
    // Mended: the full size's text wrapped "聊天" onto two lines in the scaled label.
    f.Lbchat.SetFontSize(kChatLabelPt * Sx());
  } else {
    f.Sysmsg(0).SetHeight(13);
    f.Sysmsg(1).SetHeight(f.Sysmsg(0).Height());
    f.Sysmsg(0).SetTop(696);
    f.Sysmsg(1).SetTop(f.Sysmsg(0).Top() + f.Sysmsg(0).Height());
    f.Lbchat.SetHeight(33);
    f.Lbchat.SetWidth(25);
    f.Lbchat.SetTop(694);
    f.Lbchat.SetLeft(594);
  }
  f.Sysmsg(0).SetWidth(281 * Sx());
  f.Sysmsg(0).SetLeft(312 * Sx());
  f.Sysmsg(1).SetWidth(f.Sysmsg(0).Width());
  f.Sysmsg(1).SetLeft(f.Sysmsg(0).Left());
  f.Sysmsg(0).SetVisible(true);
  f.Sysmsg(1).SetVisible(true);
  // The window's own font (10 pt) reaches no control of ours: the model keeps fonts per
  // control, so the step has nothing to set.
  f.Chat.SetVisible(true);
  f.Chat.SetHeight(23 * Sy());
  f.Chat.SetWidth(244 * Sx());
  f.Chat.SetLeft(318 * Sx());
  f.Chat.SetTop(729 * Sy());
  f.Chat.ZOrder(1);
}

void PlaceWebPanel() {
  MainFormT& f = MainForm();
  f.Bird.SetWidth(82 * Sx());
  f.Bird.SetHeight(80 * Sy());
  f.Bird.SetLeft(936 * Sx());
  f.Bird.SetTop(680 * Sy());
  f.Bird.ZOrder(0);
  f.Bird.SetVisible(true);
  f.WebBrowser1.SetVisible(false);
  f.WebBrowser1.SetTop(f.Bird.Top() + 2);
  f.WebBrowser1.SetLeft(f.Bird.Left() + 2);
  f.WebBrowser1.SetWidth(82 * Sx());
  f.WebBrowser1.SetHeight(80 * Sy());
}

void PlaceToFrontHidden(plat::Control& c, double left, double top) {
  c.SetLeft(left);
  c.SetTop(top);
  c.ZOrder(0);
  c.SetVisible(false);
}

// Placed from the design origin (g_infoX, g_infoY), which the dispatcher uses again when
// it shows the group. The sums are 16-bit, as the origin is.
void PlaceMultiplierGroup() {
  MainFormT& f = MainForm();
  const bool small = SmallLayout();
  auto x = [](int offset) { return ToInteger(g_infoX + offset) * Sx(); };
  auto y = [](int from) { return ToInteger(from - g_infoY) * Sy(); };

  PlaceToFrontHidden(f.imgBeishu, x(4), small ? y(562) : y(566));
  PlaceToFrontHidden(f.lblDifen, x(56) + (small ? 8 : 0), small ? y(568) : y(572));
  PlaceToFrontHidden(f.Imgwealth, x(4), y(608));
  f.lbwealth.SetLeft(x(56) + (small ? 8 : 0));
  f.lbwealth.SetFontSize(18);
  f.lbwealth.SetTop(y(608));
  f.lbwealth.ZOrder(0);
  f.lbwealth.SetVisible(false);
  const double diceTop = small ? y(536) - 4 : y(540);
  PlaceToFrontHidden(f.imgsezi(0), x(18), diceTop);
  PlaceToFrontHidden(f.imgsezi(1), x(48) + (small ? 3 : 0), diceTop);
  f.lblDifen.SetFontSize(18);
}

void PlaceRuleNotes() {
  MainFormT& f = MainForm();
  const int tops[] = {280, 312, 344};
  for (int i = 0; i <= 2; ++i) {
    f.lbfont(i).SetVisible(false);
    f.lbfont(i).SetTop(tops[i] * Sy());
  }
  for (int i = 0; i <= 2; ++i)
    f.lbfont(i).SetLeft(SmallLayout() ? 424 * Sx() - 10 : 424);
}

}  // namespace

void InitFormLayout() {
  g_bShuffleArmed = TRUE16;
  PlaceWildTileFrame();
  PlaceAvatars();
  PlaceToolbar();
  LoadSeatLabels();
  g_bWindDraw = 0;
  g_bHistory = 0;
  LayoutLocation();
  PlaceReadyMarks();
  PlaceKouAndWindButtons();
  g_bSpeakBox = 0;
  g_infoX = 900;
  g_infoY = 450;
  g_bPropExitPending = 0;
  g_resultPhase = 0;
  PlaceBank();
}

void LayoutLocation() {
  MainFormT& f = MainForm();
  struct Seat {
    int nidTop, cashTop, levelTop, left;
  };
  const Seat seats[kSeats] = {
      {700, 724, 744, 181}, {15, 40, 64, 165}, {15, 40, 64, 509}, {15, 40, 64, 852}};
  // Only the labels' places follow the scale; their sizes stay as laid out.
  for (int i = 0; i < kSeats; ++i) {
    f.Nid(i).SetTop(seats[i].nidTop * Sy());
    f.Nid(i).SetLeft(seats[i].left * Sx());
    f.Cash(i).SetTop(seats[i].cashTop * Sy());
    f.Cash(i).SetLeft(seats[i].left * Sx());
    f.Level(i).SetTop(seats[i].levelTop * Sy());
    f.Level(i).SetLeft(seats[i].left * Sx());
  }
  f.Location.SetTop(668 * Sy());
  f.Location.SetLeft(760 * Sx());
  f.imgword1.Move(640 * Sx(), 659 * Sy(), 57 * Sx(), 13 * Sy());
  f.imgword2.Move(640 * Sx(), 675 * Sy(), 57 * Sx(), 13 * Sy());
  // Stretched, so that the strip follows its scaled size.
  f.imgLocation.SetStretch(true);
  f.imgLocation.Move(632 * Sx(), 654 * Sy(), 394 * Sx(), 39 * Sy());
}

void InitFormLayout2() {
  MainFormT& f = MainForm();
  f.ZhiNan.SetVisible(false);
  PlaceCountdown();
  PlaceClaimButtons();
  SizeBubbles();
  SizeSeatChange();
  LoadTileAndDicePictures();
  PlaceTickerAndChat();
  PlaceWebPanel();
  g_infoMark = 0;
  PlaceMultiplierGroup();
  PlaceRuleNotes();
  g_wealth.Fill(0);
  g_wealthText = "";
}

void PlaceWealthLabel(Long n, Integer largeShift) {
  plat::Label& label = MainForm().lbwealth;
  const double sx = g_scaleX;
  const double sy = g_scaleY;
  // The sums are 16-bit, as the design origin is.
  const double left = ToInteger(g_infoX + 56) * sx;
  const double top = ToInteger(608 - g_infoY) * sy;
  const bool large = n >= kLargeWealth;
  label.SetFontSize(large ? 13 : 18);
  if (sx < 1.0) {
    // 10 and 8 are added after scaling.
    label.SetLeft(large ? left - 4 * sx + 10 : left + 8);
  } else {
    label.SetLeft(large ? left - largeShift * sx : left);
  }
  label.SetTop(large ? top + 3 * sy : top);
}
