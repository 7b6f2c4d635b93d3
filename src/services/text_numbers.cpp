// Numbers read from text and written as text.
#include "services/text_numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

namespace {

constexpr char kBlank = ' ';

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::size_t SkipBlanks(const std::string& text, std::size_t from) {
  while (from < text.size() && text[from] == kBlank)
    ++from;
  return from;
}

// The decimal number (sign, digits, at most one point) that starts at from: where it ends
// and whether it has a digit.
struct NumberRun {
  std::size_t end;
  bool digits;
};

NumberRun ScanNumber(const std::string& text, std::size_t from) {
  std::size_t i = from;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      digits = true;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  return {i, digits};
}

// The value of a run ScanNumber found with digits in it.
// Mended: the value was read by the C library, whose decimal point follows the user's
// locale under Qt, so "1.5" read as 1 where the point is a comma; the point is always '.'.
double RunValue(const std::string& text, std::size_t from, std::size_t end) {
  const bool negative = text[from] == '-';
  if (text[from] == '+' || text[from] == '-') ++from;
  double v = 0;
  const auto [ptr, err] =
      std::from_chars(text.data() + from, text.data() + end, v, std::chars_format::fixed);
  if (err == std::errc::result_out_of_range) {
    // Only a value of 1 or more can be too large; a smaller one is too small and is 0.
    const std::size_t point = text.find('.', from);
    const std::size_t intEnd = point < end ? point : end;
    bool large = false;
    for (std::size_t i = from; i < intEnd; ++i)
      large = large || text[i] != '0';
    v = large ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -v : v;
}

}  // namespace

std::optional<double> WholeNumber(const std::string& text) {
  const std::size_t start = SkipBlanks(text, 0);
  const NumberRun run = ScanNumber(text, start);
  if (!run.digits || SkipBlanks(text, run.end) != text.size()) return std::nullopt;
  return RunValue(text, start, run.end);
}

double LeadingNumber(const std::string& text) {
  const std::size_t start = SkipBlanks(text, 0);
  const NumberRun run = ScanNumber(text, start);
  return run.digits ? RunValue(text, start, run.end) : 0.0;
}

long LeadingInteger(const std::string& text) {
  const std::size_t start = SkipBlanks(text, 0);
  long value = 0;
  // from_chars reads an optional minus (never a plus) and digits, and refuses a long's
  // overflow.
  if (std::from_chars(text.data() + start, text.data() + text.size(), value).ec != std::errc())
    return 0;
  return value;
}

std::optional<long> WholeInteger(const std::string& text) {
  long value = 0;
  const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (err != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<long> DigitsValue(const std::string& text, std::size_t maxDigits) {
  if (text.empty() || text.size() > maxDigits) return std::nullopt;
  long value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string NumberText(Double v) {
  if (std::fabs(v) < 1e15 && v == std::floor(v)) return std::to_string(static_cast<long long>(v));
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.15G", v);
  return buffer;
}
