// The main window's controls with their design-time properties. The start-up layout passes
// (table/form_layout) create the array members beyond the design-time ones and place them.
#include "state/main_form.h"

#include <string>
#include <tuple>

#include "platform/platform.h"

namespace {

constexpr double kDesignWidthPx = 1024;
constexpr double kDesignHeightPx = 768;
constexpr double kTwips = plat::kTwipsPerPixel;

// Text colours that read on the dark green felt.
constexpr plat::Colour kWhite = plat::RgbColour(0xFF, 0xFF, 0xFF);
constexpr plat::Colour kGold = plat::RgbColour(0xFF, 0xD6, 0x5A);
constexpr plat::Colour kPale = plat::RgbColour(0xC8, 0xEC, 0xD6);
constexpr plat::Colour kYellow = plat::RgbColour(0xFF, 0xFF, 0x00);
constexpr plat::Colour kGreen = plat::RgbColour(0x00, 0xFF, 0x00);  // the countdown above 5 s
constexpr plat::Colour kFelt = plat::RgbColour(0x0E, 0x40, 0x26);
constexpr plat::Colour kTicker = plat::RgbColour(0xFF, 0xF5, 0xC8);

constexpr double kLocationWidth = 192;

std::function<void(MainFormT&)>& Creation() {
  static std::function<void(MainFormT&)> bind;
  return bind;
}

plat::Picture WindowPicture(const char* name) {
  return plat::Plat().NamedPicture(name);
}

void StyleLabel(plat::Label& label, plat::Colour fore, double sizePt) {
  label.SetForeColor(fore);
  label.SetFontSize(sizePt);
}

// Arrays with several design-time members: members 1..upper are made as hidden copies of
// member 0, then given their own design values.
template <typename T>
plat::ControlArray<T>& LoadMembers(plat::ControlArray<T>& array, int upper) {
  array(0).SetVisible(false);
  for (int i = 1; i <= upper; ++i)
    array.Load(i);
  return array;
}

}  // namespace

