// The text readers of frame fields, side by side: the same bytes through every end rule,
// since the rules differ only at zero bytes, at a lead byte in the field's last byte and in
// how pairs are formed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/frame_reads.h"
#include "platform/failure.h"

namespace {

using namespace std::string_literals;

// GBK bytes: 中 is D6 D0, a lone lead byte decodes to U+FFFD, 0x80 alone is the euro sign.
constexpr int kZhongLead = 0xD6;
constexpr int kZhongTrail = 0xD0;
const std::string kBad = "\uFFFD";
constexpr int kFirst = 20;

WireFrame FrameWith(const std::vector<int>& bytes) {
  WireFrame f;
  f.Fill(0);
  for (std::size_t i = 0; i < bytes.size(); ++i)
    f(kFirst + static_cast<int>(i)) = static_cast<Byte>(bytes[i]);
  return f;
}

TEST(FrameReads, EachTextReaderKeepsItsEndRule) {
  struct Case {
    const char* what;
    std::vector<int> bytes;  // from kFirst on; the field is kFirst..last
    int last;
    std::string byteText, gbk, inside, withNul, pairs, run;
  };
  const int last = kFirst + 5;  // a six-byte field; bytes[6] lies just past it
  const Case cases[] = {
      {.what = "a zero byte ends the text, except where the zero is kept",
       .bytes = {'A', 'B', 0, 'C', 0, 0},
       .last = last,
       .byteText = "AB",
       .gbk = "AB",
       .inside = "AB",
       .withNul = "AB\0C\0\0"s,
       .pairs = "AB",
       .run = "AB"},
      {.what = "a lead byte at last takes the byte past the field, or is read alone",
       .bytes = {'A', 'A', 'A', 'A', 'A', kZhongLead, kZhongTrail},
       .last = last,
       .byteText = "AAAAA" + kBad,
       .gbk = "AAAAA中",
       .inside = "AAAAA" + kBad,
       .withNul = "AAAAA中",
       .pairs = "AAAAA",  // the pair (A, lead) loses its lone lead
       .run = "AAAAA中"},
      {.what = "a zero second byte adds nothing, but ends a run",
       .bytes = {kZhongLead, 0, 'A', 0, 0, 0},
       .last = last,
       .byteText = kBad,
       .gbk = kBad + "A",
       .inside = kBad + "A",
       .withNul = kBad + "A\0\0\0"s,
       .pairs = kBad + "A",
       .run = kBad},
      {.what = "a run is decoded whole, so a single-byte 0x80 lets the next pair form",
       .bytes = {0x80, kZhongLead, kZhongTrail, 0, 0, 0},
       .last = last,
       .byteText = "€" + kBad + kBad,
       .gbk = "€" + kBad,
       .inside = "€" + kBad,
       .withNul = "€" + kBad + "\0\0"s,
       .pairs = "€" + kBad,
       .run = "€中"},
      {.what = "pairs never read an odd last byte",
       .bytes = {'A', 'B', 'C', 'D', 'E', 'F'},
       .last = kFirst + 4,
       .byteText = "ABCDE",
       .gbk = "ABCDE",
       .inside = "ABCDE",
       .withNul = "ABCDE",
       .pairs = "ABCD",
       .run = "ABCDE"},
      {.what = "an empty field",
       .bytes = {},
       .last = last,
       .byteText = "",
       .gbk = "",
       .inside = "",
       .withNul = "\0\0\0\0\0\0"s,
       .pairs = "",
       .run = ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WireFrame f = FrameWith(c.bytes);
    EXPECT_EQ(ByteFieldText(f, kFirst, c.last), c.byteText);
    EXPECT_EQ(GbkFieldText(f, kFirst, c.last), c.gbk);
    EXPECT_EQ(GbkFieldTextInside(f, kFirst, c.last), c.inside);
    EXPECT_EQ(GbkFieldTextWithNul(f, kFirst, c.last), c.withNul);
    EXPECT_EQ(PairFieldText(f, kFirst, c.last), c.pairs);
    EXPECT_EQ(GbkRunText(f, kFirst, c.last), c.run);
  }
}

// A lead byte in the frame's last byte: the readers whose rule takes the byte after it
// fail as an index outside the frame, and never read memory past it.
TEST(FrameReads, NoReaderRunsPastTheFrame) {
  WireFrame f;
  f.Fill(0);
  constexpr int kLastByte = kFrameSize - 1;
  f(kLastByte - 1) = 'A';
  f(kLastByte) = kZhongLead;
  const int first = kLastByte - 1;
  EXPECT_THROW(GbkFieldText(f, first, kLastByte), plat::RuntimeFailure);
  EXPECT_THROW(GbkFieldTextWithNul(f, first, kLastByte), plat::RuntimeFailure);
  EXPECT_THROW(GbkRunText(f, first, kLastByte), plat::RuntimeFailure);
  EXPECT_EQ(GbkFieldTextInside(f, first, kLastByte), "A" + kBad);
  EXPECT_EQ(PairFieldText(f, first, kLastByte), "A");
  EXPECT_EQ(ByteFieldText(f, first, kLastByte), "A" + kBad);
}

}  // namespace
