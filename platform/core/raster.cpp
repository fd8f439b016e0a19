// raster.cpp - the rasteriser. Everything works in 64-bit (a line's set-up in 128) so that input
// anywhere in the int range cannot overflow; lines are clipped to the picture before they are
// walked.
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

// The pixels are those of the Bresenham walk from the left end (the lower one on a vertical
// line): with dx = |x2 - x1| >= dy = |y2 - y1|, the pixel a steps along x lies
// b(a) = floor((2 dy a + dx) / (2 dx)) steps along y (rounding halves away from the start),
// and the same with x and y exchanged when dy > dx. So the walk can start at the first step
// that is on the picture and stop after the last: its cost is the visible part, at most one
// step per column or row, whatever the ends. The set-up works in 128 bits, as 2 dy a needs 65.
void drawLine(Picture& pic, int x1, int y1, int x2, int y2, Pixel colour) {
  if (x2 < x1 || (x2 == x1 && y2 < y1)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  // Along a row or a column the walk is the run between the ends (snake's band: five short
  // lines on every step).
  if (y1 == y2 || x1 == x2) {
    const bool row = y1 == y2;
    const int fixed = row ? y1 : x1, size = row ? Picture::kWidth : Picture::kHeight;
    if (fixed < 0 || fixed >= (row ? Picture::kHeight : Picture::kWidth)) return;
    const int from = std::max(row ? x1 : y1, 0), to = std::min(row ? x2 : y2, size - 1);
    if (from > to) return;
    row ? pic.setRow(fixed, from, to, colour) : pic.setColumn(fixed, from, to, colour);
    return;
  }
  using Wide = __int128;
  const std::int64_t dx = std::int64_t{x2} - x1;
  const std::int64_t dy = y2 >= y1 ? std::int64_t{y2} - y1 : std::int64_t{y1} - y2;
  const int sy = y2 >= y1 ? 1 : -1;
  const bool xMajor = dx >= dy;
  // Major axis: the one stepped every time. Minor offsets grow by `rise` per `run`.
  const std::int64_t run = xMajor ? dx : dy, rise = xMajor ? dy : dx;
  const std::int64_t major0 = xMajor ? x1 : y1, minor0 = xMajor ? y1 : x1;
  const int majorStep = xMajor ? 1 : sy, minorStep = xMajor ? sy : 1;
  const std::int64_t majorSize = xMajor ? Picture::kWidth : Picture::kHeight;
  const std::int64_t minorSize = xMajor ? Picture::kHeight : Picture::kWidth;

  // Steps a in [0, run] whose major coordinate is on the picture.
  auto stepsTo = [&](std::int64_t coordinate, int step) {
    return step > 0 ? coordinate - major0 : major0 - coordinate;
  };
  std::int64_t aLow =
      std::max<std::int64_t>(0, std::min(stepsTo(0, majorStep), stepsTo(majorSize - 1, majorStep)));
  std::int64_t aHigh = std::min<std::int64_t>(
      run, std::max(stepsTo(0, majorStep), stepsTo(majorSize - 1, majorStep)));
  if (aLow > aHigh) return;

  // The minor offsets b (0 .. rise) whose coordinate is on the picture.
  const std::int64_t bFirst = minorStep > 0 ? -minor0 : minor0 - (minorSize - 1);
  const std::int64_t bLast = minorStep > 0 ? minorSize - 1 - minor0 : minor0;
  if (rise == 0) {
    if (bFirst > 0 || bLast < 0) return;
  } else {
    // b(a) >= B  <=>  a >= ceil((2 run B - run) / (2 rise)); b(a) <= B  <=>  a < that for B + 1.
    auto firstStepReaching = [&](std::int64_t b) -> Wide {
      const Wide numerator = Wide{2} * run * b - run, denominator = Wide{2} * rise;
      Wide q = numerator / denominator;
      if (numerator % denominator != 0 && numerator > 0) ++q;
      return q;
    };
    const Wide from = firstStepReaching(bFirst), to = firstStepReaching(bLast + 1) - 1;
    if (from > aLow) aLow = from > aHigh ? aHigh + 1 : static_cast<std::int64_t>(from);
    if (to < aHigh) aHigh = to < aLow ? aLow - 1 : static_cast<std::int64_t>(to);
    if (aLow > aHigh) return;
  }

  // Walk: numerator 2 rise a + run, quotient b, remainder kept below 2 run.
  const std::int64_t twoRun = 2 * run, twoRise = 2 * rise;
  const Wide start = Wide{twoRise} * aLow + run;
  std::int64_t b = run == 0 ? 0 : static_cast<std::int64_t>(start / twoRun);
  std::int64_t remainder = run == 0 ? 0 : static_cast<std::int64_t>(start % twoRun);
  for (std::int64_t a = aLow; a <= aHigh; ++a) {
    const std::int64_t major = major0 + (majorStep > 0 ? a : -a);
    const std::int64_t minor = minor0 + (minorStep > 0 ? b : -b);
    const std::int64_t x = xMajor ? major : minor, y = xMajor ? minor : major;
    if (Picture::inside(x, y)) pic.set(static_cast<int>(x), static_cast<int>(y), colour);
    remainder += twoRise;
    while (remainder >= twoRun && run != 0) {
      remainder -= twoRun;
      ++b;
    }
  }
}

void drawBar(Picture& pic, int x1, int y1, int x2, int y2, Pixel colour) {
  int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), Picture::kWidth - 1);
  int bottom = std::max(std::min(y1, y2), 0),
      top = std::min(std::max(y1, y2), Picture::kHeight - 1);
  if (left > right || bottom > top) return;
  pic.fillRect(left, bottom, right, top, colour);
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
  // A cell wholly on the picture is painted a row at a time (a score line redrawn on every
  // step of a game mostly paints what is there already).
  if (x >= 0 && x <= Picture::kWidth - kGlyphWidth && y >= kGlyphHeight && y <= Picture::kHeight) {
    Pixel line[kGlyphWidth];
    for (int row = 0; row < kGlyphHeight; ++row) {
      for (int column = 0; column < kGlyphWidth; ++column)
        line[column] = glyphPixel(c, column, row) ? fore : back;
      pic.setSpan(x, y - 1 - row, line, kGlyphWidth);
    }
    return;
  }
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
