// console_page.h - the text console the programs were written for: a page of 80 x 25
// Windows-1252 characters and a cursor.
//
// Text wraps at column 80 and the page scrolls up at row 25, whatever the size of the terminal
// or browser that shows it. The terminal and web backends keep one page each and draw it (on a
// resize, after Ctrl+Z / fg); a plain stream (pipe, file, headless run) keeps none and costs
// nothing. Allocates nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace platform {

class ConsolePage {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;
  // A screen one row short of the page (the usual 80 x 24) is large enough: it shows the page as
  // text on its way shows it, from the top until the cursor reaches the last row, and then
  // without the first (shownRows()).
  static constexpr int kFewestRows = kRows - 1;

  ConsolePage() { clear(); }

  // Puts Windows-1252 text on the page at the cursor; "\n" ends a line. `show(const char*,
  // std::size_t)` receives the text as a screen must show it from the cursor on: the same
  // bytes, with a "\n" where a line wraps.
  //
  // A line wraps when a character follows a full line, not when the line fills up: 80
  // characters and a "\n" make one line, as on the console the programs were written for.
  template <typename Show>
  void write(const char* text, std::size_t n, Show&& show) {
    write(text, n, show, [](std::string_view) {});
  }

  // As above; `leave(std::string_view row)` receives each row as it scrolls off the top (a
  // scrollback keeps it).
  template <typename Show, typename Leave>
  void write(const char* text, std::size_t n, Show&& show, Leave&& leave) {
    std::size_t i = 0;
    while (i < n) {
      if (text[i] == '\n') {
        newLine(leave);
        show("\n", 1);
        ++i;
        continue;
      }
      if (column_ == kColumns) {
        newLine(leave);
        show("\n", 1);
      }
      // The run of characters that fits on this line, up to the next line break.
      std::size_t run = 0;
      const std::size_t room = static_cast<std::size_t>(kColumns - column_);
      while (run < room && i + run < n && text[i + run] != '\n') ++run;
      std::memcpy(cell(row_, column_), text + i, run);
      show(text + i, run);
      column_ += static_cast<int>(run);
      i += run;
    }
  }

  // Blank page, cursor top-left.
  void clear() {
    cells_.fill(' ');
    top_ = 0;
    row_ = 0;
    column_ = 0;
  }

  // The first of the page's rows that a screen of `screenRows` rows shows (0 or 1); a screen
  // that does not say its size (0) shows all.
  int firstShownRow(int screenRows) const {
    return screenRows > 0 && screenRows < kRows && row_ == kRows - 1 ? 1 : 0;
  }

  // Row r of the page (0 the top row): kColumns bytes, blanks where nothing was written.
  // Pre: 0 <= r < kRows.
  std::string_view row(int r) const { return {cell(r, 0), static_cast<std::size_t>(kColumns)}; }

  // The cursor: 0-based row and column. Column kColumns means the row is full and the next
  // character starts a new line.
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }

 private:
  // The rows form a ring, so that scrolling moves no text: top_ is the ring index of row 0.
  char* cell(int r, int c) { return &cells_[((top_ + r) % kRows) * kColumns + c]; }
  const char* cell(int r, int c) const { return &cells_[((top_ + r) % kRows) * kColumns + c]; }

  template <typename Leave>
  void newLine(Leave&& leave) {
    column_ = 0;
    if (row_ + 1 < kRows) {
      ++row_;
      return;
    }
    leave(row(0));
    top_ = (top_ + 1) % kRows;
    std::memset(cell(kRows - 1, 0), ' ', kColumns);
  }

  std::array<char, kColumns * kRows> cells_;
  int top_ = 0;
  int row_ = 0;
  int column_ = 0;
};

}  // namespace platform
