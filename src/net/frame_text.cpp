// Text rules of server frames.
#include "net/frame_text.h"

#include <array>

#include "platform/text.h"

const std::string& ByteChar(Byte b) {
  // The table is built once, on the first call, with one decode per byte value, so the returned
  // references stay valid.
  static const std::array<std::string, 256> chars = [] {
    std::array<std::string, 256> t;
    for (int i = 0; i < 256; ++i) {
      const Byte one = static_cast<Byte>(i);
      t[static_cast<std::size_t>(i)] = plat::GbkDecode(&one, 1).text;
      // A lead-only byte decodes to nothing, so every entry ends up non-empty.
      if (t[static_cast<std::size_t>(i)].empty()) t[static_cast<std::size_t>(i)] = "\uFFFD";
    }
    return t;
  }();
  return chars[b];
}

std::string PairChar(Byte lead, Byte trail) {
  const Byte pair[2] = {lead, trail};
  std::string text = plat::GbkDecode(pair, 2).text;
  // Dropping NUL means a pair with a zero trail byte adds nothing to the text.
  std::erase(text, '\0');
  return text;
}

std::string GbkTextToNul(const Byte* data, std::size_t size) {
  std::string text = plat::GbkDecode(data, size).text;
  if (const std::size_t nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
  return text;
}
