// text_layer.h - the characters that stand on the picture, for those who cannot see it: the web
// page mirrors them as text for screen readers.
//
// The window operations keep it next to the picture: each character drawn goes in, covering
// the characters its cell overlaps (a cell is opaque); a filled bar takes away the characters
// whose centres it covers; a cleared picture has none. Fixed room, no allocation: a text
// drawn in a game loop costs a pass over the characters that stand.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/core/picture.h"

namespace platform {

class TextLayer {
 public:
  // Cells that overlap none of the others and touch the 800 x 650 picture all lie within
  // 818 x 688 pixels: at most 2814 of them fit, so the room never runs out.
  static constexpr std::size_t kCapacity = 2816;

  // Character c drawn as drawChar draws it, in the cell whose top-left corner is at (x, y)
  // (rows y-20..y-1). One that shows no ink (a blank, or fore == back) only covers.
  void put(int x, int y, unsigned char c, Pixel fore, Pixel back);
  // A filled bar with corners (x1, y1) and (x2, y2), in either order, edges included.
  void cover(int x1, int y1, int x2, int y2);
  void clear();

  // Whether the characters changed since the last takeChanged(); resets that.
  bool takeChanged() {
    const bool was = changed_;
    changed_ = false;
    return was;
  }

  // The characters in reading order, as Windows-1252 text: one line (ending in \n) per height
  // at which cells stand, top to bottom, each left to right, with one blank where cells leave a
  // gap. A line of one repeated sign (an underline) is left out. Writes at most `capacity`
  // bytes, whole lines only; returns how many.
  std::size_t read(char* out, std::size_t capacity) const;

  std::size_t size() const { return count_; }

 private:
  struct Cell {
    std::int16_t x;
    std::int16_t y;
    unsigned char c;
  };

  // Kept in reading order: top (larger y) first, then left to right.
  std::array<Cell, kCapacity> cells_{};
  std::size_t count_ = 0;
  bool changed_ = false;
};

}  // namespace platform
