// cp1252.cpp - the 0x80..0x9F block is the only part that differs from Latin-1.
#include "platform/core/cp1252.h"

#include <array>

namespace platform {
namespace {

// Code points for the bytes 0x80 through 0x9F, indexed by byte minus 0x80. The five bytes without
// a character hold their own value, so both directions treat them alike.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

char32_t cp1252ToUnicode(unsigned char c) {
  return (c >= 0x80 && c < 0xA0) ? kHigh[c - 0x80] : static_cast<char32_t>(c);
}

unsigned char unicodeToCp1252(char32_t u) {
  // Below 0x80 and from 0xA0 up, byte and code point are equal, so only the table is searched. A
  // code point found nowhere gives 0, which callers must tell apart from U+0000.
  if (u < 0x80 || (u >= 0xA0 && u < 0x100)) return static_cast<unsigned char>(u);
  for (std::size_t i = 0; i < kHigh.size(); ++i) {
    if (kHigh[i] == u) return static_cast<unsigned char>(0x80 + i);
  }
  return 0;
}

std::size_t cp1252ToUtf8(unsigned char c, char* out) {
  char32_t u = cp1252ToUnicode(c);
  if (u < 0x80) {
    out[0] = static_cast<char>(u);
    return 1;
  }
  // Example: byte 0xE4 stays 0xE4 and lands here, writing 0xC0|3 = 0xC3, then 0x80|0x24 = 0xA4.
  if (u < 0x800) {
    out[0] = static_cast<char>(0xC0 | (u >> 6));
    out[1] = static_cast<char>(0x80 | (u & 0x3F));
    return 2;
  }
  // Every table entry is below 0x10000, so the three-byte form covers all remaining code points.
  out[0] = static_cast<char>(0xE0 | (u >> 12));
  out[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
  out[2] = static_cast<char>(0x80 | (u & 0x3F));
  return 3;
}

}  // namespace platform
