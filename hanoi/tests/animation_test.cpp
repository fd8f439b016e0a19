// animation_test.cpp - the animated run: disc geometry for every count, the picture after a
// complete and after a stopped run, the console entries, and the window's lifetime.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hanoi_run.h"
#include "platform/platform.h"

namespace {

using hanoi_test::pages;
using hanoi_test::repeat;
using hanoi_test::runHanoi;

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

constexpr Rgb kWhite{255, 255, 255}, kBlack{0, 0, 0};

Rgb disc(int k) {
  return {200, std::min(13 * k, 255), 0};
}

Rgb dot(int x, int y) {
  std::int16_t r, g, b;
  ColorPlane_GetDot(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), r, g, b);
  return {r, g, b};
}

// Keys from the start menu to a run of `discs` at pause 0.
std::string runKeys(int discs, const std::string& runKeys) {
  std::string keys = repeat("-", 50);
  keys += discs >= 3 ? repeat("right", discs - 3) : repeat("left", 3 - discs);
  return keys + "enter " + runKeys;
}

struct Geometry {
  int discs, r, h, from, to;  // the largest disc's extent on peg A
};

void PrintTo(const Geometry& g, std::ostream* os) {
  *os << g.discs << " discs";
}

class DiscGeometry : public testing::TestWithParam<Geometry> {};

// Esc after the first move: every disc then moves once, alternately to B and C, the largest
// last, onto B above the floor((n - 1) / 2) smaller discs that went there.
TEST_P(DiscGeometry, SizesTheLargestDiscAndTheStep) {
  const Geometry& g = GetParam();
  ASSERT_EQ(runHanoi({"--keys", runKeys(g.discs, "esc").c_str()}), 0);
  EXPECT_EQ(Hanoi::r, g.r);
  EXPECT_EQ(Hanoi::h, g.h);
  EXPECT_EQ(Hanoi::z, g.discs);
  const int bottom = 40 + (g.discs - 1) / 2 * g.h;
  const int from = g.from + 152, to = g.to + 152;  // on peg B
  for (int y : {bottom, bottom + g.h / 2, bottom + g.h}) {
    EXPECT_EQ(dot(from, y), disc(g.discs)) << "left edge, y " << y;
    EXPECT_EQ(dot(to, y), disc(g.discs)) << "right edge, y " << y;
    EXPECT_EQ(dot(from - 1, y), kWhite) << "left of it, y " << y;
    EXPECT_EQ(dot(to + 1, y), kWhite) << "right of it, y " << y;
  }
  EXPECT_EQ(dot(from, bottom + g.h + 1), kWhite);
}

INSTANTIATE_TEST_SUITE_P(
    AllCounts, DiscGeometry,
    testing::Values(
        Geometry{1, 40, 20, 100, 196}, Geometry{2, 20, 20, 100, 196}, Geometry{3, 12, 20, 104, 192},
        Geometry{4, 10, 20, 100, 196}, Geometry{5, 8, 20, 100, 196}, Geometry{6, 6, 20, 104, 192},
        Geometry{7, 4, 18, 112, 184}, Geometry{8, 4, 18, 108, 188}, Geometry{9, 4, 18, 104, 192},
        Geometry{10, 4, 18, 100, 196}, Geometry{11, 2, 9, 118, 178}, Geometry{12, 2, 9, 116, 180},
        Geometry{13, 2, 9, 114, 182}, Geometry{14, 2, 9, 112, 184}, Geometry{15, 2, 9, 110, 186},
        Geometry{16, 2, 9, 108, 188}, Geometry{17, 2, 9, 106, 190}, Geometry{18, 2, 9, 104, 192},
        Geometry{19, 2, 9, 102, 194}, Geometry{20, 2, 9, 100, 196}));

