// cp1252.h - Windows-1252, the programs' character set, to and from Unicode.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Code point of a Windows-1252 byte (0x81, 0x8D, 0x8F, 0x90, 0x9D, which have none, map to
// themselves).
char32_t cp1252ToUnicode(unsigned char c);

// Windows-1252 byte for a code point, or 0 when it has none.
unsigned char unicodeToCp1252(char32_t u);

// Writes the UTF-8 form of one Windows-1252 byte into out (room for 3 bytes); its length.
std::size_t cp1252ToUtf8(unsigned char c, char* out);

}  // namespace platform
