// font.h - the 10 x 20 bitmap font, one glyph per Windows-1252 byte, embedded at build time.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr int kGlyphWidth = 10;
inline constexpr int kGlyphHeight = 20;

// Row 0 is the top row; bit 15 is the leftmost column.
extern const std::uint16_t kFontGlyphs[256][kGlyphHeight];

inline bool glyphPixel(unsigned char c, int column, int row) {
  return (kFontGlyphs[c][row] >> (15 - column)) & 1;
}

}  // namespace platform

namespace platform {
// Text positions move by one cell to the right per character and one line down per line break.
inline constexpr int kGlyphAdvance = kGlyphWidth;
inline constexpr int kLineHeight = kGlyphHeight;
}  // namespace platform