// A peg with no disc between y0 and y1: the post and white beside it.
void expectEmptyPeg(int middle, int y0, int y1) {
  for (int y = y0; y <= y1; ++y) {
    ASSERT_EQ(dot(middle, y), kBlack) << "post at x " << middle << ", y " << y;
    ASSERT_EQ(dot(middle - 2, y), kBlack) << "post at x " << middle << ", y " << y;
    ASSERT_EQ(dot(middle + 2, y), kBlack) << "post at x " << middle << ", y " << y;
    ASSERT_EQ(dot(middle - 3, y), kWhite) << "beside post at x " << middle << ", y " << y;
    ASSERT_EQ(dot(middle + 3, y), kWhite) << "beside post at x " << middle << ", y " << y;
    ASSERT_EQ(dot(middle - 48, y), kWhite) << "beside post at x " << middle << ", y " << y;
  }
}

// Disc k on the peg from y0 to y0 + 20 (three discs: r = 12, h = 20); its top row is the
// bottom row of the disc above it, if any.
void expectDisc(int middle, int k, int y0) {
  const int half = 8 + 12 * k;
  for (int y : {y0, y0 + 10, y0 + 19}) {
    EXPECT_EQ(dot(middle - half, y), disc(k)) << "disc " << k << ", y " << y;
    EXPECT_EQ(dot(middle + half, y), disc(k)) << "disc " << k << ", y " << y;
    EXPECT_EQ(dot(middle, y), disc(k)) << "disc " << k << ", y " << y;
  }
}

void expectBase() {
  for (int x : {10, 73, 148, 223, 300, 446, 521, 600}) {
    for (int y = 35; y <= 39; ++y) EXPECT_EQ(dot(x, y), kBlack) << "base at " << x << ", " << y;
  }
  EXPECT_EQ(dot(9, 37), kWhite);
  EXPECT_EQ(dot(601, 37), kWhite);
}

class CompleteRun : public testing::TestWithParam<const char*> {};

// A flood of other keys is consumed one per move, after the move is drawn, and changes nothing.
TEST_P(CompleteRun, OfThreeDiscsEndsOnPegB) {
  ASSERT_EQ(runHanoi({"--keys", runKeys(3, GetParam()).c_str()}), 0);
  expectBase();
  expectEmptyPeg(148, 40, 230);
  expectEmptyPeg(446, 40, 230);
  expectDisc(300, 3, 40);
  expectDisc(300, 2, 60);
  expectDisc(300, 1, 80);
  expectEmptyPeg(300, 101, 230);
  EXPECT_EQ(dot(300, 231), kWhite);
  EXPECT_EQ(Hanoi::hA, 40);
  EXPECT_EQ(Hanoi::hB, 100);
  EXPECT_EQ(Hanoi::hC, 40);
  EXPECT_EQ(pages().back(),
            "  1AB     2AC     1BC     3AB     1CA     2CB     1AB   \n     7 Z\u00fcge\n"
            "Zeit (h:m:s): 0: 0: 0");
}

INSTANTIATE_TEST_SUITE_P(RunKeys, CompleteRun,
                         testing::Values("", "a b c d e f g", "enter left f1 + - right code:200"));

TEST(Animation, StoppedRunPutsTheLargestDiscOnASmallerOne) {
  ASSERT_EQ(runHanoi({"--keys", runKeys(3, "esc").c_str()}), 0);
  expectBase();
  expectEmptyPeg(148, 40, 230);
  expectDisc(300, 1, 40);
  expectDisc(300, 3, 60);
  expectEmptyPeg(300, 81, 230);
  expectDisc(446, 2, 40);
  expectEmptyPeg(446, 61, 230);
  EXPECT_EQ(pages().back(), "  1AB     2AC     3AB   \n     3 Z\u00fcge\nZeit (h:m:s): 0: 0: 0");
}

// The window stands in front of the terminal: the summary shows in it too, above the towers,
// until the key that goes on.
TEST(Animation, WindowIsOpenedForTheRunAndClosedAfterTheSummaryItShowsToo) {
  ASSERT_EQ(runHanoi({"--keys", runKeys(3, "wait:7 x").c_str()}), 0);
  EXPECT_EQ(platform::testing::textLog(),
            "open\n"
            "text\t200\t480\t     7 Z\u00fcge\n"
            "text\t200\t450\tZeit (h:m:s): 0: 0: 0\n"
            "text\t200\t400\tweiter mit einer Taste\n"
            "close\n");
  // Back in the menu after it.
  EXPECT_EQ(pages().size(), 54u);
}

