// Frames for tests, built by naming their fields: Frame(18).Value(3, 1).Token(0xAB, 0xCD).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/socket.h"
#include "platform/text.h"
#include "state/wire.h"

class Frame {
 public:
  // Instruction number in bytes 2 (high) and 3 (low).
  explicit Frame(int cmd) {
    f_(kCmdHighOffset) = static_cast<Byte>(cmd >> 8 & 255);
    f_(kCmdOffset) = static_cast<Byte>(cmd & 255);
  }
  Frame& Type(int t) { return At(kTypeOffset, t); }
  Frame& Seat(int s) { return At(kSeatOffset, s); }
  Frame& Extra(int e) { return At(kExtraOffset, e); }
  // value(i) as a 16-bit big-endian number; negative values as two's complement.
  Frame& Value(int i, int v) {
    const auto u = static_cast<std::uint16_t>(v);
    At(kValueOffset + 2 * i, u >> 8);
    return At(kValueOffset + 2 * i + 1, u & 255);
  }
  Frame& Token(int t0, int t1) {
    At(kTokenOffset, t0);
    return At(kTokenOffset + 1, t1);
  }
  Frame& At(int offset, int b) {
    f_(offset) = static_cast<Byte>(b);
    return *this;
  }
  Frame& Bytes(int offset, std::initializer_list<int> bytes) {
    for (int b : bytes)
      At(offset++, b);
    return *this;
  }
  // UTF-8 text written in GBK from offset on.
  Frame& Text(int offset, const std::string& utf8) {
    for (Byte b : plat::Utf8ToGbk(utf8))
      At(offset++, b);
    return *this;
  }
  // Little-endian numbers of the player-detail body.
  Frame& LE(int offset, std::uint64_t v, int size) {
    for (int i = 0; i < size; ++i)
      At(offset + i, static_cast<int>(v >> (8 * i) & 255));
    return *this;
  }

  const WireFrame& Wire() const { return f_; }
  operator const WireFrame&() const { return f_; }
  plat::Bytes ToBytes() const { return plat::Bytes(f_.begin(), f_.end()); }

 private:
  WireFrame f_;
};

// Several frames back to back, as they travel on the socket.
inline plat::Bytes Stream(std::initializer_list<Frame> frames) {
  plat::Bytes out;
  for (const Frame& f : frames)
    out.insert(out.end(), f.Wire().begin(), f.Wire().end());
  return out;
}
