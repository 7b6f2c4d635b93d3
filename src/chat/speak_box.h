// Speech bubbles: the shaped, fading window frmSpeakBox that floats a quick phrase beside a
// seat's place on the table, one window per relative seat, and the operations that make,
// shape and fade it.
#pragma once

#include <string>

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/timer.h"
#include "state/types.h"

// Caption of every bubble window: the main window finds its bubbles by it.
inline constexpr const char* kSpeakBoxCaption = "speakbox";

class frmSpeakBox : public plat::Form {
 public:
  frmSpeakBox();

  plat::PictureBox& picSplash;                   // loads the bubble picture and sizes the window
  plat::ControlArray<plat::Image>& imgSpeakBox;  // the bubble of each relative seat, 0..3
  plat::Label& labPhrase;
  plat::Timer& tmrFadeIn;

  Integer fadeCounter = 0;
  Integer maxAlpha = 0;
  Integer fadeInStep = 0;
  Integer fadeOutStep = 0;
  Integer showTime = 0;

  // Moves the bubble beside the seat (0 own, 1 left, 2 opposite, 3 right; another value
  // leaves it where it is), shows the text and starts the fade from the beginning.
  void showMe(Integer seat, const std::string& text, Integer maxAlpha, Integer fadeInStep,
              Integer fadeOutStep, Integer showTime);
  void tmrFadeIn_Timer();
};

// The tag of a seat's bubble window: the seat's digits and "speak" ("2speak").
std::string SpeakBoxTag(Integer seat);
// The open bubble window of a seat, or nullptr.
frmSpeakBox* FindSpeakBox(Integer seat);

// Tags the window, loads its seat's picture, sizes the window to it and cuts the window's
// shape out of the picture: every pixel of the colour `colour` is left out. A colour below 1
// means that of the picture's pixel (0, 0), which is written back. Returns 0 (and does
// nothing) when a bubble of the seat exists already, else -1.
Integer BuildBubbleRegion(frmSpeakBox& window, Integer seat, Long& colour);
// The window's constant opacity; an alpha outside 0..255 is not applied.
void SetFormAlpha(plat::Form& window, Long alpha);
// -1 keeps the window above the others, anything else lets it go back among them.
void SetTopMost(plat::Form& window, Integer flag);
