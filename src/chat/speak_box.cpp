// Speech bubbles: the bubble window, its shape cut from the picture, its fade, and the
// making, showing and stopping that the chat receive and the window frame ask for.
#include "chat/speak_box.h"

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "chat/chat.h"
#include "platform/failure.h"
#include "platform/platform.h"
#include "state/link_state.h"
#include "state/main_form.h"

namespace {

// Design places in twips, by relative seat: where the bubble shows (from the main window's
// top left, scaled), where the phrase sits inside it (scaled).
struct SeatPlace {
  double showX, showY;
  double labelX, labelY;
};
constexpr std::array<SeatPlace, 4> kSeatPlaces = {{
    {1500, 8550, 260, 180},
    {1050, 3000, 570, 350},
    {6150, 1050, 450, 620},
    {11400, 3000, 270, 470},
}};

// The phrase's box, two lines high: the bubble clips a longer phrase, which never resizes it.
constexpr double kPhraseWidth = 150 * plat::kTwipsPerPixel;
constexpr double kPhraseHeight = 30 * plat::kTwipsPerPixel;
constexpr plat::Colour kPhraseColour = plat::RgbColour(0x5A, 0x32, 0x0E);
// The window's size before a picture gives it one.
constexpr double kDesignWidth = 200 * plat::kTwipsPerPixel;
constexpr double kDesignHeight = 80 * plat::kTwipsPerPixel;

// The fade is counted in ticks of the platform's timer; 16 ms gives about 0.4 s of
// fade-in, 4 s of hold and 0.8 s of fade-out with the chat receive's numbers.
constexpr int kFadeTickMs = 16;

const SeatPlace* PlaceOf(Integer seat) {
  if (seat < 0 || seat > 3) return nullptr;
  return &kSeatPlaces[static_cast<std::size_t>(seat)];
}

// A step of the bubble's making that fails is passed over and the next one runs.
template <typename Fn>
void Skippable(Fn&& step) {
  try {
    step();
  } catch (const plat::RuntimeFailure&) {
  }
}

// The picture's pixels when they can be read whole: the window's image is the picture.
std::optional<std::vector<plat::Colour>> ReadablePixels(const plat::Picture& picture, int columns,
                                                        int rows) {
  if (!picture || picture->Width() != columns || picture->Height() != rows) return std::nullopt;
  std::vector<plat::Colour> pixels = picture->Pixels();
  if (pixels.size() != static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows))
    return std::nullopt;
  return pixels;
}

}  // namespace

frmSpeakBox::frmSpeakBox()
    : plat::Form("frmSpeakBox"),
      picSplash(Add<plat::PictureBox>("picSplash")),
      imgSpeakBox(AddArray<plat::Image>("imgSpeakBox")),
      labPhrase(Add<plat::Label>("labPhrase")),
      tmrFadeIn(AddTimer("tmrFadeIn", kFadeTickMs)) {
  SetCaption(kSpeakBoxCaption);
  SetBorderStyle(0);
  SetFloating(true);
  Move(0, 0, kDesignWidth, kDesignHeight);

  picSplash.SetBorderStyle(1);
  picSplash.Move(0, 0, kDesignWidth, kDesignHeight);
  picSplash.SetVisible(false);

  for (int seat = 0; seat <= 3; ++seat) {
    if (seat > 0) imgSpeakBox.Load(seat);
    imgSpeakBox(seat).SetVisible(false);
    imgSpeakBox(seat).SetPicture(plat::Plat().NamedPicture("speakbox" + std::to_string(seat)));
  }

  labPhrase.Move(0, 0, kPhraseWidth, kPhraseHeight);
  labPhrase.SetForeColor(kPhraseColour);
  labPhrase.SetWordWrap(true);
  labPhrase.ZOrder(0);

  tmrFadeIn.OnTimer = [this] { tmrFadeIn_Timer(); };
}

void frmSpeakBox::showMe(Integer seat, const std::string& text, Integer maxAlphaValue,
                         Integer fadeInStepValue, Integer fadeOutStepValue, Integer showTimeValue) {
  if (const SeatPlace* place = PlaceOf(seat)) {
    const MainFormT& main = MainForm();
    Move(main.Left() + g_scaleX * place->showX, main.Top() + g_scaleY * place->showY, Width(),
         Height());
  }
  maxAlpha = maxAlphaValue;
  fadeInStep = fadeInStepValue;
  fadeOutStep = fadeOutStepValue;
  showTime = showTimeValue;
  labPhrase.SetCaption(text);
  tmrFadeIn.SetEnabled(true);
  fadeCounter = 0;
}

void frmSpeakBox::tmrFadeIn_Timer() {
  fadeCounter = ToInteger(static_cast<long long>(fadeCounter) + fadeInStep);
  if (fadeCounter < maxAlpha) SetFormAlpha(*this, fadeCounter);
  if (fadeCounter > static_cast<long long>(maxAlpha) + showTime) {
    maxAlpha = ToInteger(static_cast<long long>(maxAlpha) - fadeOutStep);
    SetFormAlpha(*this, maxAlpha);
    if (maxAlpha <= 1) {
      tmrFadeIn.SetEnabled(false);
      labPhrase.SetCaption("");
      // Parked, still loaded, for the seat's next phrase.
      Move(-2 * Width(), Top(), Width(), Height());
    }
  }
}

