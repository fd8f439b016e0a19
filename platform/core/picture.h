// picture.h - the 800 x 650 picture of exact RGB pixels that the window shows.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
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

// Filled rectangles are painted late. They wait, and one that a later rectangle covers whole is
// dropped unpainted: an animation that clears a place and draws there again (hanoi's discs, a
// million moves) paints each place once, when someone looks. Every look at the pixels, and
// every other change, paints the waiting rectangles first, oldest first, so what anyone sees is
// the picture as drawn.
class Picture {
 public:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 650;

  Picture() {
    for (auto& row : first_) row.fill(kNone);
    fill(kWhite);
  }

  static bool inside(long long x, long long y) {
    return x >= 0 && x < kWidth && y >= 0 && y < kHeight;
  }
  // Pre: inside(x, y).
  Pixel at(int x, int y) const {
    assert(inside(x, y));
    settle();
    return pixels_[index(x, y)];
  }
  // Pre: inside(x, y).
  void set(int x, int y, Pixel p) {
    assert(inside(x, y));
    settle();
    // A dot drawn again in its colour (a frame redrawn each step) changes nothing.
    Pixel& at = pixels_[index(x, y)];
    if (at == p) return;
    at = p;
    changed_[y] = true;
    columnTouched_[x] = true;
  }
  // Pre: 0 <= from <= to < kWidth, 0 <= y < kHeight. Pixels from..to of row y.
  void setRow(int y, int from, int to, Pixel p) {
    assert(0 <= from && from <= to && to < kWidth && y >= 0 && y < kHeight);
    settle();
    Pixel* run = pixels_.data() + index(from, y);
    const int n = to - from + 1;
    Pixel differs = 0;  // a run drawn again in its colour (a frame on every step) changes nothing
    for (int i = 0; i < n; ++i) differs |= run[i] ^ p;
    if (differs == 0) return;
    std::fill(run, run + n, p);
    changed_[y] = true;
    touchColumns(from, to);
  }
  // Pre: 0 <= from <= to < kHeight, 0 <= x < kWidth. Pixels from..to of column x.
  void setColumn(int x, int from, int to, Pixel p) {
    assert(0 <= from && from <= to && to < kHeight && x >= 0 && x < kWidth);
    settle();
    // The same run again in its colour, with nothing else drawn into the column since (a frame
    // on every step), is known to be there: a column is read a cache line per pixel.
    ColumnRun& last = columnRun_[static_cast<std::size_t>(x)];
    if (!columnTouched_[x] && last.from == from && last.to == to && last.colour == p) return;
    Pixel* at = pixels_.data() + index(x, from);
    for (int y = from; y <= to; ++y, at += kWidth) {
      if (*at == p) continue;
      *at = p;
      changed_[y] = true;
    }
    last = {static_cast<std::int16_t>(from), static_cast<std::int16_t>(to), p};
    columnTouched_[x] = false;
  }
  // Pre: 0 <= x, x + n <= kWidth, 0 <= y < kHeight. The n pixels of row y from x on.
  void setSpan(int x, int y, const Pixel* source, int n) {
    assert(x >= 0 && n >= 0 && x + n <= kWidth && y >= 0 && y < kHeight);
    settle();
    Pixel* span = pixels_.data() + index(x, y);
    const std::size_t bytes = static_cast<std::size_t>(n) * sizeof(Pixel);
    if (std::memcmp(span, source, bytes) == 0) return;
    std::memcpy(span, source, bytes);
    changed_[y] = true;
    touchColumns(x, x + n - 1);
  }
  // Pre: 0 <= y < kHeight. The kWidth pixels of row y, left to right.
  Pixel* row(int y) {
    assert(y >= 0 && y < kHeight);
    settle();
    changed_[y] = true;
    touchColumns(0, kWidth - 1);
    return pixels_.data() + index(0, y);
  }
  void fill(Pixel p);
  // Pre: 0 <= left <= right < kWidth, 0 <= bottom <= top < kHeight. Edges included.
  void fillRect(int left, int bottom, int right, int top, Pixel colour) {
    // One inside the rectangle drawn just before (a post over its clearing) covers nothing that
    // one has not dropped already: it waits with that one when it can, painted right after it.
    if (left >= last_.left && right <= last_.right && bottom >= last_.bottom && top <= last_.top &&
        lastIndex_ != kNone && pool_[lastIndex_].inner.top < 0) {
      const Edges edges = {static_cast<std::int16_t>(left), static_cast<std::int16_t>(bottom),
                           static_cast<std::int16_t>(right), static_cast<std::int16_t>(top)};
      last_ = edges;
      pool_[lastIndex_].inner = edges;
      pool_[lastIndex_].innerColour = colour;
      return;
    }
    placeRect(left, bottom, right, top, colour);
  }

  // Row y = 0 (the bottom row) first; a window shows it flipped.
  const Pixel* data() const {
    settle();
    return pixels_.data();
  }

  // Whether row y may have changed since the last forgetChanges(): a window that keeps what it
  // showed redoes only those rows.
  bool changed(int y) const {
    settle();
    return changed_[y];
  }
  void forgetChanges() const { changed_.fill(false); }

