// picture.h - the 800 x 650 picture of exact RGB pixels that the window shows.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>

namespace platform {

// 0x00RRGGBB
using Pixel = std::uint32_t;

inline constexpr Pixel rgb(int r, int g, int b) {
  return (static_cast<Pixel>(r) << 16) | (static_cast<Pixel>(g) << 8) | static_cast<Pixel>(b);
}
inline constexpr Pixel kWhite = 0xFFFFFF;
inline constexpr Pixel kBlack = 0x000000;

class Picture {
 public:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 650;

  Picture() { fill(kWhite); }

  static bool inside(long long x, long long y) {
    return x >= 0 && x < kWidth && y >= 0 && y < kHeight;
  }
  // Pre: inside(x, y).
  Pixel at(int x, int y) const {
    assert(inside(x, y));
    return pixels_[index(x, y)];
  }
  // Pre: inside(x, y).
  void set(int x, int y, Pixel p) {
    assert(inside(x, y));
    pixels_[index(x, y)] = p;
  }
  // Pre: 0 <= y < kHeight. The kWidth pixels of row y, left to right.
  Pixel* row(int y) {
    assert(y >= 0 && y < kHeight);
    return pixels_.data() + index(0, y);
  }
  void fill(Pixel p) { pixels_.fill(p); }

  // Row y = 0 (the bottom row) first; a window shows it flipped.
  const Pixel* data() const { return pixels_.data(); }

 private:
  static int index(int x, int y) { return y * kWidth + x; }
  std::array<Pixel, kWidth * kHeight> pixels_;
};

}  // namespace platform
