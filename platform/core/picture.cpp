// picture.cpp - see picture.h.
#include "platform/core/picture.h"

#include <algorithm>
#include <bit>

namespace platform {

void Picture::fill(Pixel p) {
  forget();
  pixels_.fill(p);
  changed_.fill(true);
  columnTouched_.fill(true);
}

// The pool empty, every rectangle free.
void Picture::forget() const {
  for (int i = 0; i < kWaiting; ++i) pool_[i].next = static_cast<std::uint16_t>(i + 1);
  pool_[kWaiting - 1].next = kNone;
  free_ = 0;
  waiting_ = 0;
  last_ = kNoRectangle;
  lastIndex_ = kNone;
  forEachOccupiedRow(0, kHeight - 1, [this](int y) {
    first_[y].fill(kNone);
    occupied_[y] = 0;
    flat_[y] = 0;
  });
  rowsOccupied_.fill(0);
}

void Picture::paint(const Edges& e, Pixel colour) const {
  const auto width = static_cast<std::size_t>(e.right - e.left + 1);
  for (int y = e.bottom; y <= e.top; ++y) {
    std::fill_n(pixels_.data() + index(e.left, y), width, colour);
    changed_[y] = true;
  }
  touchColumns(e.left, e.right);
}

void Picture::paint(const Waiting& w) const {
  paint(w.edges, w.colour);
  if (w.inner.top >= 0) paint(w.inner, w.innerColour);
}

void Picture::paintWaiting() const {
  std::array<std::uint16_t, kWaiting> order;
  int n = 0;
  forEachOccupiedRow(0, kHeight - 1, [&](int y) {
    for (unsigned cells = occupied_[y]; cells != 0; cells &= cells - 1)
      for (std::uint16_t i = first_[y][std::countr_zero(cells)]; i != kNone; i = pool_[i].next) {
        order[n++] = i;
        for (std::uint16_t c = pool_[i].children; c != kNone; c = pool_[c].next) order[n++] = c;
      }
  });
  std::sort(order.begin(), order.begin() + n,
            [this](std::uint16_t a, std::uint16_t b) { return pool_[a].number < pool_[b].number; });
  for (int k = 0; k < n; ++k) paint(pool_[order[k]]);
  forget();
}

inline void Picture::free(std::uint16_t i) const {
  if (i == lastIndex_) lastIndex_ = kNone;
  pool_[i].next = free_;
  free_ = i;
  --waiting_;
}

inline void Picture::dropChildren(std::uint16_t i) const {
  for (std::uint16_t c = pool_[i].children; c != kNone;) {
    const std::uint16_t next = pool_[c].next;
    free(c);
    c = next;
  }
  pool_[i].children = kNone;
}

inline void Picture::unlink(std::uint16_t* link, int y, int cell) const {
  const std::uint16_t i = *link;
  if (pool_[i].edges.top == y) --flat_[y];
  *link = pool_[i].next;
  dropChildren(i);
  free(i);
  if (first_[y][cell] != kNone) return;
  occupied_[y] &= static_cast<std::uint16_t>(~(1u << cell));
  if (occupied_[y] == 0)
    rowsOccupied_[static_cast<std::size_t>(y >> 6)] &= ~(std::uint64_t{1} << (y & 63));
}

void Picture::link(std::uint16_t i) const {
  Waiting& w = pool_[i];
  const int bottom = w.edges.bottom, cell = w.edges.left >> kCellShift;
  w.next = first_[bottom][cell];
  first_[bottom][cell] = i;
  if (w.edges.top == bottom) ++flat_[bottom];
  occupied_[bottom] |= static_cast<std::uint16_t>(1u << cell);
  rowsOccupied_[static_cast<std::size_t>(bottom >> 6)] |= std::uint64_t{1} << (bottom & 63);
}

void Picture::paintOldest() {
  // Children are newer than the one that holds them: the oldest is in a list of a place.
  std::uint16_t* oldestLink = nullptr;
  int oldestY = 0, oldestCell = 0;
  forEachOccupiedRow(0, kHeight - 1, [&](int y) {
    for (unsigned cells = occupied_[y]; cells != 0; cells &= cells - 1) {
      const int cell = std::countr_zero(cells);
      for (std::uint16_t* link = &first_[y][cell]; *link != kNone; link = &pool_[*link].next)
        if (oldestLink == nullptr || pool_[*link].number < pool_[*oldestLink].number) {
          oldestLink = link;
          oldestY = y;
          oldestCell = cell;
        }
    }
  });
  Waiting& w = pool_[*oldestLink];
  paint(w);
  // Its children wait on in the lists of their places.
  std::uint16_t children = w.children;
  w.children = kNone;
  unlink(oldestLink, oldestY, oldestCell);
  while (children != kNone) {
    const std::uint16_t next = pool_[children].next;
    link(children);
    children = next;
  }
}

std::uint16_t Picture::holder(int left, int bottom, int right, int top, int firstCell,
                              bool& same) const {
  std::uint16_t found = kNone;
  for (unsigned cells = occupied_[bottom] & ((2u << firstCell) - 1); cells != 0; cells &= cells - 1)
    for (std::uint16_t i = first_[bottom][std::countr_zero(cells)]; i != kNone; i = pool_[i].next) {
      const Edges& e = pool_[i].edges;
      if (e.left <= left && e.right >= right && e.top >= top) {
        if (e.left == left && e.right == right && e.top == top) {
          same = true;
          return i;
        }
        if (found == kNone) found = i;
      }
    }
  same = false;
  return found;
}

void Picture::dropCovered(int left, int bottom, int right, int top, int firstCell, int lastCell) {
  const unsigned cellsInside = (2u << lastCell) - (1u << firstCell);
  const int lastRow = top > bottom && flat_[top] == 0 ? top - 1 : top;
  for (int y = bottom;;) {
    // The next row with a list, from y on.
    const std::uint64_t rows = rowsOccupied_[static_cast<std::size_t>(y >> 6)] >> (y & 63);
    if (rows == 0) {
      y = (y | 63) + 1;
      if (y > lastRow) break;
      continue;
    }
    y += std::countr_zero(rows);
    if (y > lastRow) break;
    for (unsigned cells = occupied_[y] & cellsInside; cells != 0; cells &= cells - 1) {
      const int cell = std::countr_zero(cells);
      std::uint16_t* link = &first_[y][cell];
      while (*link != kNone) {
        Waiting& w = pool_[*link];
        const Edges& e = w.edges;
        if (e.left >= left && e.right <= right && e.top <= top) {
          unlink(link, y, cell);
          continue;
        }
        const Edges& in = w.inner;
        if (in.top >= 0 && in.left >= left && in.right <= right && in.bottom >= bottom &&
            in.top <= top)
          w.inner = kNoRectangle;
        link = &w.next;
      }
    }
    if (++y > lastRow) break;
  }
}

void Picture::placeRect(int left, int bottom, int right, int top, Pixel colour) {
  assert(0 <= left && left <= right && right < kWidth);
  assert(0 <= bottom && bottom <= top && top < kHeight);
  // Drops the waiting rectangles that this one covers: those with their corner in its rows and
  // cells, and inside it. One inside the rectangle drawn just before covers nothing that one has
  // not dropped already, though it cannot wait with it.
  const int firstCell = left >> kCellShift, lastCell = right >> kCellShift;
  const bool insideLast =
      left >= last_.left && right <= last_.right && bottom >= last_.bottom && top <= last_.top;
  const Edges edges = {static_cast<std::int16_t>(left), static_cast<std::int16_t>(bottom),
                       static_cast<std::int16_t>(right), static_cast<std::int16_t>(top)};
  last_ = edges;
  if (!insideLast) {
    bool sameEdges = false;
    const std::uint16_t h = holder(left, bottom, right, top, firstCell, sameEdges);
    if (h != kNone && !sameEdges && free_ != kNone) {
      // Inside a waiting one with the same bottom row (a disc put where its place was
      // cleared): it waits as that one's child, and what it covers waits on (covered, it costs
      // a paint, never a pixel).
      const std::uint16_t i = free_;
      Waiting& w = pool_[i];
      free_ = w.next;
      w = {edges, colour, pool_[h].children, drawn_++, kNoRectangle, 0, kNone};
      pool_[h].children = i;
      lastIndex_ = i;
      ++waiting_;
      return;
    }
    if (h == kNone) dropCovered(left, bottom, right, top, firstCell, lastCell);
    if (sameEdges) {
      // A waiting one with the same edges (the same place cleared again) takes this one's
      // colour and becomes the newest, instead of being freed for this one; what waited
      // inside it and would be painted after it goes.
      Waiting& w = pool_[h];
      w.colour = colour;
      w.number = drawn_++;
      w.inner = kNoRectangle;
      dropChildren(h);
      lastIndex_ = h;
      return;
    }
  }
  if (free_ == kNone) paintOldest();
  const std::uint16_t i = free_;
  Waiting& w = pool_[i];
  free_ = w.next;
  w = {edges, colour, kNone, drawn_++, kNoRectangle, 0, kNone};
  link(i);
  lastIndex_ = i;
  ++waiting_;
}

}  // namespace platform
