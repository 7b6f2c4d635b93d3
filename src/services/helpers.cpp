// Common helpers.
#include "services/helpers.h"

#include <algorithm>
#include <string_view>

#include "platform/failure.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "services/decode_ahead.h"
#include "state/main_form.h"
#include "state/table_state.h"

namespace {

plat::Ms Milliseconds(Single seconds) {
  return RoundToLong(seconds * 1000.0f);
}

}  // namespace

void WaitSeconds(Single seconds) {
  plat::Plat().Sleep(Milliseconds(seconds));
}

// Mended: measured on the platform's monotonic clock; a clock that restarted at midnight
// made a wait spanning midnight never end.
void DoEventsWait(Single seconds) {
  plat::Platform& p = plat::Plat();
  const plat::Ms span = Milliseconds(seconds);
  const plat::Ms start = p.Now();
  // A pause that lets events run is idle time: the hand's start runs its animations in
  // such pauses while the pictures queued at the login may still be waiting. The pause is
  // no longer for it.
  if (span > 0) DecodeSomeAhead();
  // Pending events run at least once, also for a wait of 0.
  do {
    p.Pump(std::max<plat::Ms>(0, span - (p.Now() - start)));
  } while (p.Now() - start < span);
}

void AddWrappedText(plat::ListBox& list, const std::string& text, Integer width) {
  std::u32string chars = plat::Utf8ToCodePoints(text);
  if (const std::size_t nul = chars.find(U'\0'); nul != std::u32string::npos) chars.resize(nul);
  const std::size_t n = chars.size();
  int count = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < n; ++i) {
    count += IsSingleByteChar(plat::CodePointToUtf8(chars[i])) ? 1 : 2;
    if (count >= width || i == n - 1) {
      std::string item(1, ' ');
      item += plat::CodePointsToUtf8(chars.substr(start, i - start + 1));
      list.AddItem(item);
      start = i + 1;
      count = 0;
    }
  }
}

bool IsSingleByteChar(const std::string& s) {
  const std::u32string chars = plat::Utf8ToCodePoints(s);
  if (chars.empty()) throw plat::RuntimeFailure("invalid procedure call: no character");
  return plat::IsSingleByteInCodePage(chars.front());
}

bool IsWebAddress(const std::string& url) {
  auto startsWith = [&](std::string_view scheme) {
    if (url.size() <= scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
      char c = url[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != scheme[i]) return false;
    }
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

std::vector<std::string> SplitAtBars(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t bar = text.find('|', from);
    parts.push_back(text.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
    if (bar == std::string::npos) return parts;
    from = bar + 1;
  }
}

std::string PadLeft(const std::string& text, Integer width) {
  const std::size_t length = plat::CharCount(text);
  if (width <= 0 || length >= static_cast<std::size_t>(width)) return text;
  std::string padded(static_cast<std::size_t>(width) - length, ' ');
  padded += text;
  return padded;
}

void HideActionButtons() {
  MainFormT& f = MainForm();
  f.imgKoupai(0).SetVisible(false);
  f.imgKoupai(1).SetVisible(false);
  f.ImgWind(0).SetVisible(false);
  f.ImgWind(1).SetVisible(false);
  f.ImgWind(2).SetVisible(false);
  for (int i = 0; i <= 5; ++i) {
    f.Chi(i).SetEnabled(false);
    f.Chi(i).SetVisible(false);
  }
}

// The one place besides the procedures with a handler of their own where a run-time
// failure is caught: the steps whose failure has no consequence; the caller goes on.
void SkipOnFailure(const std::function<void()>& step) {
  try {
    step();
  } catch (const plat::RuntimeFailure&) {
    // Skipped: the caller's next step runs.
  }
}

Long MinWealth() {
  Long least = 0;
  for (Long w : g_wealth) {
    if (w > 0 && (least == 0 || w < least)) least = w;
  }
  return least;
}
