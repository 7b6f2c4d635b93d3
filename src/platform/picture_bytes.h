// Pictures handed over as the bytes of a file (the props plug-in's chests): which kinds are
// taken and the size their header gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace plat {

struct PictureSize {
  int width = 0;
  int height = 0;
};

// The width and height of a PNG, GIF or BMP from its header; nullopt for any other bytes,
// for a header cut short, and for a size of 0 or above 32767 pixels either way.
std::optional<PictureSize> PictureBytesSize(const std::uint8_t* data, std::size_t size);

}  // namespace plat
