// raster.cpp - the rasteriser. Everything works in 64-bit so that 16-bit input far off the
// picture cannot overflow; lines are clipped to the picture's rows and columns cheaply by
// skipping the stretch that lies outside.
#include "platform/core/raster.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/core/font.h"

namespace platform {

void drawDot(Picture& pic, int x, int y, Pixel colour) {
  if (Picture::inside(x, y)) pic.set(x, y, colour);
}

void drawLine(Picture& pic, int x1, int y1, int x2, int y2, Pixel colour) {
  // Walk from the lower-left end so that both orders of the ends give the same pixels.
  if (x2 < x1 || (x2 == x1 && y2 < y1)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  std::int64_t dx = std::int64_t{x2} - x1,
               dy = -(std::int64_t{y2} > y1 ? std::int64_t{y2} - y1 : std::int64_t{y1} - y2);
  int sy = y1 < y2 ? 1 : -1;
  std::int64_t err = dx + dy;
  std::int64_t x = x1, y = y1;
  // Lines far off the picture: nothing to draw.
  if (std::max<std::int64_t>(x1, x2) < 0 || std::min<std::int64_t>(x1, x2) >= Picture::kWidth ||
      std::max<std::int64_t>(y1, y2) < 0 || std::min<std::int64_t>(y1, y2) >= Picture::kHeight)
    return;
  for (;;) {
    if (Picture::inside(x, y)) pic.set(static_cast<int>(x), static_cast<int>(y), colour);
    if (x == x2 && y == y2) break;
    std::int64_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      ++x;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

namespace {

// n pixels from p on, four at a time where it can: hanoi draws three bars on every move.
void fillRow(Pixel* p, std::size_t n, Pixel colour) {
  using Four = Pixel __attribute__((vector_size(16)));
  const Four four = {colour, colour, colour, colour};
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) std::memcpy(p + i, &four, sizeof four);
  for (; i < n; ++i) p[i] = colour;
}

}  // namespace

void drawBar(Picture& pic, int x1, int y1, int x2, int y2, Pixel colour) {
  int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), Picture::kWidth - 1);
  int bottom = std::max(std::min(y1, y2), 0),
      top = std::min(std::max(y1, y2), Picture::kHeight - 1);
  if (left > right) return;
  const std::size_t width = static_cast<std::size_t>(right - left + 1);
  for (int y = bottom; y <= top; ++y) fillRow(pic.row(y) + left, width, colour);
}

void drawBox(Picture& pic, int x1, int y1, int x2, int y2, Pixel colour) {
  int left = std::min(x1, x2), right = std::max(x1, x2);
  int bottom = std::min(y1, y2), top = std::max(y1, y2);
  drawBar(pic, left, bottom, right, bottom, colour);
  drawBar(pic, left, top, right, top, colour);
  drawBar(pic, left, bottom, left, top, colour);
  drawBar(pic, right, bottom, right, top, colour);
}

void drawChar(Picture& pic, int x, int y, unsigned char c, Pixel fore, Pixel back) {
  for (int row = 0; row < kGlyphHeight; ++row) {
    std::int64_t py = std::int64_t{y} - 1 - row;
    if (py < 0 || py >= Picture::kHeight) continue;
    for (int column = 0; column < kGlyphWidth; ++column) {
      std::int64_t px = std::int64_t{x} + column;
      if (px < 0 || px >= Picture::kWidth) continue;
      pic.set(static_cast<int>(px), static_cast<int>(py), glyphPixel(c, column, row) ? fore : back);
    }
  }
}

}  // namespace platform
