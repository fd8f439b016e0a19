// number_text.cpp - see number_text.h.
#include "platform/core/number_text.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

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

}  // namespace

void formatFixed(double x, int width, int decimals, char* s, std::size_t capacity) {
  // Field widths and decimals beyond what any buffer holds are cut back, so the text stays
  // within the scratch buffer; a huge value is written in full and then cut to the buffer.
  width = std::clamp(width, 0, 64);
  decimals = std::clamp(decimals, 0, 30);
  char text[400];
  int length = std::snprintf(text, sizeof text, "%*.*f", width, decimals, x);
  copyInto(text, std::min<int>(length, sizeof text - 1), s, capacity);
}

std::string_view integerText(std::int32_t v, int width, IntegerText& room) {
  width = std::clamp(width, 0, 32);
  std::uint32_t magnitude = v < 0 ? 0u - static_cast<std::uint32_t>(v) : v;
  std::size_t at = room.size();
  do {
    room[--at] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (v < 0) room[--at] = '-';
  while (room.size() - at < static_cast<std::size_t>(width)) room[--at] = ' ';
  return {room.data() + at, room.size() - at};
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
  char text[64];
  std::size_t length = 0, digits = 0, points = 0;
  if (i < n && (s[i] == '+' || s[i] == '-')) text[length++] = s[i++];
  for (; i < n; ++i) {
    char c = s[i];
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.' || c == ',') {
      if (++points > 1) return notANumber;
      c = '.';
    } else {
      return notANumber;
    }
    if (length == sizeof text - 1) return notANumber;
    text[length++] = c;
  }
  if (digits == 0) return notANumber;
  text[length] = 0;
  return std::strtod(text, nullptr);
}

}  // namespace platform
