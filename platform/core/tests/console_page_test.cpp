// console_page_test.cpp - the 80 x 25 console page: where text lands, where lines wrap and
// what a screen is told to show, scrolling, clearing.
#include "platform/core/console_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::ConsolePage;

// Writes the pieces one call each; returns what the screen was told to show.
std::string writeAll(ConsolePage& page, const std::vector<std::string>& pieces) {
  std::string shown;
  for (const std::string& p : pieces) {
    page.write(p.data(), p.size(), [&](const char* b, std::size_t n) { shown.append(b, n); });
  }
  return shown;
}

// The page's rows without trailing blanks, up to the last one that holds text.
std::vector<std::string> rows(const ConsolePage& page) {
  std::vector<std::string> out;
  for (int r = 0; r < ConsolePage::kRows; ++r) {
    std::string row(page.row(r));
    row.erase(row.find_last_not_of(' ') + 1);
    out.push_back(row);
  }
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

std::string times(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

struct Case {
  const char* name;
  std::vector<std::string> pieces;
  std::string shown;              // what the screen is told, line breaks of the wraps included
  std::vector<std::string> rows;  // the page afterwards
  int cursorRow, cursorColumn;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class Page : public testing::TestWithParam<Case> {};

TEST_P(Page, PutsTextAndWrapsAtColumn80) {
  const Case& c = GetParam();
  ConsolePage page;
  EXPECT_EQ(writeAll(page, c.pieces), c.shown);
  EXPECT_EQ(rows(page), c.rows);
  EXPECT_EQ(page.cursorRow(), c.cursorRow);
  EXPECT_EQ(page.cursorColumn(), c.cursorColumn);
}

const std::string k80 = times("0123456789", 8);
// An animated run's entries: ten fill a line exactly, the eleventh starts the next one whole.
const std::string kEntry = "  1AB   ";

const Case kCases[] = {
    {"Short",
     {"Scheibe   1 von A nach B", "\n"},
     "Scheibe   1 von A nach B\n",
     {"Scheibe   1 von A nach B"},
     1,
     0},
    {"FullLineThenBreakIsOneLine", {k80, "\n", "x"}, k80 + "\nx", {k80, "x"}, 1, 1},
    {"FullLineWrapsAtTheNextCharacter", {k80}, k80, {k80}, 0, 80},
    {"LongTextWraps", {k80 + "abc"}, k80 + "\nabc", {k80, "abc"}, 1, 3},
    {"EntriesAreNeverSplit",
     {times(kEntry, 11)},
     times(kEntry, 10) + "\n" + kEntry,
     {times(kEntry, 9) + "  1AB", "  1AB"},
     1,
     8},
    {"PiecesContinueTheLine", {"ab", "cd", "\n", "\n", "e"}, "abcd\n\ne", {"abcd", "", "e"}, 2, 1},
    {"Windows1252BytesAreCells",
     {"Z\xFC"
      "ge \xAF"},
     "Z\xFC"
     "ge \xAF",
     {"Z\xFC"
      "ge \xAF"},
     0,
     6},
};

INSTANTIATE_TEST_SUITE_P(Table, Page, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// Line 26 pushes line 1 off the top; the page keeps the last 25, and each row that leaves is
// handed on whole, in order.
TEST(PageScroll, KeepsTheLast25Lines) {
  ConsolePage page;
  std::string text;
  for (int i = 1; i <= 30; ++i) text += "Zeile " + std::to_string(i) + "\n";
  std::vector<std::string> left;
  page.write(
      text.data(), text.size(), [](const char*, std::size_t) {},
      [&](std::string_view row) { left.emplace_back(row); });
  ASSERT_EQ(left.size(), 6u);
  EXPECT_EQ(left.front(), "Zeile 1" + std::string(73, ' '));
  EXPECT_EQ(left.back(), "Zeile 6" + std::string(73, ' '));
  const std::vector<std::string> shown = rows(page);
  ASSERT_EQ(shown.size(), 24u);  // the 25th row is the empty line after the last break
  EXPECT_EQ(shown.front(), "Zeile 7");
  EXPECT_EQ(shown.back(), "Zeile 30");
  EXPECT_EQ(page.cursorRow(), 24);
  EXPECT_EQ(page.cursorColumn(), 0);
  // A wrap on the last row scrolls as well.
  writeAll(page, {times("w", 85)});
  EXPECT_EQ(rows(page).back(), "wwwww");
  EXPECT_EQ(rows(page)[23], times("w", 80));
  EXPECT_EQ(rows(page).front(), "Zeile 8");
}

TEST(PageClear, BlanksThePageAndHomesTheCursor) {
  ConsolePage page;
  writeAll(page, {"abc\ndef"});
  page.clear();
  EXPECT_TRUE(rows(page).empty());
  EXPECT_EQ(page.cursorRow(), 0);
  EXPECT_EQ(page.cursorColumn(), 0);
  writeAll(page, {"x"});
  EXPECT_EQ(rows(page), std::vector<std::string>{"x"});
}

}  // namespace
