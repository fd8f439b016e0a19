// text_grid.h - the console as the page shows it: 80 x 25 cells of Windows-1252 text and a
// cursor. Text wraps at column 80 (a full line wraps only when the next character comes, as on
// a terminal, so 80 characters and a line feed take one row); a line feed on the last row
// scrolls the page up.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace platform {

class TextGrid {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  TextGrid() { clear(); }

  // All cells blank, the cursor top-left.
  void clear();
  // Printable bytes fill cells; \n starts the next row, \r goes to column 0, \b one column
  // back, \t to the next multiple of 8; other control bytes are dropped.
  void write(const char* text, std::size_t n);

  // Pre: 0 <= r < kRows. The row's kColumns bytes.
  std::string_view row(int r) const {
    return {cells_.data() + static_cast<std::size_t>(r) * kColumns, kColumns};
  }
  int cursorRow() const { return row_; }
  // 0..kColumns-1; a full row shows its cursor on the last column until the wrap.
  int cursorColumn() const { return column_ < kColumns ? column_ : kColumns - 1; }

  // True once after anything changed.
  bool takeChanged() {
    const bool was = changed_;
    changed_ = false;
    return was;
  }

 private:
  void newLine();
  void put(char c);

  std::array<char, kColumns * kRows> cells_;
  int row_ = 0;
  int column_ = 0;  // kColumns: the row is full, the next character wraps
  bool changed_ = true;
};

}  // namespace platform
