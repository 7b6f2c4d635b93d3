// Readers of the body fields of received frames.
#include "net/frame_reads.h"

#include <cstdint>
#include <vector>

#include "net/frame_text.h"

namespace {

// Any byte at or above this value is read as the lead byte of a two-byte character.
constexpr Byte kFirstLead = 0x80;

enum class AtZero { Stop, Keep };
enum class LeadAtLast { TakesNext, Alone };

// Two switches set where reading ends. With Stop, a zero byte where a character starts ends the
// text. With Alone, a lead byte at last becomes one character and never reads last + 1. For
// example, bytes 41 B0 A1 00 with first 0 and last 3 give 'A', then the pair B0 A1, then stop at
// the zero.
std::string GbkChars(const WireFrame& f, int first, int last, AtZero zero, LeadAtLast lead) {
  std::string s;
  for (int p = first; p <= last;) {
    const Byte b = f(p);
    if (b == 0 && zero == AtZero::Stop) break;
    if (b < kFirstLead || (p == last && lead == LeadAtLast::Alone)) {
      // A zero byte reached here under Keep is added as a NUL character itself, not through
      // ByteChar.
      s += b == 0 ? std::string(1, '\0') : ByteChar(b);
      p += 1;
    } else {
      s += PairChar(b, f(p + 1));
      p += 2;
    }
  }
  return s;
}

}  // namespace

std::string ByteFieldText(const WireFrame& f, int first, int last) {
  std::string s;
  for (int p = first; p <= last && f(p) != 0; ++p)
    s += ByteChar(f(p));
  return s;
}

std::string GbkFieldText(const WireFrame& f, int first, int last) {
  return GbkChars(f, first, last, AtZero::Stop, LeadAtLast::TakesNext);
}

std::string GbkFieldTextInside(const WireFrame& f, int first, int last) {
  return GbkChars(f, first, last, AtZero::Stop, LeadAtLast::Alone);
}

std::string GbkFieldTextWithNul(const WireFrame& f, int first, int last) {
  return GbkChars(f, first, last, AtZero::Keep, LeadAtLast::TakesNext);
}

std::string PairFieldText(const WireFrame& f, int first, int last) {
  std::string s;
  // The bound p + 1 <= last keeps a lone byte at last from being read.
  for (int p = first; p + 1 <= last && f(p) != 0; p += 2)
    s += PairChar(f(p), f(p + 1));
  return s;
}

std::string GbkRunText(const WireFrame& f, int first, int last) {
  int end = first;
  // The stepping matches GbkChars, so a lead byte at last makes end last + 2 and puts last + 1 in
  // the run.
  while (end <= last && f(end) != 0)
    end += f(end) < kFirstLead ? 1 : 2;
  std::vector<Byte> run;
  for (int p = first; p < end; ++p)
    run.push_back(f(p));
  return GbkTextToNul(run.data(), run.size());
}

Double UnsignedLE64(const WireFrame& f, int first) {
  Double v = 0;
  // Walking from the top byte down multiplies the value so far by 256 at each step. For example,
  // 01 followed by seven zero bytes gives 1.
  for (int p = first + 7; p >= first; --p)
    v = v * 256 + f(p);
  return v;
}

Long SignedLE32(const WireFrame& f, int first) {
  // The bytes are gathered unsigned so that shifting into bit 31 is well defined before the signed
  // cast.
  std::uint32_t v = 0;
  for (int p = first + 3; p >= first; --p)
    v = v << 8 | f(p);
  return static_cast<Long>(v);
}
