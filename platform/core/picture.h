// picture.h - the 800 x 650 picture of exact RGB pixels that the window shows: a framebuffer
// and the rows changed since the window last took them.
#pragma once

#include <array>
#include <bitset>
#include <cassert>
#include <cstdint>
#include <cstring>

namespace platform {

// 0x00RRGGBB
using Pixel = std::uint32_t;

inline constexpr Pixel rgb(int r, int g, int b) {
  return (static_cast<Pixel>(r) << 16) | (static_cast<Pixel>(g) << 8) | static_cast<Pixel>(b);
}
inline constexpr Pixel kWhite = 0xFFFFFF;
inline constexpr Pixel kBlack = 0x000000;

// Bit y: row y of the picture changed.
using ChangedRows = std::bitset<650>;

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
  // Pre: inside(x, y). A pixel drawn again in its colour (a frame redrawn each step) changes no
  // row: the window has nothing to redo there.
  void set(int x, int y, Pixel p) {
    assert(inside(x, y));
    Pixel& at = pixels_[index(x, y)];
    if (at == p) return;
    at = p;
    changed_[y] = true;
  }
  // Pre: 0 <= from <= to < kWidth, 0 <= y < kHeight. Pixels from..to of row y.
  void setRow(int y, int from, int to, Pixel p) {
    assert(0 <= from && from <= to && to < kWidth && y >= 0 && y < kHeight);
    Pixel* run = pixels_.data() + index(from, y);
    Pixel* end = run + (to - from + 1);
    Pixel differs = 0;  // one pass that the compiler turns into vector code
    for (Pixel* q = run; q != end; ++q) {
      differs |= *q ^ p;
      *q = p;
    }
    if (differs != 0) changed_[y] = true;
  }
  // Pre: 0 <= from <= to < kHeight, 0 <= x < kWidth. Pixels from..to of column x.
  void setColumn(int x, int from, int to, Pixel p) {
    assert(0 <= from && from <= to && to < kHeight && x >= 0 && x < kWidth);
    for (int y = from; y <= to; ++y) set(x, y, p);
  }
  // Pre: 0 <= x, x + n <= kWidth, 0 <= y < kHeight. The n pixels of row y from x on.
  void setSpan(int x, int y, const Pixel* source, int n) {
    assert(x >= 0 && n >= 0 && x + n <= kWidth && y >= 0 && y < kHeight);
    Pixel* span = pixels_.data() + index(x, y);
    const std::size_t bytes = static_cast<std::size_t>(n) * sizeof(Pixel);
    if (std::memcmp(span, source, bytes) == 0) return;
    std::memcpy(span, source, bytes);
    changed_[y] = true;
  }
  // Pre: 0 <= y < kHeight. The kWidth pixels of row y, left to right, to be written.
  Pixel* row(int y) {
    assert(y >= 0 && y < kHeight);
    changed_[y] = true;
    return pixels_.data() + index(0, y);
  }
  void fill(Pixel p) {
    pixels_.fill(p);
    changed_.set();
  }
  // Pre: 0 <= left <= right < kWidth, 0 <= bottom <= top < kHeight. Edges included.
  void fillRect(int left, int bottom, int right, int top, Pixel colour) {
    for (int y = bottom; y <= top; ++y) setRow(y, left, right, colour);
  }

  // Row y = 0 (the bottom row) first; a window shows it flipped.
  const Pixel* data() const { return pixels_.data(); }

  // The rows changed since the last takeChangedRows(); the caller hands them to the window,
  // which redoes only those.
  const ChangedRows& changedRows() const { return changed_; }
  ChangedRows takeChangedRows() {
    const ChangedRows taken = changed_;
    changed_.reset();
    return taken;
  }

 private:
  static int index(int x, int y) { return y * kWidth + x; }

  std::array<Pixel, kWidth * kHeight> pixels_;
  ChangedRows changed_;
};

static_assert(ChangedRows().size() == Picture::kHeight);

}  // namespace platform
