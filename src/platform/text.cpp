// GBK conversion through glibc iconv, and the UTF-8 walking the rest of the program counts
// characters with.
#include "platform/text.h"

#include <iconv.h>

#include <cerrno>

namespace plat {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// One iconv descriptor, reset to its initial state before each use. Descriptors hold
// conversion state, so each thread keeps its own rather than sharing one behind a lock.
class Converter {
 public:
  explicit Converter(iconv_t cd) : cd_(cd) {}
  ~Converter() {
    if (Valid()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool Valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t Get() {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    return cd_;
  }

 private:
  iconv_t cd_;
};

// glibc names the code page "GBK"; "CP936" is the same table under another name and only
// matters on a libc that lacks the first.
iconv_t OpenGbk(bool toGbk) {
  for (const char* name : {"GBK", "CP936"}) {
    iconv_t cd = toGbk ? iconv_open(name, "UTF-8") : iconv_open("UTF-8", name);
    if (cd != reinterpret_cast<iconv_t>(-1)) return cd;
  }
  return reinterpret_cast<iconv_t>(-1);
}

Converter& Decoder() {
  thread_local Converter c(OpenGbk(false));
  return c;
}

Converter& Encoder() {
  thread_local Converter c(OpenGbk(true));
  return c;
}

// Decodes one UTF-8 character at the front of s. Returns its length in bytes, or 0 when
// the first byte does not start a well-formed character (overlong forms, surrogates and
// values past U+10FFFF included).
std::size_t DecodeOne(std::string_view s, char32_t& cp) {
  if (s.empty()) return 0;
  const auto b0 = static_cast<unsigned char>(s[0]);
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  std::size_t len = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    value = b0 & 0x1F;
    minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    value = b0 & 0x0F;
    minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    value = b0 & 0x07;
    minimum = 0x10000;
  } else {
    return 0;
  }
  if (s.size() < len) return 0;
  for (std::size_t i = 1; i < len; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return 0;
    value = (value << 6) | (b & 0x3F);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  cp = value;
  return len;
}

// Byte length of the character at the front of s; a bad byte is a character of its own.
std::size_t CharLength(std::string_view s) {
  char32_t cp = 0;
  const std::size_t len = DecodeOne(s, cp);
  return len == 0 ? 1 : len;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// GBK bytes of one well-formed UTF-8 character; empty when the code page has no form.
Bytes EncodeOne(std::string_view utf8Char) {
  Converter& enc = Encoder();
  if (!enc.Valid()) return {};
  iconv_t cd = enc.Get();
  char in[4];
  utf8Char.copy(in, sizeof in);
  char out[8];
  char* inPtr = in;
  std::size_t inLeft = utf8Char.size();
  char* outPtr = out;
  std::size_t outLeft = sizeof out;
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return {};
  // Flush: stateless here, but the call is what completes a conversion by the book.
  if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return {};
  return Bytes(out, outPtr);
}

}  // namespace

GbkDecoded GbkDecode(const std::uint8_t* data, std::size_t size) {
  GbkDecoded result;
  Converter& dec = Decoder();
  if (!dec.Valid()) {
    // Without the table only ASCII can be trusted.
    for (std::size_t i = 0; i < size; ++i) {
      if (data[i] < 0x80) {
        result.text += static_cast<char>(data[i]);
      } else {
        AppendUtf8(result.text, kReplacement);
        result.badBytes = true;
      }
    }
    return result;
  }
  iconv_t cd = dec.Get();
  // iconv takes char* input although it never writes through it.
  char* inPtr = const_cast<char*>(reinterpret_cast<const char*>(data));
  std::size_t inLeft = size;
  char buffer[1024];
  while (inLeft > 0) {
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    const int err = errno;
    result.text.append(buffer, outPtr);
    if (rc != static_cast<std::size_t>(-1)) break;
    if (err == E2BIG) continue;
    if (err == EINVAL) {
      // Only a character cut off by the end of the input gets here.
      result.loneLeadByte = true;
      break;
    }
    // EILSEQ: this byte starts no character; the next one may.
    AppendUtf8(result.text, kReplacement);
    result.badBytes = true;
    ++inPtr;
    --inLeft;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  return result;
}

std::string GbkToUtf8(const Bytes& b) {
  return GbkDecode(b).text;
}

Bytes Utf8ToGbk(std::string_view utf8) {
  Bytes out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    char32_t cp = 0;
    const std::size_t len = DecodeOne(utf8, cp);
    if (len == 0) {
      out.push_back('?');
      utf8.remove_prefix(1);
      continue;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<std::uint8_t>(cp));
    } else {
      const Bytes one = EncodeOne(utf8.substr(0, len));
      if (one.empty()) {
        out.push_back('?');
      } else {
        out.insert(out.end(), one.begin(), one.end());
      }
    }
    utf8.remove_prefix(len);
  }
  return out;
}

std::u32string Utf8ToCodePoints(std::string_view utf8) {
  std::u32string out;
  while (!utf8.empty()) {
    char32_t cp = 0;
    std::size_t len = DecodeOne(utf8, cp);
    if (len == 0) {
      cp = kReplacement;
      len = 1;
    }
    out += cp;
    utf8.remove_prefix(len);
  }
  return out;
}

std::string CodePointsToUtf8(std::u32string_view cps) {
  std::string out;
  out.reserve(cps.size());
  for (char32_t cp : cps)
    AppendUtf8(out, cp);
  return out;
}

std::string CodePointToUtf8(char32_t cp) {
  std::string out;
  AppendUtf8(out, cp);
  return out;
}

std::size_t CharCount(std::string_view utf8) {
  std::size_t count = 0;
  while (!utf8.empty()) {
    utf8.remove_prefix(CharLength(utf8));
    ++count;
  }
  return count;
}

std::string CharSub(std::string_view utf8, std::size_t start, std::size_t count) {
  // Bytes are copied as they are, so a bad byte inside the range survives unchanged.
  for (std::size_t i = 0; i < start && !utf8.empty(); ++i)
    utf8.remove_prefix(CharLength(utf8));
  std::size_t end = 0;
  for (std::size_t i = 0; i < count && end < utf8.size(); ++i) {
    end += CharLength(utf8.substr(end));
  }
  return std::string(utf8.substr(0, end));
}

bool IsSingleByteInCodePage(char32_t cp) {
  // A character without a GBK form goes out as '?', which is one byte too.
  if (cp < 0x80) return true;
  return EncodeOne(CodePointToUtf8(cp)).size() <= 1;
}

unsigned CodePageValue(char32_t cp) {
  if (cp < 0x80) return cp;
  const Bytes b = EncodeOne(CodePointToUtf8(cp));
  if (b.size() == 1) return b[0];
  if (b.size() == 2) return b[0] * 256u + b[1];
  return '?';
}

}  // namespace plat
