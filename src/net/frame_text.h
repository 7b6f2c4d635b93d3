// The text rules of server frames: a byte as one character, a byte pair as one
// double-byte character, and GBK text that runs to its first NUL.
#pragma once

#include <string>

#include "state/types.h"

// The byte's own character in the code page (936). A byte that only starts a two-byte
// character, alone, is U+FFFD.
const std::string& ByteChar(Byte b);
// The double-byte character lead * 256 + trail; a NUL in it is dropped.
std::string PairChar(Byte lead, Byte trail);
// GBK bytes as text, cut at the first NUL character.
std::string GbkTextToNul(const Byte* data, std::size_t size);
