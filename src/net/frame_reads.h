// Readers of the fields in a received frame's body: texts by their end rule and code-page
// rule, and little-endian numbers. Each takes the field's first and last byte, so a reader
// cannot run past the field (or past the frame): a text reader goes at most one byte past
// last, and only where its rule says a lead byte at last takes the byte after it.
#pragma once

#include <string>

#include "state/types.h"
#include "state/wire.h"

// One character per byte, up to the first zero byte.
std::string ByteFieldText(const WireFrame& f, int first, int last);

// GBK, a character at a time: a byte below 128 is one character, a byte of 128 or more
// starts a pair with the byte after it. The four readers differ only at their ends:
//   GbkFieldText          stops at the first zero byte; a lead byte at last takes last + 1.
//   GbkFieldTextInside    stops at the first zero byte; a lead byte at last is read alone
//                         (one character, U+FFFD for a byte that only starts a pair).
//   GbkFieldTextWithNul   does not stop: a zero byte is a NUL character, and reading goes on
//                         to last; a lead byte at last takes last + 1.
//   PairFieldText         every character is a pair, even below 128; stops at a pair whose
//                         first byte is zero, a zero second byte adds nothing, and an odd
//                         byte at last is not read.
// A zero byte taken as the second byte of a pair adds nothing and does not stop the text.
std::string GbkFieldText(const WireFrame& f, int first, int last);
std::string GbkFieldTextInside(const WireFrame& f, int first, int last);
std::string GbkFieldTextWithNul(const WireFrame& f, int first, int last);
std::string PairFieldText(const WireFrame& f, int first, int last);

// GBK read as one run of bytes rather than a character at a time: the run ends where
// stepping from first (one byte below 128, two otherwise) reaches a zero byte or passes
// last (a lead byte at last takes last + 1); the run is decoded whole and cut at its first
// NUL character, so a zero second byte ends the text here.
std::string GbkRunText(const WireFrame& f, int first, int last);

// Eight bytes from first on, least significant first, unsigned, held as a float.
Double UnsignedLE64(const WireFrame& f, int first);
// Four bytes from first on, least significant first, as a signed 32-bit number.
Long SignedLE32(const WireFrame& f, int first);
