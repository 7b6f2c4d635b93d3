// Readers of the body fields of received frames.
#include "net/frame_reads.h"

#include <cstdint>

#include "net/frame_text.h"

std::string ByteFieldText(const WireFrame& f, int first, int last) {
  std::string s;
  for (int p = first; p <= last && f(p) != 0; ++p)
    s += ByteChar(f(p));
  return s;
}

std::string GbkFieldText(const WireFrame& f, int first, int last) {
  std::string s;
  for (int p = first; p <= last && f(p) != 0;) {
    if (f(p) < 0x80) {
      s += ByteChar(f(p));
      p += 1;
    } else {
      s += PairChar(f(p), f(p + 1));
      p += 2;
    }
  }
  return s;
}

Double UnsignedLE64(const WireFrame& f, int first) {
  Double v = 0;
  for (int p = first + 7; p >= first; --p)
    v = v * 256 + f(p);
  return v;
}

Long SignedLE32(const WireFrame& f, int first) {
  std::uint32_t v = 0;
  for (int p = first + 3; p >= first; --p)
    v = v << 8 | f(p);
  return static_cast<Long>(v);
}