MainFormT::MainFormT()
    : plat::Form("MainForm"),
      Pic1(Add<plat::PictureBox>("Pic1")),
      MJ_Image(AddArray<plat::Image>("MJ_Image", &Pic1)),
      imgKoupai(AddArray<plat::Image>("imgKoupai", &Pic1)),
      ImgWind(AddArray<plat::Image>("ImgWind", &Pic1)),
      Chi(AddArray<plat::Image>("Chi", &Pic1)),
      Tou(AddArray<plat::Image>("Tou", &Pic1)),
      Nid(AddArray<plat::Label>("Nid", &Pic1)),
      Cash(AddArray<plat::Label>("Cash", &Pic1)),
      Level(AddArray<plat::Label>("Level", &Pic1)),
      Sysmsg(AddArray<plat::ListBox>("Sysmsg", &Pic1)),
      TimerBong(AddTimer("TimerBong", 50)),
      Winsock1(AddSocket("Winsock1")),
      imgLocation(Add<plat::Image>("imgLocation", &Pic1)),
      Location(Add<plat::Label>("Location", &Pic1)),
      imgword1(Add<plat::Image>("imgword1", &Pic1)),
      imgword2(Add<plat::Image>("imgword2", &Pic1)),
      Vexel(Add<plat::Image>("Vexel", &Pic1)),
      VX_Image(Add<plat::Image>("VX_Image", &Pic1)),
      AnNiu(AddArray<plat::Image>("AnNiu", &Pic1)),
      OK(AddArray<plat::Image>("OK", &Pic1)),
      Bank(Add<plat::Image>("Bank", &Pic1)),
      ZhiNan(Add<plat::Image>("ZhiNan", &Pic1)),
      Host(Add<plat::Image>("Host", &Pic1)),
      Zhuang(Add<plat::Label>("Zhuang", &Pic1)),
      Time_Img(Add<plat::Image>("Time_Img", &Pic1)),
      Number(Add<plat::Label>("Number", &Pic1)),
      Operation(AddArray<plat::Image>("Operation", &Pic1)),
      Gang(AddArray<plat::Image>("Gang", &Pic1)),
      SZ_Image(AddArray<plat::Image>("SZ_Image", &Pic1)),
      Sai_Image(AddArray<plat::Image>("Sai_Image", &Pic1)),
      Speak(AddArray<plat::Image>("Speak", &Pic1)),
      Words(Add<plat::Image>("Words", &Pic1)),
      labRright(AddArray<plat::Label>("labRright", &Pic1)),
      Lbchat(Add<plat::Label>("Lbchat", &Pic1)),
      Bird(Add<plat::Image>("Bird", &Pic1)),
      imgBeishu(Add<plat::Image>("imgBeishu", &Pic1)),
      lblDifen(Add<plat::Label>("lblDifen", &Pic1)),
      Imgwealth(Add<plat::Image>("Imgwealth", &Pic1)),
      lbwealth(Add<plat::Label>("lbwealth", &Pic1)),
      imgsezi(AddArray<plat::Image>("imgsezi", &Pic1)),
      lbfont(AddArray<plat::Label>("lbfont", &Pic1)),
      Chat(Add<plat::TextBox>("Chat", &Pic1)),
      TimerChat(AddTimer("TimerChat", 800)),
      WebBrowser1(Add<plat::WebBrowser>("WebBrowser1", &Pic1)),
      Pic2(Add<plat::PictureBox>("Pic2", &Pic1)),
      TimerKeepAlive(AddTimer("TimerKeepAlive", 5000)),
      ImgShuffle(Add<plat::Image>("ImgShuffle", &Pic1)),
      LblShuffle(Add<plat::Label>("LblShuffle", &Pic1)),
      TimerShuffle(AddTimer("TimerShuffle", 1000)),
      WebBrowser2(Add<plat::WebBrowser>("WebBrowser2", &Pic1)),
      tsSpeak(AddArray<plat::Image>("tsSpeak", &Pic1)),
      Skin(Add<plat::Image>("Skin")),
      ImgIcon(Add<plat::Image>("ImgIcon")),
      ImgClose(AddArray<plat::Image>("ImgClose")),
      ImgMin(AddArray<plat::Image>("ImgMin")),
      LbMove(Add<plat::Label>("LbMove")),
      lcaption(Add<plat::Label>("lcaption")),
      LbProp(Add<plat::Label>("LbProp", &Pic1)),
      ImgProp(AddArray<plat::Image>("ImgProp", &Pic1)),
      Proponeself(Add<plat::Image>("Proponeself", &Pic1)),
      TimerProp(AddTimer("TimerProp", 50)),
      TimerPropLabel(AddTimer("TimerPropLabel", 50)) {
  SetCaption("Tarrow麻将");
  SetBorderStyle(0);
  SetScaleMode(plat::ScaleMode::Twips);
  Move(0, 0, kDesignWidthPx * kTwips, kDesignHeightPx * kTwips);

  Pic1.SetBorderStyle(0);
  Pic1.Move(0, 0, kDesignWidthPx * kTwips, kDesignHeightPx * kTwips);
  Pic1.SetScaleMode(plat::ScaleMode::Pixels);
  Pic1.SetBackColor(kFelt);
  Pic1.SetPicture(WindowPicture("table"));

  MJ_Image(0).SetStretch(true);
  MJ_Image(0).SetVisible(false);
  MJ_Image(0).SetMousePointer(plat::kPointerCustom);
  MJ_Image(0).Move(136, 128, 41, 57);

  imgKoupai(0).SetMousePointer(plat::kPointerCustom);
  imgKoupai(0).Move(320, 440, 57, 43);
  LoadMembers(imgKoupai, 1);
  imgKoupai(0).SetToolTipText("扣牌");
  imgKoupai(1).SetToolTipText("过");
  imgKoupai(1).Move(240, 440, 59, 46);

  ImgWind(0).SetMousePointer(plat::kPointerCustom);
  ImgWind(0).Move(240, 384, 55, 31);
  LoadMembers(ImgWind, 2);
  ImgWind(0).SetToolTipText("明风");
  ImgWind(1).Move(320, 384);
  ImgWind(2).Move(392, 384);

  // Mended: the chow options were drawn at the tile picture's own size and cut to their
  // smaller controls, showing only each tile's top left; they now show each tile whole.
  Chi(0).SetStretch(true);
  Chi(0).Move(300, 520, 90, 40);
  LoadMembers(Chi, 5);
  for (int i = 1; i <= 5; ++i)
    Chi(i).Move(300 + 100 * i, 520, 90, 40);

  // The other seats' avatars and labels are loaded by the first layout pass.
  Tou(0).SetStretch(true);
  Tou(0).Move(8, 16, 70, 62);
  StyleLabel(Nid(0), kWhite, 9);
  Nid(0).Move(181, 700, 161, 25);
  StyleLabel(Cash(0), kGold, 9);
  Cash(0).Move(181, 724, 161, 17);
  StyleLabel(Level(0), kPale, 10.5);
  Level(0).Move(181, 744, 161, 17);

  Sysmsg(0).SetBackColor(kFelt);
  Sysmsg(0).SetForeColor(kTicker);
  Sysmsg(0).Move(312, 696, 281, 13);
  LoadMembers(Sysmsg, 1);
  for (int i = 0; i <= 1; ++i) {
    Sysmsg(i).Move(312, 696 + 13 * i, 281, 13);
    Sysmsg(i).SetVisible(true);
  }

  imgLocation.SetPicture(WindowPicture("location"));
  imgLocation.Move(632, 654);
  StyleLabel(Location, kWhite, 12);
  // Not scaled: narrow enough to end inside the caption strip on the reduced table too.
  Location.Move(760, 668, kLocationWidth, 20);
  for (plat::Image* word : {&imgword1, &imgword2}) {
    word->SetStretch(true);
    word->SetMousePointer(plat::kPointerCustom);
  }
  imgword1.SetPicture(WindowPicture("word1"));
  imgword1.Move(640, 659, 57, 13);
  imgword2.SetPicture(WindowPicture("word2"));
  imgword2.Move(640, 675, 57, 13);

  Vexel.SetStretch(true);
  Vexel.SetVisible(false);
  Vexel.SetPicture(WindowPicture("vexel"));
  Vexel.Move(216, 80, 74, 130);
  VX_Image.SetStretch(true);
  VX_Image.SetVisible(false);
  VX_Image.Move(232, 136, 41, 57);

  AnNiu(0).SetMousePointer(plat::kPointerCustom);
  AnNiu(0).Move(320, 296, 65, 25);
  OK(0).SetStretch(true);
  OK(0).SetVisible(false);
  OK(0).SetPicture(WindowPicture("ok"));
  OK(0).Move(348, 162, 45, 61);

  Bank.SetStretch(true);
  Bank.SetVisible(false);
  Bank.SetPicture(plat::Plat().ResourcePicture(450, "GIF"));
  Bank.SetToolTipText("单击打开您的道具仓库");
  Bank.SetMousePointer(plat::kPointerCustom);
  Bank.Move(676, 560, 54, 31);

  // The compass and the dealer display stand on the left, clear of the left seat's row;
  // on small screens start-up moves them to fixed places of its own, unscaled.
  ZhiNan.SetVisible(false);
  ZhiNan.Move(12, 100, 100, 100);
  Host.SetVisible(false);
  Host.SetPicture(WindowPicture("host"));
  Host.Move(8, 246);
  Zhuang.SetVisible(false);
  StyleLabel(Zhuang, kGold, 10.5);
  Zhuang.Move(50, 246, 110, 18);

  Time_Img.SetStretch(true);
  Time_Img.SetVisible(false);
  Time_Img.SetPicture(WindowPicture("time"));
  Time_Img.Move(922, 242, 81, 38);
  Number.SetVisible(false);
  StyleLabel(Number, kGreen, 18);
  Number.Move(970, 247, 24, 24);

  Operation(0).SetMousePointer(plat::kPointerCustom);
  Operation(0).Move(358, 461, 50, 71);
  Gang(0).SetStretch(true);
  Gang(0).SetMousePointer(plat::kPointerCustom);
  Gang(0).Move(508, 410, 38, 62);
  LoadMembers(Gang, 4);
  SZ_Image(0).SetStretch(true);
  SZ_Image(0).SetVisible(false);
  SZ_Image(0).Move(16, 48, 30, 30);
  // Stretched, so that the dice animation can give them the layout's scale: a die a little
  // larger than a wall tile reads as a die beside the walls at both scales.
  Sai_Image(0).SetStretch(true);
  Sai_Image(0).Move(400, 344, 40, 40);
  LoadMembers(Sai_Image, 1);
  Sai_Image(1).Move(560, 344);

  Speak(0).SetStretch(true);
  Speak(0).SetPicture(WindowPicture("speak"));
  Speak(0).Move(8, 280, kBubbleWidth, kClaimBubbleHeight);
  LoadMembers(Speak, 2);
  Speak(1).Move(346, 130);
  Speak(2).Move(936, 280);
  Words.SetVisible(false);
  Words.Move(27, 299);

  StyleLabel(labRright(0), kYellow, 12);
  labRright(0).SetCaption("明");
  labRright(0).Move(110, 657, 120, 20);
  LoadMembers(labRright, 3);

  StyleLabel(Lbchat, kGold, kChatLabelPt);
  Lbchat.SetCaption("聊天");
  Lbchat.SetWordWrap(true);
  Lbchat.SetAlignment(2);
  Lbchat.SetMousePointer(plat::kPointerCustom);
  Lbchat.Move(594, 694, 25, 33);
  Bird.SetStretch(true);
  Bird.Move(936, 680, 82, 80);

  imgBeishu.SetVisible(false);
  imgBeishu.SetPicture(WindowPicture("beishu"));
  imgBeishu.Move(904, 116, 80, 29);
  lblDifen.SetVisible(false);
  StyleLabel(lblDifen, kYellow, 18);
  lblDifen.SetCaption("1");
  lblDifen.Move(956, 122, 36, 28);
  Imgwealth.SetVisible(false);
  Imgwealth.SetPicture(WindowPicture("wealth"));
  Imgwealth.Move(904, 158, 80, 29);
  lbwealth.SetVisible(false);
  StyleLabel(lbwealth, kYellow, 18);
  lbwealth.SetCaption("131072");
  lbwealth.Move(956, 158, 76, 28);
  imgsezi(0).SetPicture(plat::Plat().ResourcePicture(601, "GIF"));
  imgsezi(0).Move(918, 90, 24, 24);
  LoadMembers(imgsezi, 1);
  imgsezi(1).Move(948, 90);
  StyleLabel(lbfont(0), kYellow, 12);
  lbfont(0).Move(424, 280, 179, 27);
  LoadMembers(lbfont, 2);
  const char* const rules[] = {"骰子点数加倍", "最少金币定倍数", "个人金币数封顶"};
  for (int i = 0; i <= 2; ++i) {
    lbfont(i).SetCaption(rules[i]);
    lbfont(i).Move(424, 280 + 32 * i);
  }

  Chat.Move(318, 729, 244, 23);
  Chat.SetMaxLength(100);
  WebBrowser1.SetVisible(false);
  WebBrowser1.Move(938, 682, 82, 80);

  Pic2.SetVisible(false);
  Pic2.SetBorderStyle(0);
  Pic2.SetScaleMode(plat::ScaleMode::Pixels);
  Pic2.SetPicture(WindowPicture("table_small"));
  Pic2.Move(0, 0, 800, 600);

  // Stretched, so that the layout can give the display the table's scale.
  ImgShuffle.SetStretch(true);
  ImgShuffle.SetVisible(false);
  ImgShuffle.SetPicture(WindowPicture("shuffle"));
  ImgShuffle.Move(136, 520, kShuffleWidth, kShuffleHeight);
  // As wide as the picture, the caption centred on it: its dots grow from two to five.
  LblShuffle.SetVisible(false);
  StyleLabel(LblShuffle, kGold, kShuffleCaptionPt);
  LblShuffle.SetFontBold(true);
  LblShuffle.SetAlignment(2);
  LblShuffle.SetCaption("正在进入游戏.......");
  LblShuffle.Move(136, 526, kShuffleWidth, kShuffleCaptionHeight);
  WebBrowser2.SetVisible(false);
  // The notice bubble's own pictures were never among the resources: it shows the claim
  // bubble's.
  tsSpeak(0).SetStretch(true);
  tsSpeak(0).SetPicture(WindowPicture("speak"));
  tsSpeak(0).Move(8, 280, kBubbleWidth, kNoticeBubbleHeight);
  LoadMembers(tsSpeak, 2);

  // Under the table canvas until start-up paints the frame around it.
  SetIcon(WindowPicture("icon"));
  Skin.SetVisible(false);
  Skin.SetPicture(WindowPicture("skin"));
  ImgIcon.SetStretch(true);
  ImgIcon.Move(50, 50, 240, 240);
  const char* const states[] = {"0", "0", "1", "2"};
  for (auto [array, name, tip] :
       {std::tuple{&ImgClose, "close", "关闭"}, std::tuple{&ImgMin, "min", "最小化"}}) {
    LoadMembers(*array, 3);
    for (int i = 0; i <= 3; ++i)
      (*array)(i).SetPicture(WindowPicture((std::string(name) + states[i]).c_str()));
    (*array)(0).SetVisible(true);
    (*array)(0).SetToolTipText(tip);
  }
  ImgClose(0).Move(14880, 25);
  ImgMin(0).Move(14460, 25);
  LbMove.Move(290, 0, 14100, 350);
  lcaption.SetCaption("Tarrow麻将");
  lcaption.Move(300, 25, 3000, 255);
  LbProp.SetVisible(false);
  LbProp.SetWordWrap(true);
  LbProp.SetAlignment(2);
  StyleLabel(LbProp, kYellow, 12);
  LbProp.Move(312, 300, 400, 60);
  ImgProp(0).SetStretch(true);
  ImgProp(0).SetVisible(false);
  ImgProp(0).SetEnabled(false);
  ImgProp(0).SetMousePointer(plat::kPointerCustom);
  // A hot spot without a picture, placed when the plug-in loads.
  Proponeself.SetVisible(false);

  if (Creation()) Creation()(*this);
}

void SetMainFormCreation(std::function<void(MainFormT&)> bind) {
  Creation() = std::move(bind);
}

MainFormT& MainForm() {
  return plat::TheForm<MainFormT>();
}
