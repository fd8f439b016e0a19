// listing_test.cpp - the move listing: the move order against an independent solver, the
// 20-disc count, and how Esc and later keys stop or resume a listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <string>
#include <vector>

#include "hanoi_run.h"
#include "platform/core/runtime.h"

namespace {

using hanoi_test::lines;
using hanoi_test::pages;
using hanoi_test::runHanoi;

std::string moveLine(int disc, char from, char to) {
  char line[40];
  std::snprintf(line, sizeof line, "Scheibe %3d von %c nach %c", disc, from, to);
  return line;
}

// The iterative solution: move m moves disc (trailing zeros of m) + 1 from peg (m & (m-1)) % 3
// to peg ((m | (m-1)) + 1) % 3. The tower ends on peg 2 for odd n and on peg 1 for even n; that
// peg is named B.
std::vector<std::string> iterativeSolution(int n) {
  const char names[3] = {'A', n % 2 ? 'C' : 'B', n % 2 ? 'B' : 'C'};
  std::vector<std::string> moves;
  for (unsigned m = 1; m < (1u << n); ++m) {
    moves.push_back(moveLine(std::countr_zero(m) + 1, names[(m & (m - 1)) % 3],
                             names[((m | (m - 1)) + 1) % 3]));
  }
  return moves;
}

// "3AB" for disc 3 from A to B.
std::vector<std::string> moveLines(const std::vector<std::string>& compact) {
  std::vector<std::string> out;
  for (const std::string& c : compact) {
    out.push_back(moveLine(std::stoi(c), c[c.size() - 2], c.back()));
  }
  return out;
}

std::int16_t discCount;

// The first page of a listing (later keys may have redrawn the menu after it).
std::string runPage() {
  for (const std::string& page : pages()) {
    if (page.starts_with("Scheibe")) return page;
  }
  return "";
}

class MoveOrder : public testing::TestWithParam<int> {};

TEST_P(MoveOrder, MatchesIterativeSolution) {
  discCount = static_cast<std::int16_t>(GetParam());
  ASSERT_EQ(runHanoi({}, [] { Hanoi::Turm(discCount, 'A', 'B', 'C'); }), 0);
  std::vector<std::string> listed = lines(platform::testing::consoleText());
  ASSERT_EQ(listed.back(), "");
  listed.pop_back();
  EXPECT_EQ(listed, iterativeSolution(GetParam()));
  EXPECT_EQ(Hanoi::z, (1 << GetParam()) - 1);
}

INSTANTIATE_TEST_SUITE_P(DiscCounts, MoveOrder, testing::Values(0, 1, 2, 3, 4, 7, 10));

TEST(Listing, TwentyDiscsMakeAMillionMovesAndCountThemAll) {
  ASSERT_EQ(runHanoi({"--keys", "f1 left left left enter"}), 0);
  const std::string run = pages().back();
  std::size_t newlines = 0;
  for (char c : run) newlines += c == '\n';
  // The moves, the empty line and the count line.
  EXPECT_EQ(newlines, 1'048'575u + 2);
  EXPECT_EQ(run.substr(0, 25), "Scheibe   1 von A nach C\n");
  EXPECT_NE(run.find("\n1048575 Z\u00fcge\nZeit (h:m:s): "), std::string::npos);
  EXPECT_EQ(Hanoi::z, 1'048'575);
}

struct StopCase {
  const char* keys;  // after the run has started
  const char* discKeys;
  std::vector<std::string> moves;
};

void PrintTo(const StopCase& c, std::ostream* os) {
  *os << "discs \"" << c.discKeys << "\", run keys \"" << c.keys << "\"";
}

class StopRule : public testing::TestWithParam<StopCase> {};

TEST_P(StopRule, ListsTheMovesOfThePendingLevels) {
  const StopCase& c = GetParam();
  const std::string script = std::string("f1 ") + c.discKeys + " enter " + c.keys;
  ASSERT_EQ(runHanoi({"--keys", script.c_str()}), 0);
  std::vector<std::string> run = lines(runPage());
  const auto empty = std::find(run.begin(), run.end(), "");
  ASSERT_NE(empty, run.end());
  EXPECT_EQ(std::vector<std::string>(run.begin(), empty), moveLines(c.moves));
  char count[20];
  std::snprintf(count, sizeof count, "%6zu Z\u00fcge", c.moves.size());
  ASSERT_LT(empty + 1, run.end());
  EXPECT_EQ(*(empty + 1), count);
}

const std::vector<std::string> kAllThree = {"1AB", "2AC", "1BC", "3AB", "1CA", "2CB", "1AB"};

INSTANTIATE_TEST_SUITE_P(
    Keys, StopRule,
    testing::Values(StopCase{"esc", "", {"1AB", "2AC", "3AB"}},
                    StopCase{"wait:2 esc", "right", {"1AC", "2AB", "1CB", "3AC", "4AB"}},
                    // Each pending level makes its own move, the largest disc last.
                    StopCase{"esc", "left left left", {"1AC",  "2AB",  "3AC",  "4AB",  "5AC",
                                                       "6AB",  "7AC",  "8AB",  "9AC",  "10AB",
                                                       "11AC", "12AB", "13AC", "14AB", "15AC",
                                                       "16AB", "17AC", "18AB", "19AC", "20AB"}},
                    // A later key replaces the stop request: the levels checking after it carry on.
                    StopCase{"esc a", "", kAllThree},
                    StopCase{"esc wait:1 a", "", {"1AB", "2AC", "3AB", "1CA", "2CB", "1AB"}},
                    // A flood of other keys is consumed one per move and changes nothing.
                    StopCase{"a b c d e f g h i j", "", kAllThree},
                    StopCase{"enter left f1 + code:200", "", kAllThree}));

// Keys typed ahead stand in the queue together (a script gives one key per poll, so they are put
// there directly): an Esc behind them stops the run at the next move; the keys after the Esc
// are read one per move as before, and a key after it withdraws the stop as ever.
struct QueuedCase {
  const char* queued;  // one key per character; 'E' is Esc
  std::vector<std::string> moves;
};

void PrintTo(const QueuedCase& c, std::ostream* os) {
  *os << "queued \"" << c.queued << "\"";
}

const char* gQueued;

void listWithQueuedKeys() {
  for (const char* k = gQueued; *k; ++k)
    platform::runtime().input.keys.push(*k == 'E' ? platform::key::kEsc
                                                  : static_cast<unsigned char>(*k));
  Hanoi::Turm(3, 'A', 'B', 'C');
}

class QueuedEsc : public testing::TestWithParam<QueuedCase> {};

TEST_P(QueuedEsc, StopsTheListingHoweverManyKeysStandBeforeIt) {
  gQueued = GetParam().queued;
  ASSERT_EQ(runHanoi({}, listWithQueuedKeys), 0);
  std::vector<std::string> listed = lines(platform::testing::consoleText());
  listed.pop_back();
  EXPECT_EQ(listed, moveLines(GetParam().moves));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, QueuedEsc,
    testing::Values(QueuedCase{"E", {"1AB", "2AC", "3AB"}},
                    QueuedCase{"abcdefghijkl"
                               "E",
                               {"1AB", "2AC", "3AB"}},
                    QueuedCase{"++++++++++++++++++++++++++++++E", {"1AB", "2AC", "3AB"}},
                    // The key after the Esc is read at the next move: the stop is withdrawn.
                    QueuedCase{"abcE"
                               "x",
                               {"1AB", "2AC", "1BC", "3AB", "1CA", "2CB", "1AB"}},
                    QueuedCase{"abcdefg", kAllThree}));

TEST(Listing, NextRunStartsWithoutTheStopRequest) {
  // Esc stops the first run; the two polls left in it see no key; x ends the summary.
  ASSERT_EQ(runHanoi({"--keys", "f1 enter esc wait:2 x enter"}), 0);
  std::vector<std::string> run = lines(pages().back());
  const auto empty = std::find(run.begin(), run.end(), "");
  EXPECT_EQ(std::vector<std::string>(run.begin(), empty), moveLines(kAllThree));
}

}  // namespace
