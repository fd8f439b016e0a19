// number_text.h - numbers to text and back, into and out of fixed buffers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

// x like printf's "%*.*f" into s (capacity bytes, always ending in a 0 byte, cut to fit), for
// every width and number of decimals an int holds; negative ones count as 0. A text that fits
// reads back with parseNumber to within half a unit of its last decimal.
void formatFixed(double x, int width, int decimals, char* s, std::size_t capacity);

// The most bytes an integer text takes: a 32-bit integer in up to 32 columns.
inline constexpr std::size_t kIntegerTextMax = 32;
using IntegerText = std::array<char, kIntegerTextMax>;

// v in decimal, right-aligned in `width` columns (0..32; wider when the number needs it), at
// `out`; returns its length (at most kIntegerTextMax). Formatted by hand and inline: a listing
// writes a number on each of a million lines.
inline std::size_t putInteger(std::int32_t v, int width, char* out) {
  width = width < 0 ? 0 : width > 32 ? 32 : width;
  std::uint32_t magnitude =
      v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
  int digits = 1;
  for (std::uint32_t rest = magnitude; rest >= 10; rest /= 10) ++digits;
  const int length = digits + (v < 0 ? 1 : 0);
  const int pad = width > length ? width - length : 0;
  for (int i = 0; i < pad; ++i) out[i] = ' ';
  if (v < 0) out[pad] = '-';
  char* digit = out + pad + length;
  do {
    *--digit = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  return static_cast<std::size_t>(pad + length);
}

// The same into `room`.
inline std::string_view integerText(std::int32_t v, int width, IntegerText& room) {
  return {room.data(), putInteger(v, width, room.data())};
}

// v in decimal into s (capacity bytes, always ending in a 0 byte, cut to fit).
void formatInteger(std::int32_t v, char* s, std::size_t capacity);

// Blanks around, a sign, digits, one decimal point or comma; anything else gives NaN. Any
// length; the nearest double (infinity or 0 beyond their range).
// Pre: s holds n bytes (need not end in 0).
double parseNumber(const char* s, std::size_t n);

}  // namespace platform
