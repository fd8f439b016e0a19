// console_plan_test.cpp - what a console shows of its page on a screen of each size: the size
// notice, cut to fit the screen and naming its size, or the page's rows once it is large
// enough; and the page that keeps what is written while the notice stands.
#include "platform/core/console_plan.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::ConsolePage;
using platform::ConsolePlan;
using platform::ConsoleScreen;
using platform::ScreenSize;

// Each planned line as (screen row, text).
using Lines = std::vector<std::pair<int, std::string>>;

Lines linesOf(const ConsolePlan& plan) {
  Lines out;
  for (const ConsolePlan::Line& line : plan.lines()) out.emplace_back(line.row, line.text);
  return out;
}

void write(ConsolePage& page, const std::string& text) {
  page.write(text.data(), text.size(), [](const char*, std::size_t) {});
}

// ---- The notice on a screen too small for the page.

struct NoticeCase {
  const char* name;
  ScreenSize size;
  const char* screen;
  Lines lines;
};

void PrintTo(const NoticeCase& c, std::ostream* os) {
  *os << c.name << " (" << c.size.columns << " x " << c.size.rows << ")";
}

class NoticePlan : public testing::TestWithParam<NoticeCase> {};

// The notice in its whole length, as a screen that wraps at its right edge shows it; on a
// screen too low for it, its end, which holds the sizes.
TEST_P(NoticePlan, FitsTheScreenAndNamesItsSize) {
  const NoticeCase& c = GetParam();
  ConsolePage page;
  write(page, "Der Turm von Hanoi\n");
  const ConsolePlan plan(page, c.size, c.screen);
  ASSERT_TRUE(plan.notice());
  EXPECT_EQ(linesOf(plan), c.lines);
  EXPECT_LE(plan.lines().size(), static_cast<std::size_t>(c.size.rows));
  for (const ConsolePlan::Line& line : plan.lines()) {
    EXPECT_LE(line.text.size(), static_cast<std::size_t>(c.size.columns)) << line.text;
  }
}

// Windows-1252, as the page: D7 the multiplication sign, F6 o umlaut, DF sharp s.
const NoticeCase kNoticeCases[] = {
    {"OneColumnShort",
     {79, 23},
     "das Terminal",
     {{0,
       "Bitte das Terminal auf mindestens 80 \xD7 24 Zeichen vergr\xF6\xDF"
       "ern (jetzt 79 \xD7 23)."}}},
    {"OneRowShort",
     {80, 23},
     "das Terminal",
     {{0,
       "Bitte das Terminal auf mindestens 80 \xD7 24 Zeichen vergr\xF6\xDF"
       "ern (jetzt 80 \xD7 23)."}}},
    {"NarrowOnly",
     {79, 24},
     "das Terminal",
     {{0,
       "Bitte das Terminal auf mindestens 80 \xD7 24 Zeichen vergr\xF6\xDF"
       "ern (jetzt 79 \xD7 24)."}}},
    {"WrapsAtTheWidth",
     {60, 20},
     "das Terminal",
     {{0,
       "Bitte das Terminal auf mindestens 80 \xD7 24 Zeichen vergr\xF6\xDF"
       "ern"},
      {1, " (jetzt 60 \xD7 20)."}}},
    {"ThreeLines",
     {30, 10},
     "das Terminal",
     {{0, "Bitte das Terminal auf mindest"},
      {1,
       "ens 80 \xD7 24 Zeichen vergr\xF6\xDF"
       "ern"},
      {2, " (jetzt 30 \xD7 10)."}}},
    {"TooLowKeepsTheEnd",
     {30, 2},
     "das Terminal",
     {{0,
       "ens 80 \xD7 24 Zeichen vergr\xF6\xDF"
       "ern"},
      {1, " (jetzt 30 \xD7 2)."}}},
    {"OneCell", {1, 1}, "das Terminal", {{0, "."}}},
    {"ConsoleWindowOneColumnShort",
     {79, 23},
     "das Konsolenfenster",
     {{0,
       "Bitte das Konsolenfenster auf mindestens 80 \xD7 24 Zeichen vergr\xF6\xDF"
       "ern (jetzt 79 \xD7"},
      {1, " 23)."}}},
    {"ConsoleWindowSmaller",
     {60, 20},
     "das Konsolenfenster",
     {{0, "Bitte das Konsolenfenster auf mindestens 80 \xD7 24 Zeichen ver"},
      {1,
       "gr\xF6\xDF"
       "ern (jetzt 60 \xD7 20)."}}},
};

INSTANTIATE_TEST_SUITE_P(Sizes, NoticePlan, testing::ValuesIn(kNoticeCases),
                         [](const testing::TestParamInfo<NoticeCase>& info) {
                           return info.param.name;
                         });

// A screen one column wide and tall enough shows the notice a character a line, all of it.
TEST(NoticePlanOneColumn, TakesALinePerCharacter) {
  const ConsolePlan plan(ConsolePage{}, {1, 500}, "das Terminal");
  ASSERT_TRUE(plan.notice());
  std::string joined;
  for (const auto& [row, text] : linesOf(plan)) {
    ASSERT_EQ(row, static_cast<int>(joined.size()));
    ASSERT_EQ(text.size(), 1u);
    joined += text;
  }
  EXPECT_EQ(joined,
            "Bitte das Terminal auf mindestens 80 \xD7 24 Zeichen vergr\xF6\xDF"
            "ern (jetzt 1 \xD7 500).");
}