 private:
  // The rectangles that wait, in a fixed pool: each in the list of the place of its bottom left
  // corner, a row and a stretch of kCellWidth columns (a rectangle can only cover one whose
  // corner lies within it), and numbered in drawing order. When the pool is full the oldest is
  // painted. Leaving a covered rectangle in the pool never changes a pixel, only the work: it is
  // painted before the one that covers it.
  static constexpr int kWaiting = 256;
  static constexpr int kCellShift = 6;
  static constexpr int kCellWidth = 1 << kCellShift;
  static constexpr int kCells = (kWidth + kCellWidth - 1) / kCellWidth;
  static_assert(kCells <= 16, "a row's cells are bits of 16");
  static constexpr std::uint16_t kNone = 0xFFFF;
  struct Edges {
    std::int16_t left, bottom, right, top;
  };
  struct Waiting {
    Edges edges;
    Pixel colour;
    std::uint16_t next;    // in its place's list, or in the free list
    std::uint64_t number;  // drawing order
    // A rectangle drawn just after this one and inside it (a post over its clearing): it waits
    // here, and is painted right after this one. inner.top < 0: none.
    Edges inner;
    Pixel innerColour;
    // Rectangles drawn later inside this one with the same bottom row (a disc put where its
    // place was cleared): they wait in a list of this one's, linked by `next`, instead of in
    // the lists of their places, and go when this one is covered; always newer than this one.
    // kNone: none.
    std::uint16_t children;
  };

  static int index(int x, int y) { return y * kWidth + x; }
  void settle() const {
    if (waiting_ != 0) paintWaiting();
  }
  void paintWaiting() const;
  void forget() const;
  void paint(const Waiting& w) const;
  void paint(const Edges& e, Pixel colour) const;
  void paintOldest();
  // fillRect for a rectangle that does not wait with the one before.
  void placeRect(int left, int bottom, int right, int top, Pixel colour);
  // Drops the waiting rectangles inside the given one; firstCell..lastCell are its cells. None
  // has its edges (holder() finds such a one first).
  void dropCovered(int left, int bottom, int right, int top, int firstCell, int lastCell);
  // Takes the rectangle at *link out of the list of row y and `cell`, with its children.
  void unlink(std::uint16_t* link, int y, int cell) const;
  // Frees rectangle i's children.
  void dropChildren(std::uint16_t i) const;
  void free(std::uint16_t i) const;
  // A waiting rectangle in the lists of row `bottom` that holds the given one, one with the
  // same edges first (then `same`), or kNone.
  std::uint16_t holder(int left, int bottom, int right, int top, int firstCell, bool& same) const;
  // Puts rectangle i into the list of its place.
  void link(std::uint16_t i) const;

  // The pixels as painted so far; with the waiting rectangles on top, the picture. Painting
  // them changes how the picture is held, not what it is: hence mutable.
  mutable std::array<Pixel, kWidth * kHeight> pixels_;
  mutable std::array<Waiting, kWaiting> pool_;
  mutable std::array<std::array<std::uint16_t, kCells>, kHeight> first_;  // by row and cell
  mutable std::array<std::uint16_t, kHeight> occupied_{};  // by row: the cells with a list
  // Bit y: row y has a list. The waiting rectangles sit in a few rows; looks for them go
  // through these words instead of every row.
  static constexpr int kRowWords = (kHeight + 63) / 64;
  mutable std::array<std::uint64_t, kRowWords> rowsOccupied_{};
  // By row: how many of its rectangles are one row high. A rectangle whose corner is in the top
  // row of a new one can only be covered by it when it is that flat; the others are not looked
  // at (stacked shapes, as hanoi's discs, share their edge rows).
  mutable std::array<std::uint16_t, kHeight> flat_{};
  // Calls f(y) for each row y in lo..hi that has a list (f may empty it).
  template <class F>
  void forEachOccupiedRow(int lo, int hi, F f) const {
    for (int word = lo >> 6; word <= hi >> 6; ++word) {
      std::uint64_t bits = rowsOccupied_[static_cast<std::size_t>(word)];
      if (word == lo >> 6) bits &= ~std::uint64_t{0} << (lo & 63);
      if (word == hi >> 6) bits &= ~std::uint64_t{0} >> (63 - (hi & 63));
      for (; bits != 0; bits &= bits - 1) f(word * 64 + std::countr_zero(bits));
    }
  }
  // The rectangle drawn last, and the one in the pool that was drawn last as a rectangle of its
  // own (kNone once it is painted or dropped).
  static constexpr Edges kNoRectangle = {0, 0, -1, -1};
  mutable Edges last_ = kNoRectangle;
  mutable std::uint16_t lastIndex_ = kNone;
  mutable std::uint16_t free_ = kNone;
  mutable int waiting_ = 0;
  std::uint64_t drawn_ = 0;
  mutable std::array<bool, kHeight> changed_;
  // By column: the run setColumn last left in its colour, and whether anything else changed a
  // pixel of the column since.
  struct ColumnRun {
    std::int16_t from = -1, to = -1;
    Pixel colour = 0;
  };
  mutable std::array<ColumnRun, kWidth> columnRun_{};
  mutable std::array<bool, kWidth> columnTouched_{};
  void touchColumns(int from, int to) const {
    std::fill(columnTouched_.begin() + from, columnTouched_.begin() + to + 1, true);
  }
};

}  // namespace platform
