// Readers of the fields in a received frame's body: texts by their code-page rule and
// little-endian numbers. Each takes the field's first
// and last byte, so a reader cannot run past the field (or past the frame).
#pragma once

#include <string>

#include "state/types.h"
#include "state/wire.h"

// One character per byte, up to the first zero byte.
std::string ByteFieldText(const WireFrame& f, int first, int last);
// GBK up to the first zero byte: a byte below 128 is one character, a byte of 128 or more
// starts a pair with the byte after it (a lead byte at last takes last + 1).
std::string GbkFieldText(const WireFrame& f, int first, int last);
// Eight bytes from first on, least significant first, unsigned, held as a float.
Double UnsignedLE64(const WireFrame& f, int first);
// Four bytes from first on, least significant first, as a signed 32-bit number.
Long SignedLE32(const WireFrame& f, int first);
