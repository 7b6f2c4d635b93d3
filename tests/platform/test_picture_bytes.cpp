// The sizes in the headers of pictures handed over as bytes, and what the headless backend
// makes of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "platform/picture_bytes.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put32(Bytes& b, std::size_t at, std::uint32_t v, bool big) {
  // Writes v as four bytes, most significant first when big is set; for example, 64 at offset 16
  // big-endian gives 0, 0, 0, 64.
  for (int i = 0; i < 4; ++i)
    b[at + static_cast<std::size_t>(i)] =
        static_cast<std::uint8_t>(v >> (big ? 8 * (3 - i) : 8 * i));
}

// Width and height are stored big-endian at offsets 16 and 20, after the 16 fixed header bytes;
// resize pads the buffer to 33 with zeros.
Bytes Png(std::uint32_t w, std::uint32_t h) {
  Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  b.resize(33);
  Put32(b, 16, w, true);
  Put32(b, 20, h, true);
  return b;
}

// After the six-byte tag, width and height follow as 16-bit little-endian values.
Bytes Gif(std::uint16_t w, std::uint16_t h) {
  Bytes b = {'G',
             'I',
             'F',
             '8',
             '9',
             'a',
             static_cast<std::uint8_t>(w),
             static_cast<std::uint8_t>(w >> 8),
             static_cast<std::uint8_t>(h),
             static_cast<std::uint8_t>(h >> 8)};
  return b;
}

// 54 zero bytes with the tag, the value 40 at offset 14, and width and height as little-endian
// 32-bit values at 18 and 22; a negative value is stored as its two's complement.
Bytes Bmp(std::int32_t w, std::int32_t h) {
  Bytes b(54);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 14, 40, false);
  Put32(b, 18, static_cast<std::uint32_t>(w), false);
  Put32(b, 22, static_cast<std::uint32_t>(h), false);
  return b;
}

TEST(PictureBytes, TheHeaderGivesTheSizeOfThreeKindsOnly) {
  struct Case {
    const char* what;
    Bytes bytes;
    std::optional<plat::PictureSize> size;
  };
  Bytes cutPng = Png(64, 64);
  // Cut at 20 bytes, the height field at offsets 20 to 23 is gone.
  cutPng.resize(20);
  Bytes noIhdr = Png(64, 64);
  // Changes the first letter of the chunk type that follows the signature.
  noIhdr[12] = 'X';
  const Case cases[] = {
      {"png", Png(64, 48), plat::PictureSize{64, 48}},
      {"gif", Gif(50, 40), plat::PictureSize{50, 40}},
      {"bmp", Bmp(30, 20), plat::PictureSize{30, 20}},
      {"bmp stored top-down", Bmp(30, -20), plat::PictureSize{30, 20}},
      {"png cut short", cutPng, std::nullopt},
      {"png without its first chunk", noIhdr, std::nullopt},
      {"no width", Png(0, 10), std::nullopt},
      {"too wide", Png(40000, 10), std::nullopt},
      {"too high", Gif(10, 40000), std::nullopt},
      {"negative width", Bmp(-5, 10), std::nullopt},
      {"the lowest height", Bmp(5, INT32_MIN), std::nullopt},
      {"a jpeg", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0,
                       0,    1,    0,    1,    0, 0,  0,   0,   0,   0,   0, 0, 0, 0},
       std::nullopt},
      {"nothing", Bytes{}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<plat::PictureSize> got =
        plat::PictureBytesSize(c.bytes.data(), c.bytes.size());
    // ASSERT rather than EXPECT, so a mismatch stops before c.size is dereferenced.
    ASSERT_EQ(got.has_value(), c.size.has_value());
    if (got) {
      EXPECT_EQ(got->width, c.size->width);
      EXPECT_EQ(got->height, c.size->height);
    }
  }
}

TEST(PictureBytes, TheHeadlessBackendKeepsTheHeadersSize) {
  plat::HeadlessPlatform p;
  const plat::Picture chest = p.PictureFromBytes(Png(64, 48), "props/chest");
  ASSERT_NE(chest, nullptr);
  EXPECT_EQ(chest->Width(), 64);
  EXPECT_EQ(chest->Height(), 48);
  // The key is the name passed in, not anything read from the bytes.
  EXPECT_EQ(chest->Key(), "props/chest");
  // Bytes with no recognised header give nullptr.
  EXPECT_EQ(p.PictureFromBytes(Bytes{1, 2, 3}, "x"), nullptr);
}

}  // namespace
