// The headers of PNG, GIF and BMP files.
#include "platform/picture_bytes.h"

#include <cstdlib>
#include <cstring>

namespace plat {
namespace {

// Sides above this (32767) are rejected, so a header's size always fits an int.
constexpr long kMaxSide = 0x7FFF;

std::uint32_t Big32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}
std::uint32_t Little32(const std::uint8_t* p) {
  return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) |
         p[0];
}
std::uint32_t Little16(const std::uint8_t* p) {
  return (std::uint32_t{p[1]} << 8) | p[0];
}

// Both sides must lie in 1..32767; zero, negative or larger values give nullopt.
std::optional<PictureSize> Checked(long w, long h) {
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return std::nullopt;
  return PictureSize{static_cast<int>(w), static_cast<int>(h)};
}

}  // namespace

std::optional<PictureSize> PictureBytesSize(const std::uint8_t* data, std::size_t size) {
  static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // PNG: after the 8-byte signature come the first chunk's length and type (at 12), then IHDR's
  // big-endian width at 16 and height at 20; e.g. 00 00 01 40 reads as 320.
  if (size >= 24 && std::memcmp(data, kPng, 8) == 0) {
    if (std::memcmp(data + 12, "IHDR", 4) != 0) return std::nullopt;
    return Checked(Big32(data + 16), Big32(data + 20));
  }
  // GIF: the logical screen's width and height, little-endian 16-bit at 6 and 8.
  if (size >= 10 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0))
    return Checked(Little16(data + 6), Little16(data + 8));
  // BITMAPINFOHEADER and its successors (40 bytes and more); a negative height is a picture
  // stored top-down.
  if (size >= 26 && data[0] == 'B' && data[1] == 'M' && Little32(data + 14) >= 40) {
    // BMP: info header size at 14, width at 18, height at 22.
    const auto w = static_cast<std::int32_t>(Little32(data + 18));
    const auto h = static_cast<std::int32_t>(Little32(data + 22));
    // Its magnitude does not fit a 32-bit value, so it is excluded before labs; otherwise e.g.
    // -600 becomes 600.
    if (h == INT32_MIN) return std::nullopt;
    return Checked(w, std::labs(h));
  }
  return std::nullopt;
}

}  // namespace plat