std::string SpeakBoxTag(Integer seat) {
  return std::to_string(seat) + "speak";
}

frmSpeakBox* FindSpeakBox(Integer seat) {
  const std::string tag = SpeakBoxTag(seat);
  for (plat::Form* f : plat::FormRegistry::Instance().Forms()) {
    if (f->Tag == tag) return dynamic_cast<frmSpeakBox*>(f);
  }
  return nullptr;
}

Integer BuildBubbleRegion(frmSpeakBox& window, Integer seat, Long& colour) {
  const std::string tag = SpeakBoxTag(seat);
  for (const plat::Form* f : plat::FormRegistry::Instance().Forms()) {
    if (f->Tag == tag) return 0;
  }
  window.Tag = tag;

  plat::PictureBox& splash = window.picSplash;
  Skippable([&] {
    const plat::Picture& picture = window.imgSpeakBox(seat).GetPicture();
    if (picture) {
      splash.Move(splash.Left(), splash.Top(), picture->Width() * plat::kTwipsPerPixel,
                  picture->Height() * plat::kTwipsPerPixel);
    }
    splash.SetPicture(picture);
  });
  window.SetPicture(splash.GetPicture());
  splash.SetBorderStyle(0);
  window.Hide();
  window.Move(window.Left(), window.Top(), splash.Width(), splash.Height());
  window.SetAutoRedraw(true);

  const int lastRow = static_cast<int>(std::lround(window.Height() / plat::kTwipsPerPixel)) - 1;
  const int lastColumn = static_cast<int>(std::lround(window.Width() / plat::kTwipsPerPixel)) - 1;
  // A picture whose pixels cannot be read leaves the window without a shape.
  const std::optional<std::vector<plat::Colour>> pixels =
      ReadablePixels(window.GetPicture(), lastColumn + 1, lastRow + 1);
  if (pixels) {
    const auto pixel = [&](int x, int y) {
      return static_cast<Long>(
          (*pixels)[static_cast<std::size_t>(y) * static_cast<std::size_t>(lastColumn + 1) +
                    static_cast<std::size_t>(x)]);
    };
    plat::Region region;
    if (colour < 1) colour = pixel(0, 0);
    for (int y = 0; y <= lastRow; ++y) {
      // -1: no run open. (An optional here made the optimised build's maybe-uninitialized
      // warning, an error there.)
      int start = -1;
      for (int x = 0; x <= lastColumn; ++x) {
        const Long here = pixel(x, y);
        if (here != colour && start < 0) start = x;
        // A run still open at the last column ends there without it: that column is never
        // part of the shape.
        if (start >= 0 && (here == colour || x == lastColumn)) {
          region.Unite({start, y, x - start, 1});
          start = -1;
        }
      }
    }
    window.SetShape(std::move(region));
  }
  splash.SetPicture(nullptr);
  return -1;
}

void SetFormAlpha(plat::Form& window, Long alpha) {
  if (alpha < 0 || alpha > 255) return;
  window.SetOpacity(static_cast<int>(alpha));
}

void SetTopMost(plat::Form& window, Integer flag) {
  window.SetTopMost(flag == -1);
}

// ---------------------------------------------------------------- the chat subsystem's calls

void CreateSpeakBox(Integer seat) {
  auto made = std::make_unique<frmSpeakBox>();
  Long colour = 0;
  // An existing bubble of the seat: the new window goes unshown, never loaded.
  if (BuildBubbleRegion(*made, seat, colour) == 0) return;
  frmSpeakBox& window = plat::FormRegistry::Instance().Load(std::move(made));
  window.labPhrase.SetCaption("  ");
  if (const SeatPlace* place = PlaceOf(seat)) {
    const MainFormT& main = MainForm();
    // Off the screen, left of it for the own and left seats, above it for the others.
    if (seat <= 1) {
      window.Move(-window.Width(), main.Top() + place->showY * g_scaleY, window.Width(),
                  window.Height());
    } else {
      window.Move(main.Left() + place->showX * g_scaleX, -window.Height(), window.Width(),
                  window.Height());
    }
    window.labPhrase.Move(place->labelX * g_scaleX, place->labelY * g_scaleY);
  }
  SetTopMost(window, -1);
  window.Show();
}

void ShowSpeakBox(Integer seat, const std::string& text, Integer maxAlpha, Integer fadeInStep,
                  Integer fadeOutStep, Long showTime) {
  frmSpeakBox* window = FindSpeakBox(seat);
  if (window == nullptr) return;
  window->showMe(seat, text, maxAlpha, fadeInStep, fadeOutStep, ToInteger(showTime));
  window->Show();
}

void StopSpeakBoxFade(plat::Form& box) {
  if (auto* window = dynamic_cast<frmSpeakBox*>(&box)) window->tmrFadeIn.SetEnabled(false);
}
