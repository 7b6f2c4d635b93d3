// Registers the program's GIF resources on the headless backend: every id the program
// ships, tiles at the size of their view, everything else at a stand-in size.
#pragma once

#include <utility>

#include "platform/headless/headless_platform.h"

inline void AddGifResources(plat::HeadlessPlatform& p) {
  static constexpr std::pair<int, int> kPresent[] = {
      {101, 120}, {123, 137}, {141, 159}, {161, 176}, {183, 398},
      {401, 410}, {450, 451}, {501, 545}, {550, 568}, {571, 606},
  };
  static constexpr int kViewWidth[] = {50, 59, 34, 59, 50};
  static constexpr int kViewHeight[] = {58, 46, 37, 46, 77};
  for (auto [first, last] : kPresent) {
    for (int id = first; id <= last; ++id) {
      int view = -1;
      if (id >= 201 && id <= 380) view = (id - 201) / 36;
      if (id >= 501 && id <= 545) view = (id - 501) / 9;
      if (view >= 0) {
        p.AddResourcePicture(id, "GIF", kViewWidth[view], kViewHeight[view]);
      } else {
        p.AddResourcePicture(id, "GIF", 60, 30);
      }
    }
  }
}
