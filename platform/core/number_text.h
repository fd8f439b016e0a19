// number_text.h - numbers to text and back, into and out of fixed buffers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

// x like printf's "%*.*f" into s (capacity bytes, always ending in a 0 byte, cut to fit).
void formatFixed(double x, int width, int decimals, char* s, std::size_t capacity);

// Scratch room of integerText: a 32-bit integer in up to 32 columns.
using IntegerText = std::array<char, 48>;

// v in decimal, right-aligned in `width` columns (0..32; wider when the number needs it),
// written to the end of `room`. Formatted by hand, right to left: a listing writes a number on
// each of a million lines.
std::string_view integerText(std::int32_t v, int width, IntegerText& room);

// v in decimal into s (capacity bytes, always ending in a 0 byte, cut to fit).
void formatInteger(std::int32_t v, char* s, std::size_t capacity);

// Blanks around, a sign, digits, one decimal point or comma; anything else gives NaN.
// Pre: s holds n bytes (need not end in 0).
double parseNumber(const char* s, std::size_t n);

}  // namespace platform
