// Tile and seat codes.
#include "services/codes.h"

#include <array>

#include "state/table_state.h"

// Counts right shifts: 8 → 4 → 2 → 1 gives 3, which is a one-hot seat bit's position.
Byte BitIndex(Byte b) {
  Byte i = 0;
  while (b > 1) {
    b >>= 1;
    ++i;
  }
  return i;
}

Integer BitOfIndex(Integer n) {
  long long v = 1;
  for (Integer i = 0; i < n; ++i)
    v *= 2;
  return ToInteger(v);
}

Integer RelativeSeat(Byte seatBit) {
  // The +4 keeps the difference positive before the mask: own bit 1 (index 0) and seatBit 8 (index
  // 3) give (0 - 3 + 4) & 3 = 1.
  return static_cast<Integer>((BitIndex(custom(0).seat) - BitIndex(seatBit) + 4) & 3);
}

bool IsSuitTile(Integer code) {
  // A code above 0xFF gives a suit that matches no case, so it is not a suit tile.
  const Integer suit = static_cast<Integer>(code >> 4);
  const Integer rank = static_cast<Integer>(code & 0xF);
  switch (suit) {
    case SUIT_FENG:
      return rank >= 1 && rank <= 7;
    case SUIT_TIAO:
    case SUIT_WAN:
    case SUIT_TONG:
      return rank >= 1 && rank <= 9;
    default:
      return false;
  }
}

std::string PaiName(Integer rank, Integer suit) {
  static const std::array<const char*, 7> kHonours = {"东风", "南风", "西风", "北风",
                                                      "红中", "发财", "白板"};
  switch (suit) {
    case SUIT_FENG:
      return rank >= 1 && rank <= 7 ? kHonours[static_cast<std::size_t>(rank - 1)] : "";
    case SUIT_TIAO:
      return std::to_string(rank) + "条";
    case SUIT_WAN:
      return std::to_string(rank) + "万";
    case SUIT_TONG:
      return std::to_string(rank) + "筒";
    default:
      return "";
  }
}

bool PaiOrderLess(Integer a, Integer b) {
  int suitA = (a >> 4) & 0xF, suitB = (b >> 4) & 0xF;
  // The higher suit nibble comes first: 0x83 (dots) sorts before 0x21 (bamboo).
  if (suitA != suitB) return suitA > suitB;
  return (a & 0xF) < (b & 0xF);
}

Integer WireDiscard(Integer tile) {
  return static_cast<Integer>((tile & 0xFFF) | 0x4000);
}

Integer WireMeldTile(Integer tile) {
  return static_cast<Integer>((tile & 0xFFF) | 0x2000);
}

Integer WireKouChiTile(Integer tile) {
  // Bit 11 is cleared before the 0x800 marker is added, so for a code below 0x100 the nibble
  // IsKouRowValue tests is exactly 8: 0x25 gives 0x2825.
  return static_cast<Integer>((tile & 0x7FF) | 0x2800);
}

bool IsKouRowValue(Integer value) {
  return ((value >> 8) & 0xF) == 8;
}
