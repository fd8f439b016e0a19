// text_grid_test.cpp - the console grid the page shows: wrapping, scrolling, control bytes.
#include "platform/web/text_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

void write(TextGrid& grid, const std::string& text) {
  grid.write(text.data(), text.size());
}

// The rows with their trailing blanks cut, up to the last row that is not blank.
std::vector<std::string> rows(const TextGrid& grid) {
  std::vector<std::string> out;
  for (int r = 0; r < TextGrid::kRows; ++r) {
    std::string row(grid.row(r));
    row.erase(row.find_last_not_of(' ') + 1);
    out.push_back(row);
  }
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

struct Cursor {
  int row, column;
  bool operator==(const Cursor&) const = default;
};

TEST(TextGrid, WritesAndMovesTheCursor) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> rows;
    Cursor cursor;
  };
  const std::string full(80, 'x');
  const Case cases[] = {
      {"plain text", "Scheibe   1 von A nach C", {"Scheibe   1 von A nach C"}, {0, 24}},
      {"line feeds", "a\nb\n\nc", {"a", "b", "", "c"}, {3, 1}},
      {"carriage return overwrites", "abc\rX", {"Xbc"}, {0, 1}},
      {"backspace moves back", "ab\bX", {"aX"}, {0, 2}},
      {"backspace stops at column 0", "\b\bX", {"X"}, {0, 1}},
      {"tab to the next multiple of 8", "a\tb", {"a       b"}, {0, 9}},
      {"other control bytes dropped", std::string("a\x01\x1b\x7f") + "b", {"ab"}, {0, 2}},
      {"Windows-1252 bytes kept", "Z\xFCge \xAF", {"Z\xFCge \xAF"}, {0, 6}},
      // A full row wraps only when the next character comes: no blank row after it.
      {"80 characters and a line feed", full + "\nz", {full, "z"}, {1, 1}},
      {"81 characters wrap", full + "yz", {full, "yz"}, {1, 2}},
      {"a full row keeps its cursor on column 79", full, {full}, {0, 79}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextGrid grid;
    write(grid, c.text);
    EXPECT_EQ(rows(grid), c.rows);
    EXPECT_EQ((Cursor{grid.cursorRow(), grid.cursorColumn()}), c.cursor);
  }
}

TEST(TextGrid, ScrollsAtTheBottomAndClears) {
  TextGrid grid;
  for (int i = 1; i <= 30; ++i) write(grid, "Zeile " + std::to_string(i) + "\n");
  std::vector<std::string> shown = rows(grid);
  ASSERT_EQ(shown.size(), 24u);  // the last row is the empty one the cursor is on
  EXPECT_EQ(shown.front(), "Zeile 7");
  EXPECT_EQ(shown.back(), "Zeile 30");
  EXPECT_EQ((Cursor{grid.cursorRow(), grid.cursorColumn()}), (Cursor{24, 0}));

  grid.clear();
  EXPECT_TRUE(rows(grid).empty());
  EXPECT_EQ((Cursor{grid.cursorRow(), grid.cursorColumn()}), (Cursor{0, 0}));
}

TEST(TextGrid, ReportsChangesOnce) {
  TextGrid grid;
  EXPECT_TRUE(grid.takeChanged());  // a new grid has not been shown yet
  EXPECT_FALSE(grid.takeChanged());
  write(grid, "a");
  EXPECT_TRUE(grid.takeChanged());
  EXPECT_FALSE(grid.takeChanged());
  grid.clear();
  EXPECT_TRUE(grid.takeChanged());
}

}  // namespace
}  // namespace platform
