// Numbers read from text, each by a named rule, and the one way a number is written as
// text. Every caller keeps the rule it was written against: the command line wants a whole
// number, the props plug-in's items are read from their leading number, a voice code is
// compared by its leading integer, a picture id must be an integer throughout, and avatar
// codes and dotted addresses are short runs of digits. A blank is the space character only.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "state/types.h"

// The whole text is one number: blanks, an optional sign (+ or -), digits with at most one
// decimal point and at least one digit, blanks. Nothing for any other text (a second
// point, an exponent, a tab, an empty text). A number too large for a double is infinite.
std::optional<double> WholeNumber(const std::string& text);

// The number a text starts with: after blanks, the longest run of an optional sign and
// digits with at most one decimal point. 0 when that run has no digit; whatever follows it
// is ignored ("12abc" is 12, "abc" is 0). A number too large for a double is infinite.
double LeadingNumber(const std::string& text);

// The integer a text starts with: after blanks, an optional minus (a plus is not a sign
// here) and digits. 0 when there are no digits or the integer does not fit a long.
long LeadingInteger(const std::string& text);

// The whole text is one integer: an optional minus and digits, with no blanks, no plus and
// nothing after it. Nothing for any other text or for an integer that does not fit a long.
std::optional<long> WholeInteger(const std::string& text);

// The text is 1 to maxDigits ASCII digits and nothing else (no sign, no blanks): their
// value. Nothing for any other text. maxDigits is at most 9, so the value always fits.
std::optional<long> DigitsValue(const std::string& text, std::size_t maxDigits);

// A number in text as the coin labels show it: whole numbers below 10^15 in full, others
// with 15 significant digits.
std::string NumberText(Double v);