// ---- The page on a screen large enough for it.

struct PageCase {
  const char* name;
  ScreenSize size;
  int heldRows;
  bool fullPage;  // 25 numbered rows, the cursor on the last; else a short page
  Lines lines;
  int cursorRow, cursorColumn;
};

void PrintTo(const PageCase& c, std::ostream* os) {
  *os << c.name << " (" << c.size.columns << " x " << c.size.rows << ")";
}

// Rows "Zeile first" .. "Zeile last" on screen rows from `row` on.
Lines zeilen(int first, int last, int row) {
  Lines out;
  for (int i = first; i <= last; ++i) out.emplace_back(row++, "Zeile " + std::to_string(i));
  return out;
}

// Text on rows 0 and 2 (with trailing blanks), blank rows between, the cursor after it.
const std::string kShortPage = "Der Turm von Hanoi   \n\n   Scheiben";
const Lines kShortLines = {{0, "Der Turm von Hanoi"}, {2, "   Scheiben"}};

class PagePlan : public testing::TestWithParam<PageCase> {};

TEST_P(PagePlan, ShowsItsRowsAndPutsTheCursor) {
  const PageCase& c = GetParam();
  ConsolePage page;
  if (c.fullPage) {
    std::string text = "Zeile 1";
    for (int i = 2; i <= ConsolePage::kRows; ++i) text += "\nZeile " + std::to_string(i);
    write(page, text);
  } else {
    write(page, kShortPage);
  }
  const ConsolePlan plan(page, c.size, "das Terminal", c.heldRows);
  EXPECT_FALSE(plan.notice());
  EXPECT_EQ(linesOf(plan), c.lines);
  EXPECT_EQ(plan.cursorRow(), c.cursorRow);
  EXPECT_EQ(plan.cursorColumn(), c.cursorColumn);
}

const PageCase kPageCases[] = {
    {"WholePage", {80, 25}, 0, false, kShortLines, 2, 11},
    {"OneRowShort", {80, 24}, 0, false, kShortLines, 2, 11},
    {"Large", {200, 60}, 0, false, kShortLines, 2, 11},
    {"SizeNotSaid", {0, 0}, 0, false, kShortLines, 2, 11},
    {"FullOnWholePage", {80, 25}, 0, true, zeilen(1, 25, 0), 24, 8},
    // As the text on its way showed it: the terminal scrolled by one when the cursor reached
    // the last row.
    {"FullOneRowShortLosesTheFirstRow", {80, 24}, 0, true, zeilen(2, 25, 0), 23, 8},
    {"FullOneRowShortWithRowsHeld", {80, 24}, 300, true, zeilen(1, 25, 0), 24, 8},
    {"FullSizeNotSaid", {0, 0}, 0, true, zeilen(1, 25, 0), 24, 8},
    {"FullRowsSaidColumnsNot", {0, 24}, 0, true, zeilen(1, 25, 0), 24, 8},
};

INSTANTIATE_TEST_SUITE_P(Sizes, PagePlan, testing::ValuesIn(kPageCases),
                         [](const testing::TestParamInfo<PageCase>& info) {
                           return info.param.name;
                         });

// A full row leaves the cursor past its end; the screen has it on the last column.
TEST(PagePlanCursor, AfterAFullRowStaysOnTheLastColumn) {
  ConsolePage page;
  write(page, std::string(ConsolePage::kColumns, 'x'));
  const ConsolePlan plan(page, {80, 25}, "das Terminal");
  EXPECT_EQ(plan.cursorRow(), 0);
  EXPECT_EQ(plan.cursorColumn(), ConsolePage::kColumns - 1);
}

// ---- The page and the screen of a console.

// While the notice stands, text and clears reach the page but not the screen; large enough
// again, the screen gets the page as it is by then, and the text after it.
TEST(ConsoleScreenNotice, KeepsThePageAndShowsItAgain) {
  ConsoleScreen screen;
  std::string shown;
  const auto write = [&](const std::string& text) {
    screen.write(text.data(), text.size(),
                 [&](const char* bytes, std::size_t n) { shown.append(bytes, n); });
  };
  write("Der Turm von Hanoi\n");
  EXPECT_TRUE(screen.fit({60, 20}, "das Terminal").notice());
  EXPECT_TRUE(screen.showsNotice());
  write("Scheiben");
  EXPECT_FALSE(screen.clear());
  write("Zeit\n  0:00");
  EXPECT_EQ(shown, "Der Turm von Hanoi\n");

  const ConsolePlan plan = screen.fit({80, 24}, "das Terminal");
  EXPECT_FALSE(plan.notice());
  EXPECT_FALSE(screen.showsNotice());
  EXPECT_EQ(linesOf(plan), (Lines{{0, "Zeit"}, {1, "  0:00"}}));
  EXPECT_EQ(plan.cursorRow(), 1);
  EXPECT_EQ(plan.cursorColumn(), 6);
  write("!");
  EXPECT_EQ(shown, "Der Turm von Hanoi\n!");
  EXPECT_TRUE(screen.clear());
}

}  // namespace
