// Arbitrary player-detail bodies through ReadPlayerDetail, the voice-file name and the
// watch-mode seating. Input: the four collected frames (272 bytes each, zero-padded),
// then the dealer's seat bit, the two dice (16-bit, big-endian) and the watched id's
// frame.
#include <cstddef>
#include <cstdint>

#include "net/player_detail.h"
#include "platform/headless/headless_platform.h"
#include "services/picture_catalog.h"
#include "services/pictures.h"
#include "services/sound.h"
#include "state/link_state.h"
#include "state/table_state.h"
#include "table/form_layout.h"
#include "wiring/program_state.h"

namespace {

plat::HeadlessPlatform& Platform() {
  static plat::HeadlessPlatform* p = [] {
    auto* platform = new plat::HeadlessPlatform;
    plat::InstallPlatform(platform);
    // The seating shows avatars in Tou(1..3), which the layout passes create.
    for (const svc::PictureSpec& entry : svc::ResourcePictures())
      platform->AddResourcePicture(entry.id, "GIF", entry.width, entry.height);
    g_scaleX = g_scaleY = 1.0f;
    InitGifTables();
    InitFormLayout();
    InitFormLayout2();
    return platform;
  }();
  return *p;
}

std::uint8_t At(const std::uint8_t* data, std::size_t size, std::size_t i) {
  return i < size ? data[i] : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Platform();
  InitProgramState();
  InitGifTables();
  g_voicePath = "/voices/";
  for (int k = 0; k <= 3; ++k)
    for (int i = 0; i < kFrameSize; ++i)
      g_collectBuf(k, i) = At(data, size, static_cast<std::size_t>(k * kFrameSize + i));

  PlayerDetail one;
  ReadPlayerDetail(one, g_collectBuf.Row(0));
  const std::string file = VoiceFile(one, "d1.wav");
  if (!file.empty() && file.find("..") != std::string::npos) __builtin_trap();

  const std::size_t tail = 4 * kFrameSize;
  g_restoreDealer = At(data, size, tail);
  g_restoreDice(0) = static_cast<Integer>(At(data, size, tail + 1) << 8 | At(data, size, tail + 2));
  g_restoreDice(1) = static_cast<Integer>(At(data, size, tail + 3) << 8 | At(data, size, tail + 4));
  PlayerDetail watched;
  ReadPlayerDetail(watched, g_collectBuf.Row(At(data, size, tail + 5) % 4));
  Detail(0).userId = watched.userId;
  SeatWatchedPlayers();
  if (g_wallHead < 0 || g_wallHead > 145 || g_wallTail < 0 || g_wallTail > 145) __builtin_trap();
  return 0;
}
