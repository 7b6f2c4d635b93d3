// The main window's controls. Geometry here is a placeholder until the table layout
// places every control at its design position; the game code moves them itself.
#include "ui/main_form.h"

#include "net/rings.h"

namespace {

// The window and the canvas are sized in twips, as the design's pixel size times kTwipsPerPixel.
constexpr double kDesignWidthPx = 1024;
constexpr double kDesignHeightPx = 768;
constexpr double kTwips = plat::kTwipsPerPixel;

// Member 0 is the design-time member; the rest are loaded as hidden copies of it.
template <typename T>
plat::ControlArray<T>& LoadMembers(plat::ControlArray<T>& array, int upper) {
  // upper is inclusive: 145 gives 146 members, 0..145.
  array(0).SetVisible(false);
  for (int i = 1; i <= upper; ++i)
    array.Load(i);
  return array;
}

}  // namespace

// Controls added with &Pic1 sit on the canvas; the ticker, the timer and the socket belong to the
// form itself.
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
      Sysmsg(AddArray<plat::ListBox>("Sysmsg")),
      TimerBong(AddTimer("TimerBong", 50)),
      Winsock1(AddSocket("Winsock1")) {
  SetCaption("Tarrow麻将");
  SetBorderStyle(0);
  SetScaleMode(plat::ScaleMode::Twips);
  Move(0, 0, kDesignWidthPx * kTwips, kDesignHeightPx * kTwips);

  Pic1.SetBorderStyle(0);
  Pic1.Move(0, 0, kDesignWidthPx * kTwips, kDesignHeightPx * kTwips);
  Pic1.SetScaleMode(plat::ScaleMode::Pixels);

  MJ_Image(0).SetStretch(true);
  MJ_Image(0).Move(0, 0, 36, 50);
  LoadMembers(MJ_Image, 145);

  imgKoupai(0).Move(700, 560, 60, 30);
  LoadMembers(imgKoupai, 1);
  imgKoupai(1).Move(770, 560, 60, 30);

  ImgWind(0).Move(630, 560, 60, 30);
  LoadMembers(ImgWind, 2);
  for (int i = 1; i <= 2; ++i)
    ImgWind(i).Move(630 + 70 * i, 560, 60, 30);

  Chi(0).Move(300, 520, 90, 40);
  LoadMembers(Chi, 5);
  // The chow and kong buttons step 100 apart: 300, 400, and so on up to 800.
  for (int i = 1; i <= 5; ++i)
    Chi(i).Move(300 + 100 * i, 520, 90, 40);

  LoadMembers(Tou, 3);
  LoadMembers(Nid, 3);
  LoadMembers(Cash, 3);
  LoadMembers(Level, 3);
  for (int i = 0; i <= 3; ++i) {
    // The columns are 250 apart, at 20, 270, 520 and 770. The three labels stack 17 apart below
    // the 60-high avatar.
    const double left = 20 + 250 * i;
    Tou(i).Move(left, 20, 60, 60);
    Nid(i).Move(left, 85, 200, 16);
    Cash(i).Move(left, 102, 200, 16);
    Level(i).Move(left, 119, 200, 16);
    // These four arrays are shown, member 0 too, although LoadMembers hid it.
    Tou(i).SetVisible(true);
    Nid(i).SetVisible(true);
    Cash(i).SetVisible(true);
    Level(i).SetVisible(true);
  }

  LoadMembers(Sysmsg, 1);
  for (int i = 0; i <= 1; ++i) {
    // The ticker's two lines, 300 apart at 10920 and 11220, are placed in the form's twips, since
    // they do not sit on the canvas.
    Sysmsg(i).Move(0, 10920 + 300 * i, 7500, 300);
    Sysmsg(i).SetVisible(true);
  }

  // The socket's events go straight to the link's free handlers.
  Winsock1.OnDataArrival = [](long bytesTotal) { Winsock1_DataArrival(bytesTotal); };
  Winsock1.OnClose = [] { Winsock1_Close(); };
}

MainFormT& MainForm() {
  return plat::TheForm<MainFormT>();
}
