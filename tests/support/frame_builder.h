// Frames for tests, built by naming their fields: Frame(18).Value(3, 1).Token(0xAB, 0xCD),
// and the player-detail record: Frame(20).Seat(2).Detail(DetailRecord().Username("张三")).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "platform/socket.h"
#include "platform/text.h"
#include "state/wire.h"

// Where the player-detail record's fields lie in an instruction-20 frame. Written from the
// server's layout, not from the client's reader, so a reader looking in the wrong place
// fails the tests.
namespace detail_layout {

struct Field {
  int first, size;
  constexpr int Last() const { return first + size - 1; }
};
constexpr Field kRecord{16, 240};   // everything after the header up to the props byte
constexpr Field kUsername{16, 32};  // GBK, single and double bytes mixed
constexpr Field kFace{48, 16};      // "m" or "w" and the avatar's number
constexpr Field kSex{64, 1};
constexpr Field kLocation{72, 8};  // double-byte characters
constexpr Field kScore{80, 8};     // unsigned, least significant byte first
constexpr Field kCredit{88, 8};
constexpr Field kUcoin{96, 8};        // the coins shown beside the player
constexpr Field kExtraText{112, 16};  // double-byte characters: the title
constexpr Field kLoginCount{152, 4};  // signed, least significant byte first
constexpr Field kDropCount{156, 4};
constexpr Field kWinCount{160, 4};
constexpr Field kLoseCount{164, 4};
constexpr Field kUserKey{168, 16};  // one character per byte
constexpr Field kNameTag{184, 24};  // double-byte characters
constexpr Field kReady{208, 1};     // 1: the ready mark shows
constexpr Field kVoiceDialect{210, 8};
constexpr Field kVoiceCode{218, 8};
constexpr Field kUserId{226, 8};        // unsigned, least significant byte first
constexpr Field kWealth{234, 4};        // the wealth multiple, signed
constexpr Field kPropsRefused{255, 1};  // 0: the props plug-in may run

}  // namespace detail_layout

// A player-detail record by its fields, named as the client's PlayerDetail names them.
// Each setter writes its whole field (text, then zeros), so a later call replaces an
// earlier one; fields never set are zero.
class DetailRecord {
 public:
  DetailRecord& Username(const std::string& utf8) { return Text(detail_layout::kUsername, utf8); }
  DetailRecord& Face(const std::string& s) { return Text(detail_layout::kFace, s); }
  DetailRecord& Sex(int b) { return Number(detail_layout::kSex, static_cast<std::uint8_t>(b)); }
  DetailRecord& Location(const std::string& utf8) { return Text(detail_layout::kLocation, utf8); }
  DetailRecord& Score(std::uint64_t v) { return Number(detail_layout::kScore, v); }
  DetailRecord& Credit(std::uint64_t v) { return Number(detail_layout::kCredit, v); }
  DetailRecord& Ucoin(std::uint64_t v) { return Number(detail_layout::kUcoin, v); }
  DetailRecord& ExtraText(const std::string& utf8) { return Text(detail_layout::kExtraText, utf8); }
  DetailRecord& LoginCount(std::int32_t v) { return Signed(detail_layout::kLoginCount, v); }
  DetailRecord& DropCount(std::int32_t v) { return Signed(detail_layout::kDropCount, v); }
  DetailRecord& WinCount(std::int32_t v) { return Signed(detail_layout::kWinCount, v); }
  DetailRecord& LoseCount(std::int32_t v) { return Signed(detail_layout::kLoseCount, v); }
  DetailRecord& UserKey(const std::string& s) { return Text(detail_layout::kUserKey, s); }
  DetailRecord& NameTag(const std::string& utf8) { return Text(detail_layout::kNameTag, utf8); }
  DetailRecord& Ready(int b) { return Number(detail_layout::kReady, static_cast<std::uint8_t>(b)); }
  DetailRecord& VoiceDialect(const std::string& s) { return Text(detail_layout::kVoiceDialect, s); }
  DetailRecord& VoiceCode(const std::string& s) { return Text(detail_layout::kVoiceCode, s); }
  DetailRecord& UserId(std::uint64_t v) { return Number(detail_layout::kUserId, v); }
  DetailRecord& Wealth(std::int32_t v) { return Signed(detail_layout::kWealth, v); }
  DetailRecord& PropsRefused(int b) {
    return Number(detail_layout::kPropsRefused, static_cast<std::uint8_t>(b));
  }

  // The record's bytes at their frame offsets; only kRecord's area is ever written.
  const WireFrame& Bytes() const { return f_; }

 private:
  // UTF-8 text written in GBK. A text longer than its field would run into the next one
  // and is a mistake in the test.
  DetailRecord& Text(detail_layout::Field field, const std::string& utf8) {
    const plat::Bytes gbk = plat::Utf8ToGbk(utf8);
    if (gbk.size() > static_cast<std::size_t>(field.size))
      throw std::length_error("\"" + utf8 + "\" does not fit its detail field");
    for (int i = 0; i < field.size; ++i)
      f_(field.first + i) = i < static_cast<int>(gbk.size()) ? gbk[static_cast<std::size_t>(i)] : 0;
    return *this;
  }
  DetailRecord& Number(detail_layout::Field field, std::uint64_t v) {
    for (int i = 0; i < field.size; ++i)
      f_(field.first + i) = static_cast<Byte>(v >> (8 * i) & 255);
    return *this;
  }
  // Two's complement over the field's width.
  DetailRecord& Signed(detail_layout::Field field, std::int32_t v) {
    return Number(field, static_cast<std::uint32_t>(v));
  }

  WireFrame f_;
};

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
  // The player-detail record over the whole of its area: set single bytes after this.
  Frame& Detail(const DetailRecord& record) {
    for (int i = detail_layout::kRecord.first; i <= detail_layout::kRecord.Last(); ++i)
      f_(i) = record.Bytes()(i);
    return *this;
  }
  // A number of size bytes, least significant first.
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
