// number_text.cpp - see number_text.h.
#include "platform/core/number_text.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

namespace platform {
namespace {

// Copies what fits, always ending with a 0 byte.
void copyInto(const char* text, int length, char* s, std::size_t capacity) {
  if (capacity == 0) return;
  std::size_t n = length < 0 ? 0 : static_cast<std::size_t>(length);
  if (n > capacity - 1) n = capacity - 1;
  for (std::size_t i = 0; i < n; ++i) s[i] = text[i];
  s[n] = 0;
}

// std::from_chars for a double in fixed notation. Emscripten's C++ library has none for
// doubles; its strtod reads the same text (checked by the caller: digits and at most one point,
// no exponent; the browser has no locale).
std::errc readFixed(const char* first, const char* last, double& value) {
#ifdef __EMSCRIPTEN__
  const std::string text(first, last);
  char* end = nullptr;
  errno = 0;
  const double read = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return std::errc::invalid_argument;
  if (errno == ERANGE && (read == 0 || std::isinf(read))) return std::errc::result_out_of_range;
  value = read;
  return std::errc();
#else
  const std::from_chars_result read = std::from_chars(first, last, value, std::chars_format::fixed);
  if (read.ec == std::errc() && read.ptr != last) return std::errc::invalid_argument;
  return read.ec;
#endif
}

}  // namespace

void formatFixed(double x, int width, int decimals, char* s, std::size_t capacity) {
  // Any width and number of decimals the operation takes (16 bits) is written in full, straight
  // into the buffer; what does not fit is cut. Negative ones mean none (printf would read a
  // negative width as left-aligned).
  if (capacity == 0) return;
  width = std::max(width, 0);
  decimals = std::max(decimals, 0);
#ifndef __EMSCRIPTEN__
  // A number of a few dozen digits (a score written at every step of a game) without printf's
  // reading of its format: both write the exact value rounded half to even, the same digits.
  if (std::isfinite(x)) {
    char digits[64];
    const std::to_chars_result made =
        std::to_chars(digits, digits + sizeof digits, x, std::chars_format::fixed, decimals);
    if (made.ec == std::errc()) {
      const int length = static_cast<int>(made.ptr - digits);
      const int blanks = std::max(width - length, 0);
      std::size_t n = 0;
      for (int i = 0; i < blanks && n + 1 < capacity; ++i) s[n++] = ' ';
      for (int i = 0; i < length && n + 1 < capacity; ++i) s[n++] = digits[i];
      s[n] = 0;
      return;
    }
  }
#endif
  std::snprintf(s, capacity, "%*.*f", width, decimals, x);
}

void formatInteger(std::int32_t v, char* s, std::size_t capacity) {
  IntegerText room;
  const std::string_view text = integerText(v, 0, room);
  copyInto(text.data(), static_cast<int>(text.size()), s, capacity);
}

double parseNumber(const char* s, std::size_t n) {
  assert(s != nullptr || n == 0);
  const double notANumber = std::numeric_limits<double>::quiet_NaN();
  std::size_t i = 0;
  while (i < n && s[i] == ' ') ++i;
  while (n > i && s[n - 1] == ' ') --n;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::size_t digits = 0, points = 0, comma = n, leadingNonZero = n;
  for (std::size_t at = i; at < n; ++at) {
    const char c = s[at];
    if (c >= '0' && c <= '9') {
      ++digits;
      if (c != '0' && points == 0 && leadingNonZero == n) leadingNonZero = at;
    } else if (c == '.' || c == ',') {
      if (++points > 1) return notANumber;
      if (c == ',') comma = at;
    } else {
      return notANumber;
    }
  }
  if (digits == 0) return notANumber;
  // Any length: a number text as long as its buffer reads back. Only a decimal comma needs a
  // copy with a point in its place (from_chars knows no comma, and no locale).
  std::string withPoint;
  const char* first = s + i;
  const char* last = s + n;
  if (comma != n) {
    withPoint.assign(first, last);
    withPoint[comma - i] = '.';
    first = withPoint.data();
    last = first + withPoint.size();
  }
  double value = 0;
  const std::errc read = readFixed(first, last, value);
  if (read == std::errc::result_out_of_range) {
    // Beyond the doubles: too large when a digit before the point is not 0, else too small.
    value = leadingNonZero != n ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (read != std::errc()) {
    return notANumber;
  }
  return negative ? -value : value;
}

}  // namespace platform
