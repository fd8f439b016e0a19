// menu_test.cpp - the menu page, its keys with their wrap-around, and that the key ending a
// run's summary never acts in the menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hanoi_run.h"

namespace {

using hanoi_test::lines;
using hanoi_test::pages;
using hanoi_test::repeat;
using hanoi_test::runHanoi;

std::string blanks(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}

// Builds the expected menu page row by row; the final empty string stands for what follows the
// page's last newline, since `lines` splits on every '\n'.
std::vector<std::string> menuPage(const std::string& discs, const std::string& animation,
                                  const std::string& pause) {
  std::string overline;
  // Eighteen macrons, one under each character of the 18-character title above.
  for (int k = 0; k < 18; ++k) overline += "\u00af";
  return {blanks(29) + "Der Turm von Hanoi",
          blanks(29) + overline,
          "",
          "",
          "",
          blanks(34) + "Scheiben",
          blanks(33) + "<  " + discs + "   >",
          "",
          "",
          blanks(27) + "Animation " + animation + "     [F1]",
          "",
          blanks(35) + "Pause",
          blanks(33) + "-  " + pause + "   +",
          "",
          "",
          "",
          "",
          blanks(27) + "Start" + blanks(10) + "[Enter]",
          blanks(27) + "Beenden" + blanks(10) + "[ESC]",
          ""};
}

// The row count is asserted first, so a page of the wrong length stops only this helper; rows are
// reported from 1 in the failure messages.
void expectPage(const std::string& page, const std::vector<std::string>& expected) {
  std::vector<std::string> rows = lines(page);
  ASSERT_EQ(rows.size(), expected.size()) << page;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    EXPECT_EQ(rows[row], expected[row]) << "row " << row + 1;
  }
}

// The pages are the empty text before the first clear, the first menu, then one redraw per F1: AN,
// AUS, AN again.
TEST(Menu, PageReadsExactlyForBothAnimationSettings) {
  ASSERT_EQ(runHanoi({"--keys", "f1 f1"}), 0);
  std::vector<std::string> shown = pages();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0], "");
  expectPage(shown[1], menuPage("  3", " AN", " 50"));
  expectPage(shown[2], menuPage("  3", "AUS", " 50"));
  expectPage(shown[3], menuPage("  3", " AN", " 50"));
}

struct KeyCase {
  std::string keys;
  int discs;
  int pause;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << "keys \"" << c.keys << "\"";
}

class MenuKeys : public testing::TestWithParam<KeyCase> {};

// Discs wrap within 1..20 and the pause within 0..100 in steps of 1. For example, three lefts from
// 3 go 2, 1, 20, and the 51st "+" from 50 goes past 100 to 0.
TEST_P(MenuKeys, ChangeSettingsWithWrapAroundAndRedrawThePage) {
  const KeyCase& c = GetParam();
  ASSERT_EQ(runHanoi({"--keys", c.keys.c_str()}), 0);
  EXPECT_EQ(Hanoi::anzahl, c.discs);
  EXPECT_EQ(Hanoi::p, c.pause);
  EXPECT_FALSE(Hanoi::end);
  std::vector<std::string> shown = pages();
  // Each case ends its script with a bare key after `repeat`, so no trailing blank adds an empty
  // item to this count.
  const std::size_t keyCount = hanoi_test::split(c.keys, ' ').size();
  EXPECT_EQ(shown.size(), keyCount + 2);  // "" before the first page, one page per key
  // Three characters wide, right-aligned, as the menu prints both numbers.
  char discs[4], pause[4];
  std::snprintf(discs, sizeof discs, "%3d", c.discs);
  std::snprintf(pause, sizeof pause, "%3d", c.pause);
  expectPage(shown.back(), menuPage(discs, " AN", pause));
}

INSTANTIATE_TEST_SUITE_P(
    Table, MenuKeys,
    testing::Values(KeyCase{"left left", 1, 50}, KeyCase{"left left left", 20, 50},
                    KeyCase{"left left left right", 1, 50},
                    KeyCase{repeat("right", 17) + "right", 1, 50},
                    KeyCase{repeat("+", 49) + "+", 3, 100}, KeyCase{repeat("+", 50) + "+", 3, 0},
                    KeyCase{repeat("-", 49) + "-", 3, 0}, KeyCase{repeat("-", 50) + "-", 3, 100},
                    // Keys outside the table only redraw the page.
                    KeyCase{"a up down pgup pgdn home end f2 tab bs space 5 code:0 code:255", 3,
                            50}));

struct FlushCase {
  const char* keys;
  const char* runKind;
};

void PrintTo(const FlushCase& c, std::ostream* os) {
  *os << "keys \"" << c.keys << "\"";
}

class SummaryKey : public testing::TestWithParam<FlushCase> {};

// The key that ends a summary must not act in the menu: Esc must not end the program and Enter
// must not start a second run. The move counter must read 0 again once the menu is back.
TEST_P(SummaryKey, IsDiscardedAndTheMenuComesBack) {
  const FlushCase& c = GetParam();
  ASSERT_EQ(runHanoi({"--keys", c.keys}), 0);
  EXPECT_FALSE(Hanoi::end);
  EXPECT_EQ(Hanoi::z, 0);
  std::vector<std::string> shown = pages();
  // The run's page, then one menu page: no second run, no end.
  ASSERT_GE(shown.size(), 3u);
  // The next-to-last page is the run's own: it has no title and holds the count and time lines.
  EXPECT_EQ(shown[shown.size() - 2].find("Der Turm"), std::string::npos);
  EXPECT_NE(shown[shown.size() - 2].find(" Z\u00fcge\nZeit (h:m:s): "), std::string::npos);
  // The listed cases pressed F1 first, so their menu shows the animation as off.
  expectPage(shown.back(),
             menuPage("  3", std::string(c.runKind) == "listed" ? "AUS" : " AN", " 50"));
}

// The seven move polls see no key; the summary's wait sees the next key.
INSTANTIATE_TEST_SUITE_P(Table, SummaryKey,
                         testing::Values(FlushCase{"f1 enter wait:7 esc", "listed"},
                                         FlushCase{"f1 enter wait:7 enter", "listed"},
                                         FlushCase{"enter wait:7 esc", "animated"},
                                         FlushCase{"enter wait:7 enter", "animated"}));

// Esc in the first menu ends the program at once: only the empty text before the first clear and
// that one menu are shown.
TEST(Menu, EscEndsTheProgram) {
  ASSERT_EQ(runHanoi({"--keys", "esc"}), 0);
  EXPECT_TRUE(Hanoi::end);
  EXPECT_EQ(pages().size(), 2u);
}

}  // namespace
