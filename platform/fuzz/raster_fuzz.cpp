// raster_fuzz.cpp - drawing with coordinates anywhere in the int range. Nothing is drawn off
// the picture (Picture::set asserts it), a line costs no more than its visible part, and its
// pixels are exactly those of the plain Bresenham walk from its left end.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/core/picture.h"
#include "platform/core/raster.h"
#include "platform/fuzz/fuzz_input.h"

namespace {

using platform::Picture;
using platform::Pixel;

constexpr Pixel kInk = 0x123456;
Picture picture;
const Picture white;

// Coordinates near the picture, near the 16-bit edges, or anywhere.
int coordinate(fuzz::Input& in) {
  const std::uint8_t how = in.take<std::uint8_t>();
  switch (how % 4) {
    case 0:
      return in.take<std::int16_t>() % 1000 - 100;
    case 1:
      return in.take<std::int16_t>();
    case 2: {
      const int edges[] = {INT_MIN, INT_MIN + 1, -1, 0, 649, 650, 799, 800, INT_MAX - 1, INT_MAX};
      // One either side of each edge, wrapping round at the ends of int.
      const unsigned near = static_cast<unsigned>(edges[(how >> 2) % 10]) + (how >> 6) - 1u;
      return static_cast<int>(near);
    }
    default:
      return in.take<std::int32_t>();
  }
}

// The plain walk (both ends included, from the left end), for lines short enough to walk;
// each pixel on the picture must carry the ink, and is given back its white.
void checkAgainstWalk(int x1, int y1, int x2, int y2) {
  if (x2 < x1 || (x2 == x1 && y2 < y1)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const long long dx = static_cast<long long>(x2) - x1;
  const long long dy = -std::llabs(static_cast<long long>(y2) - y1);
  const int sy = y1 < y2 ? 1 : -1;
  long long err = dx + dy, x = x1, y = y1;
  for (;;) {
    if (Picture::inside(x, y)) {
      fuzz::check(picture.at(static_cast<int>(x), static_cast<int>(y)) == kInk,
                  "pixel of the walk missing");
      picture.set(static_cast<int>(x), static_cast<int>(y), platform::kWhite);
    }
    if (x == x2 && y == y2) break;
    const long long e2 = 2 * err;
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

// Rows bottom..top of the picture are white again, a row at a time.
void checkWhite(long long bottom, long long top) {
  bottom = std::max(bottom, 0LL);
  top = std::min(top, static_cast<long long>(Picture::kHeight - 1));
  for (long long y = bottom; y <= top; ++y) {
    const int row = static_cast<int>(y);
    const Pixel* whiteRow = white.data() + row * Picture::kWidth;
    if (std::memcmp(picture.row(row), whiteRow, sizeof(Pixel) * Picture::kWidth) != 0)
      fuzz::fail("pixel off the walk");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  static bool clean = false;  // a line checked against the walk leaves the picture white
  if (!clean) std::memcpy(static_cast<void*>(&picture), &white, sizeof picture);
  clean = false;
  const std::uint8_t what = in.take<std::uint8_t>();
  const int x1 = coordinate(in), y1 = coordinate(in), x2 = coordinate(in), y2 = coordinate(in);
  switch (what % 4) {
    case 0:
    case 1: {
      platform::drawLine(picture, x1, y1, x2, y2, kInk);
      const long long dx = std::llabs(static_cast<long long>(x2) - x1);
      const long long dy = std::llabs(static_cast<long long>(y2) - y1);
      if (std::max(dx, dy) <= (1 << 16)) {
        checkAgainstWalk(x1, y1, x2, y2);
        checkWhite(std::min(y1, y2), std::max(y1, y2));
        clean = true;
      }
      break;
    }
    case 2:
      platform::drawBar(picture, x1, y1, x2, y2, kInk);
      platform::drawBox(picture, x1, y1, x2, y2, platform::kBlack);
      break;
    default:
      platform::drawChar(picture, x1, y1, static_cast<unsigned char>(x2), kInk, platform::kBlack);
      platform::drawDot(picture, x1, y1, kInk);
      break;
  }
  return 0;
}
