// The main window: the table canvas and the controls the game code moves, under the fixed
// names every procedure and test uses for them. Reached through MainForm().
#pragma once

#include <functional>

#include "platform/bounded.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/socket.h"
#include "platform/timer.h"
#include "state/types.h"

// The toolbar's next-hand button among AnNiu.
constexpr int kNextHandButton = 2;

// The claim and notice bubbles' design size, which the layout scales: narrow enough that
// the right seat's bubble, placed at 936, ends inside the window at both scales. The claim
// bubble is tall enough for the chow's and the pong's word, laid a quarter of its height
// down; the notice bubble keeps the proportions of the pictures it is given.
constexpr int kBubbleWidth = 86;
constexpr int kClaimBubbleHeight = 74;
constexpr int kNoticeBubbleHeight = 62;

// The random seat-change display's design size, which the layout scales: from the picture's
// place at (136, 520) the picture, the caption over its top band and the panel under it (as
// wide, twice as tall) end above the ticker, the chat box and the own name at both scales,
// and the caption holds the longest of its texts.
constexpr int kShuffleWidth = 320;
constexpr int kShuffleHeight = 56;
constexpr int kShuffleCaptionHeight = 24;
constexpr double kShuffleCaptionPt = 12;

// The chat log label's text at full size; the reduced layout scales it, so that "聊天"
// stays on one line in the scaled label.
constexpr double kChatLabelPt = 9;

class MainFormT : public plat::Form {
 public:
  MainFormT();

  plat::PictureBox& Pic1;  // the table canvas, 1024 x 768 design pixels
  // The 146 tile pictures, 0..145; members 1.. exist once the second layout pass has run.
  plat::ControlArray<plat::Image>& MJ_Image;
  plat::ControlArray<plat::Image>& imgKoupai;  // set-aside / give-up buttons, 0..1
  plat::ControlArray<plat::Image>& ImgWind;    // wind-declaration buttons, 0..2
  plat::ControlArray<plat::Image>& Chi;        // chow option buttons, two per option, 0..5
  // Per relative seat 0..3: avatar, name, coins and title.
  plat::ControlArray<plat::Image>& Tou;
  plat::ControlArray<plat::Label>& Nid;
  plat::ControlArray<plat::Label>& Cash;
  plat::ControlArray<plat::Label>& Level;
  plat::ControlArray<plat::ListBox>& Sysmsg;  // the two-line ticker, 0..1
  plat::Timer& TimerBong;                     // the scheduler's 50 ms tick
  plat::TcpClient& Winsock1;                  // the link to the game server

  // The table caption strip: its picture, the caption and the two quick-phrase buttons.
  plat::Image& imgLocation;
  plat::Label& Location;
  plat::Image& imgword1;                       // text phrases
  plat::Image& imgword2;                       // voice phrases
  plat::Image& Vexel;                          // frame of the wild-tile indicator
  plat::Image& VX_Image;                       // the wild tile inside it
  plat::ControlArray<plat::Image>& AnNiu;      // toolbar buttons, 0..8
  plat::ControlArray<plat::Image>& OK;         // ready marks by relative seat, 0..3
  plat::Image& Bank;                           // the props bank button
  plat::Image& ZhiNan;                         // compass
  plat::Image& Host;                           // dealer mark
  plat::Label& Zhuang;                         // dealer label
  plat::Image& Time_Img;                       // clock of the countdown
  plat::Label& Number;                         // its seconds
  plat::ControlArray<plat::Image>& Operation;  // claim buttons: chow, pong, kong, win, pass
  plat::ControlArray<plat::Image>& Gang;       // kong option buttons, 0..4
  plat::ControlArray<plat::Image>& SZ_Image;   // dice pictures: faces 0..5, rolling 6..15
  plat::ControlArray<plat::Image>& Sai_Image;  // the two dice rolled on the felt, 0..1
  plat::ControlArray<plat::Image>& Speak;      // claim bubbles of relative seats 1..3, 0..2
  plat::Image& Words;                          // the action word over a bubble
  plat::ControlArray<plat::Label>& labRright;  // declared honours by relative seat, 0..3
  plat::Label& Lbchat;                         // opens the chat log
  plat::Image& Bird;                           // anchor and frame of the web panel
  // The multiplier group: dice multiple, wealth multiple, two small dice; the rule notes.
  plat::Image& imgBeishu;
  plat::Label& lblDifen;
  plat::Image& Imgwealth;
  plat::Label& lbwealth;
  plat::ControlArray<plat::Image>& imgsezi;  // 0..1
  plat::ControlArray<plat::Label>& lbfont;   // 0..2
  plat::TextBox& Chat;                       // chat input, at most 100 characters
  plat::Timer& TimerChat;                    // the pause of 800 ms after a line typed
  plat::WebBrowser& WebBrowser1;
  // Holds the 800 x 600 table picture that start-up paints into Pic1 on small screens.
  plat::PictureBox& Pic2;
  plat::Timer& TimerKeepAlive;  // one keep-alive instruction every 5 s
  // The random seat-change display: picture, cycling caption, its timer and web panel.
  plat::Image& ImgShuffle;
  plat::Label& LblShuffle;
  plat::Timer& TimerShuffle;
  plat::WebBrowser& WebBrowser2;
  plat::ControlArray<plat::Image>& tsSpeak;  // notice bubbles of relative seats 1..3, 0..2

  // The frame painted on screens larger than the 1024 x 768 design area (twips, on the
  // window itself): the skin's pieces, the icon, close and minimise (0 shown; 1, 2, 3 its
  // normal, hover and pressed pictures), the drag strip and the caption text.
  plat::Image& Skin;
  plat::Image& ImgIcon;
  plat::ControlArray<plat::Image>& ImgClose;
  plat::ControlArray<plat::Image>& ImgMin;
  plat::Label& LbMove;
  plat::Label& lcaption;
  bool m_bSkinNormal = true;  // the frame buttons show their normal pictures
  // The chat box as it stood when Backspace was pressed behind a whisper prefix, and that
  // Backspace reached into the prefix (-1 / 0): the next change of the box takes the prefix
  // out whole.
  std::string chatBeforeBackspace;
  Integer bPrefixBackspaced = 0;
  plat::Label& LbProp;  // the props plug-in's label and the chest prompt
  // The props plug-in's chest pictures, three groups of five (0..14; members 1.. exist while
  // the plug-in is loaded), the video hot spot beside the own seat, the chest animation's
  // timer and the prop label's time-out.
  plat::ControlArray<plat::Image>& ImgProp;
  plat::Image& Proponeself;
  plat::Timer& TimerProp;
  plat::Timer& TimerPropLabel;

  // The hover state of the buttons drawn with two pictures (-1 / 0): a kou button shows
  // its hover picture, the wind button its normal one, the prop bank its hover one. A
  // button's own pointer move loads its hover picture once; the pointer over a tile or the
  // canvas puts the normal pictures back.
  plat::Bounded<Integer, 0, 1> koupaiHover;
  Integer windNormal = 0;
  Integer bankHover = 0;
};

// What every main window created from now on gets before it loads: the event table
// binds its events here (wiring/main_form_events.h, the only caller). Empty: nothing, the
// bare window.
void SetMainFormCreation(std::function<void(MainFormT&)> bind);

// The main window, created on first use.
MainFormT& MainForm();
