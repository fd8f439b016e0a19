// text_grid.cpp - see text_grid.h.
#include "platform/web/text_grid.h"

#include <cstring>

namespace platform {

// Fills every cell with a space and sets changed_, so the next takeChanged reports true even when
// the grid was already blank.
void TextGrid::clear() {
  cells_.fill(' ');
  row_ = 0;
  column_ = 0;
  changed_ = true;
}

void TextGrid::newLine() {
  column_ = 0;
  if (row_ < kRows - 1) {
    ++row_;
    return;
  }
  // Only on the last row: rows 1..24 move up one row, the top row is lost, and the last row is
  // blanked. The cursor stays on row 24 at column 0.
  std::memmove(cells_.data(), cells_.data() + kColumns, (kRows - 1) * kColumns);
  std::memset(cells_.data() + (kRows - 1) * kColumns, ' ', kColumns);
}

void TextGrid::put(char c) {
  // column_ is kColumns only after the 80th character of a row. The wrap waits until here, so 80
  // characters followed by '\n' use one row.
  if (column_ == kColumns) newLine();
  cells_[static_cast<std::size_t>(row_) * kColumns + column_] = c;
  ++column_;
}

void TextGrid::write(const char* text, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '\n':
        newLine();
        break;
      case '\r':
        column_ = 0;
        break;
      case '\b':
        if (column_ > 0) --column_;
        break;
      case '\t':
        // At least one space is always written. From column 3 this writes 5 spaces and stops at 8;
        // from column 8 it writes 8 spaces and stops at 16.
        do put(' ');
        while (column_ % 8 != 0);
        break;
      default:
        // Bytes 0x80 and above are kept as Windows-1252 characters. Other control bytes and 0x7F
        // are dropped.
        if (c >= 0x20 && c != 0x7F) put(static_cast<char>(c));
        break;
    }
  }
  if (n > 0) changed_ = true;
}

}  // namespace platform
