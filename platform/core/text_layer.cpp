// text_layer.cpp - see text_layer.h.
#include "platform/core/text_layer.h"

#include <algorithm>
#include <cassert>

#include "platform/core/font.h"

namespace platform {
namespace {

// Whether a character reads as a word (a letter or a digit) rather than a sign.
bool wordCharacter(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

// A line of three or more of the same sign: an underline or a rule, nothing to read out.
bool ruleLine(const char* line, std::size_t n) {
  if (n < 3 || wordCharacter(static_cast<unsigned char>(line[0]))) return false;
  return std::all_of(line, line + n, [&](char c) { return c == line[0]; });
}

bool inked(unsigned char c) {
  return std::any_of(kFontGlyphs[c], kFontGlyphs[c] + kGlyphHeight,
                     [](std::uint16_t row) { return row != 0; });
}

}  // namespace

void TextLayer::put(int x, int y, unsigned char c, Pixel fore, Pixel back) {
  // A cell wholly off the picture shows nothing and covers nothing that shows.
  if (x <= -kGlyphWidth || x >= Picture::kWidth || y <= 0 ||
      y > Picture::kHeight + kGlyphHeight - 1)
    return;
  const bool visible = fore != back && inked(c);
  const auto cellX = static_cast<std::int16_t>(x);
  const auto cellY = static_cast<std::int16_t>(y);
  bool same = false;  // the very character stands there already
  Cell* end = std::remove_if(cells_.data(), cells_.data() + count_, [&](const Cell& old) {
    if (old.x - x >= kGlyphWidth || x - old.x >= kGlyphWidth || old.y - y >= kGlyphHeight ||
        y - old.y >= kGlyphHeight)
      return false;
    if (visible && old.x == x && old.y == y && old.c == c) {
      same = true;
      return false;
    }
    return true;
  });
  const auto kept = static_cast<std::size_t>(end - cells_.data());
  if (kept != count_) changed_ = true;
  count_ = kept;
  if (!visible || same) return;
  assert(count_ < kCapacity);  // no two cells overlap: see kCapacity
  Cell* at = std::upper_bound(
      cells_.data(), end, Cell{cellX, cellY, c},
      [](const Cell& a, const Cell& b) { return a.y != b.y ? a.y > b.y : a.x < b.x; });
  std::copy_backward(at, end, end + 1);
  *at = Cell{cellX, cellY, c};
  ++count_;
  changed_ = true;
}

void TextLayer::cover(int x1, int y1, int x2, int y2) {
  const int left = std::min(x1, x2), right = std::max(x1, x2);
  const int bottom = std::min(y1, y2), top = std::max(y1, y2);
  // A cell's centre pixel: the bar takes the character when it covers that.
  Cell* end = std::remove_if(cells_.data(), cells_.data() + count_, [&](const Cell& cell) {
    const int cx = cell.x + kGlyphWidth / 2, cy = cell.y - kGlyphHeight / 2;
    return cx >= left && cx <= right && cy >= bottom && cy <= top;
  });
  const auto kept = static_cast<std::size_t>(end - cells_.data());
  if (kept != count_) changed_ = true;
  count_ = kept;
}

void TextLayer::clear() {
  if (count_ > 0) changed_ = true;
  count_ = 0;
}

std::size_t TextLayer::read(char* out, std::size_t capacity) const {
  std::size_t n = 0;
  std::size_t i = 0;
  while (i < count_) {
    // One line: the cells at the height of cells_[i].
    const std::size_t start = n;
    const std::int16_t y = cells_[i].y;
    int nextX = cells_[i].x;
    bool fits = true;
    for (; i < count_ && cells_[i].y == y; ++i) {
      const bool gap = cells_[i].x != nextX;
      if (n + (gap ? 2 : 1) + 1 > capacity) fits = false;
      if (!fits) continue;
      if (gap) out[n++] = ' ';
      out[n++] = static_cast<char>(cells_[i].c);
      nextX = cells_[i].x + kGlyphAdvance;
    }
    if (!fits) return start;
    if (ruleLine(out + start, n - start)) {
      n = start;
    } else {
      out[n++] = '\n';
    }
  }
  return n;
}

}  // namespace platform
