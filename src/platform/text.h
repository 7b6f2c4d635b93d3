// Text at the program's boundaries: UTF-8 inside, GBK (code page 936) on the wire and in
// files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

using Bytes = std::vector<std::uint8_t>;

struct GbkDecoded {
  std::string text;           // UTF-8
  bool badBytes = false;      // some byte could not be decoded (each became U+FFFD)
  bool loneLeadByte = false;  // the input ended on the first byte of a two-byte character
};

// GBK bytes to UTF-8. A byte that cannot start or complete a character becomes U+FFFD and
// decoding goes on after it; a lead byte at the very end is dropped and reported.
GbkDecoded GbkDecode(const std::uint8_t* data, std::size_t size);
inline GbkDecoded GbkDecode(const Bytes& b) {
  return GbkDecode(b.data(), b.size());
}
std::string GbkToUtf8(const Bytes& b);  // GbkDecode(b).text

// UTF-8 to GBK bytes. A character with no GBK form becomes '?'. Invalid UTF-8 input is
// treated the same way, one '?' per bad byte.
Bytes Utf8ToGbk(std::string_view utf8);

// Code points of a UTF-8 text (invalid bytes count as one U+FFFD each).
std::u32string Utf8ToCodePoints(std::string_view utf8);
std::string CodePointsToUtf8(std::u32string_view cps);
std::string CodePointToUtf8(char32_t cp);

// Length in characters, and a substring by characters (0-based start): the game code's
// lengths and places in a text count characters, never bytes.
std::size_t CharCount(std::string_view utf8);
std::string CharSub(std::string_view utf8, std::size_t start,
                    std::size_t count = std::string::npos);

// True when the character is one byte in the code page (ASCII and the few single-byte
// codes); Chinese characters are two bytes.
bool IsSingleByteInCodePage(char32_t cp);
// The character's code in the code page: one byte, or lead * 256 + trail; 0x3F ('?') when
// it has none.
unsigned CodePageValue(char32_t cp);

}  // namespace plat