struct PauseCase {
  const char* keys;  // from the menu at pause 50
  int moves;
  double seconds;  // the run's pacing time
};

void PrintTo(const PauseCase& c, std::ostream* os) {
  *os << '"' << c.keys << '"';
}

class Pauses : public testing::TestWithParam<PauseCase> {};

// Pause p waits p * p ms per move. Once Esc (or the close button) has stopped a run, the moves
// that remain are made without pauses; a later key takes the stop back, and the pauses with it.
TEST_P(Pauses, AreMadeUntilTheRunIsStopped) {
  ASSERT_EQ(runHanoi({"--keys", GetParam().keys}), 0);
  EXPECT_EQ(Hanoi::z, GetParam().moves);
  EXPECT_NEAR(static_cast<double>(platform::testing::virtualMicros()), GetParam().seconds * 1e6,
              0.01e6);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Pauses,
    testing::Values(PauseCase{"enter", 7, 17.5}, PauseCase{"enter esc", 3, 2.5},
                    PauseCase{"enter close", 3, 2.5},
                    PauseCase{"right right right right right enter esc", 8, 2.5},
                    PauseCase{"enter esc a", 7, 15}));

// The close button stops the run as Esc does (same moves, picture and summary); the window goes
// at once and the program carries on in the terminal: the summary's key leads back to the menu.
TEST(Animation, CloseButtonStopsTheRunLikeEscAndTheProgramGoesOn) {
  for (const char* before : {"", "wait:1 ", "wait:5 "}) {
    ASSERT_EQ(runHanoi({"--keys", runKeys(4, std::string(before) + "esc").c_str()}), 0);
    const std::string byEsc = pages().back();
    const int movesByEsc = Hanoi::z;
    const Rgb topOfB = dot(300, 50);
    ASSERT_EQ(runHanoi({"--keys", runKeys(4, std::string(before) + "close").c_str()}), 0);
    EXPECT_EQ(pages().back(), byEsc) << before;
    EXPECT_EQ(Hanoi::z, movesByEsc) << before;
    EXPECT_EQ(dot(300, 50), topOfB) << before;
    EXPECT_EQ(GetActiveWindow(), nullptr) << before;
  }
  // The close at the summary ends its wait like a key; back in the menu, Esc ends the program.
  ASSERT_EQ(runHanoi({"--keys", runKeys(3, "wait:7 close esc x").c_str()}), 0);
  EXPECT_TRUE(Hanoi::end);
  const std::string log = platform::testing::textLog();
  EXPECT_EQ(log.substr(log.size() - 6), "close\n") << log;
  EXPECT_NE(pages().back().find("Der Turm von Hanoi"), std::string::npos);
}

// Without a display the run is listed after one line that says why; the program goes on.
TEST(Animation, WithoutADisplayTheRunIsListed) {
  ASSERT_EQ(runHanoi({"--keys", "enter"}, Hanoi::ProgMain, false), 0);
  EXPECT_EQ(pages().back(),
            "Kein Grafikbildschirm: die Z\u00fcge werden aufgelistet.\n"
            "Scheibe   1 von A nach B\nScheibe   2 von A nach C\nScheibe   1 von B nach C\n"
            "Scheibe   3 von A nach B\nScheibe   1 von C nach A\nScheibe   2 von C nach B\n"
            "Scheibe   1 von A nach B\n\n     7 Z\u00fcge\nZeit (h:m:s): 0: 0: 0");
  EXPECT_EQ(platform::testing::textLog(), "");
  // Esc stops the listing as usual; the next key leads back to the menu, and Esc there ends it.
  ASSERT_EQ(runHanoi({"--keys", "enter esc wait:2 x esc"}, Hanoi::ProgMain, false), 0);
  EXPECT_TRUE(Hanoi::end);
  const std::vector<std::string> all = pages();
  ASSERT_GE(all.size(), 3u);
  EXPECT_NE(all[all.size() - 2].find("Scheibe   3 von A nach B\n\n     3 Z\u00fcge"),
            std::string::npos)
      << all[all.size() - 2];
}

}  // namespace
