// GBK conversion and UTF-8 character counting.
#include <gtest/gtest.h>

#include <string>

#include "platform/text.h"

namespace plat {
namespace {

const std::string kWelcome = "欢迎进入麻将";
// Twelve bytes for the six characters of kWelcome, two bytes each. The tests check this against
// both directions of the conversion.
const Bytes kWelcomeGbk = {0xBB, 0xB6, 0xD3, 0xAD, 0xBD, 0xF8, 0xC8, 0xEB, 0xC2, 0xE9, 0xBD, 0xAB};

TEST(TextGbk, RoundTripsChineseText) {
  EXPECT_EQ(Utf8ToGbk(kWelcome), kWelcomeGbk);
  const GbkDecoded d = GbkDecode(kWelcomeGbk);
  EXPECT_EQ(d.text, kWelcome);
  EXPECT_FALSE(d.badBytes);
  EXPECT_FALSE(d.loneLeadByte);
}

TEST(TextGbk, DecodesPastBadBytes) {
  struct Case {
    const char* name;
    Bytes input;
    std::string text;
    bool bad;
    bool lone;
  };
  // badBytes and loneLeadByte are separate flags. A lead byte cut off at the end of input adds no
  // U+FFFD and sets only loneLeadByte, while a bad byte anywhere else becomes U+FFFD and sets only
  // badBytes.
  const Case cases[] = {
      {"ascii", {'a', 'b'}, "ab", false, false},
      {"empty", {}, "", false, false},
      {"bad byte in the middle", {'a', 0xFF, 0xD6, 0xD0, 'b'}, "a\uFFFD中b", true, false},
      // Only the lead byte is lost: the byte after it is read again as a character.
      {"lead byte with a bad trail", {'a', 0x81, ' ', 'b'}, "a\uFFFD b", true, false},
      {"two bad bytes in a row", {0xFF, 0xFF, 'x'}, "\uFFFD\uFFFDx", true, false},
      {"lone lead byte at the end", {0xD6, 0xD0, 0xD6}, "中", false, true},
      {"only a lead byte", {0xC2}, "", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GbkDecoded d = GbkDecode(c.input);
    EXPECT_EQ(d.text, c.text);
    EXPECT_EQ(d.badBytes, c.bad);
    EXPECT_EQ(d.loneLeadByte, c.lone);
    // GbkToUtf8 must give the same text as GbkDecode for every case; it just drops the two flags.
    EXPECT_EQ(GbkToUtf8(c.input), c.text);
  }
}

TEST(TextGbk, DecodesLongInputWhole) {
  // Longer than any internal buffer, so the conversion has to go round more than once.
  std::string text;
  Bytes gbk;
  // Repeating the welcome text 1000 times gives 12000 GBK bytes and 18000 UTF-8 bytes.
  for (int i = 0; i < 1000; ++i) {
    text += kWelcome;
    gbk.insert(gbk.end(), kWelcomeGbk.begin(), kWelcomeGbk.end());
  }
  EXPECT_EQ(GbkToUtf8(gbk), text);
  EXPECT_EQ(Utf8ToGbk(text), gbk);
}

TEST(TextGbk, EncodesUnmappableAsQuestionMark) {
  struct Case {
    const char* name;
    std::string input;
    Bytes gbk;
  };
  // The cut-off case is written as two string literals because "\xB8A" would be read as one hex
  // escape that swallows the A. An incomplete sequence and an encoded surrogate both become one
  // '?' per byte, so the surrogate's three bytes give three.
  const Case cases[] = {
      {"mixed", "中A", {0xD6, 0xD0, 'A'}},
      {"no GBK form", "a\U0001F600b", {'a', '?', 'b'}},
      {"cut-off UTF-8, one per byte",
       "\xE4\xB8"
       "A",
       {'?', '?', 'A'}},
      {"stray continuation byte", "\x80", {'?'}},
      {"encoded surrogate", "\xED\xA0\x80", {'?', '?', '?'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8ToGbk(c.input), c.gbk);
  }
}

TEST(TextUtf8, CodePoints) {
  EXPECT_EQ(Utf8ToCodePoints("a中\U0001F600"), (std::u32string{U'a', U'中', U'\U0001F600'}));
  // A bad UTF-8 byte decodes to one U+FFFD, and so does each byte of the overlong pair \xC0\x80.
  // That makes three replacements after the 'a'.
  EXPECT_EQ(Utf8ToCodePoints("a\xFF\xC0\x80"), (std::u32string{U'a', 0xFFFD, 0xFFFD, 0xFFFD}));
  EXPECT_EQ(CodePointsToUtf8(U"a中\U0001F600"), "a中\U0001F600");
  EXPECT_EQ(CodePointToUtf8(U'é'), "é");
  // Surrogates and values above 0x10FFFF have no UTF-8 form and come out as U+FFFD.
  EXPECT_EQ(CodePointToUtf8(0xD800), "\uFFFD");
  EXPECT_EQ(CodePointToUtf8(0x110000), "\uFFFD");
}

TEST(TextUtf8, CountsAndCutsByCharacters) {
  const std::string mixed = "ab中文cd";
  struct Case {
    std::size_t start;
    std::size_t count;
    std::string expected;
  };
  // Start and count are in characters, not bytes. In {1, 3}, b, 中 and 文 are taken. npos takes the
  // rest, and a count running past the end stops at the end. A start at or past the sixth
  // character, or a zero count, gives an empty string.
  const Case cases[] = {
      {0, 2, "ab"}, {2, 2, "中文"}, {1, 3, "b中文"}, {3, std::string::npos, "文cd"},
      {5, 10, "d"}, {6, 1, ""},     {100, 1, ""},    {2, 0, ""},
  };
  EXPECT_EQ(CharCount(mixed), 6u);
  EXPECT_EQ(CharCount(""), 0u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    EXPECT_EQ(CharSub(mixed, c.start, c.count), c.expected);
  }
  // A bad byte is one character and is kept as it was.
  EXPECT_EQ(CharCount("a\xFF中"), 3u);
  // The bad byte is returned raw, not replaced with U+FFFD.
  EXPECT_EQ(CharSub("a\xFF中", 1, 1), "\xFF");
}

TEST(TextCodePage, SingleByteAndValues) {
  struct Case {
    char32_t cp;
    bool single;
    unsigned value;
  };
  // A two-byte value reads lead byte high, so 中 gives 0xD6D0, the same bytes as the "mixed" case
  // of Utf8ToGbk.
  const Case cases[] = {
      {U'A', true, 0x41},
      {U'\0', true, 0},
      {U'中', false, 0xD6D0},
      {U'庄', false, 0xD7AF},
      // No GBK form: it goes out as '?', a single byte.
      {U'\U0001F600', true, 0x3F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.cp));
    EXPECT_EQ(IsSingleByteInCodePage(c.cp), c.single);
    EXPECT_EQ(CodePageValue(c.cp), c.value);
  }
}

}  // namespace
}  // namespace plat
