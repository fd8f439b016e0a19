// bild_test.cpp - the procedures that draw and read the picture: head step, band piece, trail
// and tail erase, collision probe, frame, food and score line. Each test starts a fresh headless
// picture.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <string>

#include "snake/snake.h"
#include "snake/tests/hilfen.h"

namespace {

using namespace snake_test;

class Bild : public ::testing::Test {
 protected:
  // An assertion in SetUp stops the test when the headless picture cannot start, before anything
  // is drawn.
  void SetUp() override { ASSERT_TRUE(platform::testing::startHeadless({})); }
};

struct StreckenFall {
  float winkel, x, y;
};

// Names a failing case by its heading only.
void PrintTo(const StreckenFall& f, std::ostream* os) {
  *os << "heading " << f.winkel;
}

class StreckenVorgabeTest : public ::testing::TestWithParam<StreckenFall> {};

TEST_P(StreckenVorgabeTest, OnePixelAheadOnTheHeading) {
  // StreckenVorgabe reads its heading from Snake.winkel, not from a parameter, so the test sets
  // the global.
  Snake::Snake.winkel = GetParam().winkel;
  float x = 0, y = 0;
  Snake::StreckenVorgabe(300.0f, 325.0f, x, y);
  // Exact equality holds: the error of cos and sin at multiples of 90 degrees is far below the
  // float spacing near 300, so for example 300 plus a few hundred-millionths rounds to 300.0f.
  EXPECT_EQ(x, GetParam().x) << "heading " << GetParam().winkel;
  EXPECT_EQ(y, GetParam().y) << "heading " << GetParam().winkel;
}

INSTANTIATE_TEST_SUITE_P(FuenfRichtungen, StreckenVorgabeTest,
                         ::testing::Values(StreckenFall{0, 301, 325}, StreckenFall{90, 300, 326},
                                           StreckenFall{180, 299, 325}, StreckenFall{270, 300, 324},
                                           StreckenFall{360, 301, 325}));

struct ZeichnenFall {
  float nachX, nachY, winkel;
  int x1, y1, x2, y2;  // the blue rectangle; x1 > x2 when nothing is drawn
};

void PrintTo(const ZeichnenFall& f, std::ostream* os) {
  *os << "(300, 325) to (" << f.nachX << ", " << f.nachY << ") heading " << f.winkel;
}

class ZeichnenTest : public Bild, public ::testing::WithParamInterface<ZeichnenFall> {};

TEST_P(ZeichnenTest, PaintsExactlyTheBandPieceAndLeavesBlack) {
  const ZeichnenFall& f = GetParam();
  Snake::Zeichnen(300.0f, 325.0f, f.nachX, f.nachY, f.winkel);
  // A 21 x 21 window around (300, 325); every pixel outside the expected rectangle must still be
  // white.
  for (int x = 290; x <= 310; ++x) {
    for (int y = 315; y <= 335; ++y) {
      const bool drin = f.x1 <= x && x <= f.x2 && f.y1 <= y && y <= f.y2;
      ASSERT_EQ(Punkt(x, y), drin ? kBlau : kWeiss)
          << "heading " << f.winkel << " pixel (" << x << ", " << y << ")";
    }
  }
  // Mode 1 draws in the current colour, so a black dot shows that Zeichnen restored black.
  ColorPlane_Dot(0, 0, 1);
  EXPECT_EQ(Punkt(0, 0), kSchwarz) << "drawing colour after Zeichnen";
}

// Heading 0 draws lines at y 323..327 from x 300 to 301. Heading 45 matches neither branch and
// draws nothing, marked by x1 > x2.
INSTANTIATE_TEST_SUITE_P(Tabelle, ZeichnenTest,
                         ::testing::Values(ZeichnenFall{301, 325, 0, 300, 323, 301, 327},
                                           ZeichnenFall{301, 325, 360, 300, 323, 301, 327},
                                           ZeichnenFall{299, 325, 180, 299, 323, 300, 327},
                                           ZeichnenFall{300, 326, 90, 298, 325, 302, 326},
                                           ZeichnenFall{300, 324, 270, 298, 324, 302, 325},
                                           ZeichnenFall{301, 326, 45, 1, 1, 0, 0}));

struct SchwanzFall {
  const char* name;
  std::int32_t laenge, zaehler, wahre_laenge;
  std::int32_t schritt;  // the step recorded at (100, 200) beforehand
  bool loescht;          // the outline (97, 203) .. (104, 198) is painted white
  bool ursprung;         // the outline (-3, 3) .. (3, -3) is painted white
};

void PrintTo(const SchwanzFall& f, std::ostream* os) {
  *os << f.name;
}

class SchwanzendeTest : public Bild, public ::testing::WithParamInterface<SchwanzFall> {};

TEST_P(SchwanzendeTest, ErasesTheEntryZaehlerStepsBack) {
  const SchwanzFall& f = GetParam();
  ColorPlane_SetForeColor(0, 0, 255);
  ColorPlane_Bar(0, 0, 120, 220, 1);
  ColorPlane_SetForeColor(0, 0, 0);
  // The box covering (0, 0)..(120, 220) is painted blue first, so every white pixel after
  // Schwanzende comes from the erase. The erase box for (100, 200) is Round(100) - 3 = 97, 200 + 3
  // = 203 to 101 + 3 = 104, 201 - 3 = 198.
  Snake::Speichern(f.schritt, 100.0f, 200.0f);
  Snake::Schwanzende(f.laenge, f.zaehler, f.wahre_laenge);
  SCOPED_TRACE(f.name);
  // Outline of the erase box, and the pixels just inside and outside it.
  const Farbe rand = f.loescht ? kWeiss : kBlau;
  for (int x = 97; x <= 104; ++x) {
    EXPECT_EQ(Punkt(x, 203), rand) << x;
    EXPECT_EQ(Punkt(x, 198), rand) << x;
  }
  for (int y = 198; y <= 203; ++y) {
    EXPECT_EQ(Punkt(97, y), rand) << y;
    EXPECT_EQ(Punkt(104, y), rand) << y;
  }
  EXPECT_EQ(Punkt(98, 200), kBlau);
  EXPECT_EQ(Punkt(96, 200), kBlau);
  EXPECT_EQ(Punkt(105, 200), kBlau);
  // An all-zero entry gives the box (-3, 3)..(3, -3). Only its outline turns white, so (3, 0) and
  // (0, 3) change while (1, 1) inside stays blue.
  EXPECT_EQ(Punkt(3, 0), f.ursprung ? kWeiss : kBlau);
  EXPECT_EQ(Punkt(0, 3), f.ursprung ? kWeiss : kBlau);
  EXPECT_EQ(Punkt(1, 1), kBlau);
}

constexpr std::int32_t N = Snake::kSchlangeGroesse;

INSTANTIATE_TEST_SUITE_P(
    Tabelle, SchwanzendeTest,
    ::testing::Values(SchwanzFall{"full length", 700, 300, 300, 400, true, false},
                      SchwanzFall{"still growing", 700, 299, 300, 401, false, false},
                      SchwanzFall{"first tick", 2, 2, 300, 2, false, false},
                      // Steps 0 and 1 are never recorded: they erase at the origin, even when the
                      // ring slot holds a point of an earlier long game.
                      SchwanzFall{"step 0 of a new game", 300, 300, 300, N, false, true},
                      SchwanzFall{"step 1 of a new game", 301, 300, 300, N + 1, false, true},
                      // Past the ring's size the trail wraps: step N + 10 is slot 10.
                      SchwanzFall{"after wrapping", N + 310, 300, 300, N + 10, true, false},
                      SchwanzFall{"entry across the wrap", N + 100, 300, 300, N - 200, true,
                                  false}),
    [](const auto& info) {
      std::string s = info.param.name;
      // Test parameter names may hold only letters, digits and underscores, so "full length"
      // becomes "full_length".
      for (char& c : s) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return s;
    });

struct TotFall {
  float winkel;
  int x, y;  // pixel painted
  Farbe farbe;
  bool tot;
};

void PrintTo(const TotFall& f, std::ostream* os) {
  *os << "heading " << f.winkel << ", pixel (" << f.x << ", " << f.y << ") ";
  *os << f.farbe;
}

class TotTest : public Bild, public ::testing::WithParamInterface<TotFall> {};

TEST_P(TotTest, OnlyBlackOrBlueAtTheProbeKillsWithSevenBells) {
  const TotFall& f = GetParam();
  Malen(f.x, f.y, f.farbe);
  // The probe sits 2.5 pixels ahead of the head and is rounded half away from zero. Heading 0
  // gives 302.5, which becomes 303; heading 180 gives 297.5, which becomes 298; heading 90 gives
  // 328; heading 270 gives 323. Only exact (0, 0, 0) or (0, 0, 255) kill, so (0, 0, 254) and (1,
  // 0, 0) do not.
  const bool ergebnis = Snake::Tot(300.0f, 325.0f, f.winkel);
  EXPECT_EQ(ergebnis, f.tot) << "heading " << f.winkel << " pixel (" << f.x << ", " << f.y << ") "
                             << ::testing::PrintToString(f.farbe);
  // Seven bell lines in the log on death, none otherwise.
  EXPECT_EQ(Zeilen(platform::testing::textLog(), "beep"), f.tot ? 7 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Tabelle, TotTest,
    ::testing::Values(TotFall{0, 303, 325, kWeiss, false}, TotFall{0, 303, 325, kBlau, true},
                      TotFall{0, 303, 325, kSchwarz, true}, TotFall{0, 303, 325, kRot, false},
                      TotFall{0, 303, 325, {0, 0, 254}, false},
                      TotFall{0, 303, 325, {1, 0, 0}, false}, TotFall{0, 303, 326, kBlau, false},
                      TotFall{0, 302, 325, kBlau, false}, TotFall{360, 303, 325, kBlau, true},
                      TotFall{90, 300, 328, kBlau, true}, TotFall{90, 300, 327, kBlau, false},
                      TotFall{180, 298, 325, kBlau, true}, TotFall{180, 297, 325, kBlau, false},
                      TotFall{270, 300, 323, kSchwarz, true},
                      TotFall{270, 300, 322, kSchwarz, false}));

TEST_F(Bild, SpielfeldIsFourPixelsThickAndRepairsItself) {
  Snake::Spielfeld();
  // The full frame is 767 x 487 pixels, since 783 - 17 + 1 = 767. The interior from 21 is 759 x
  // 479, so the difference is the four-pixel ring.
  EXPECT_EQ(Zaehlen(17, 17, 783, 503, kSchwarz), 767 * 487 - 759 * 479);
  EXPECT_EQ(Zaehlen(21, 21, 779, 499, kSchwarz), 0);
  EXPECT_EQ(Punkt(16, 17), kWeiss);
  EXPECT_EQ(Punkt(784, 503), kWeiss);
  EXPECT_EQ(Punkt(17, 504), kWeiss);
  // A mode-2 box over the top-left corner clears part of the frame; the second Spielfeld call must
  // restore it.
  ColorPlane_Box(15, 15, 30, 30, 2);
  Snake::Spielfeld();
  EXPECT_EQ(Punkt(17, 30), kSchwarz);
  EXPECT_EQ(Punkt(30, 17), kSchwarz);
}

TEST_F(Bild, FutterFillsTheTenPixelSquare) {
  ColorPlane_SetForeColor(255, 0, 0);
  Snake::Futter(364, 392);
  // Both the 10 x 10 square and the 14 x 14 window around it hold exactly 100 red pixels, so
  // nothing is drawn outside the square.
  EXPECT_EQ(Zaehlen(362, 390, 371, 399, kRot), 100);
  EXPECT_EQ(Zaehlen(360, 388, 373, 401, kRot), 100);
}

TEST_F(Bild, PrintPunkteWritesTheScoreLine) {
  Snake::print_punkte(30.0f);
  // 14.999999 prints as "   15". The number follows the seven-character label and is logged at x
  // 70.
  Snake::print_punkte(10.0f * 1.4999999f);
  const std::string log = platform::testing::textLog();
  EXPECT_EQ(Zeilen(log, Text(0, 550, "Score: ")), 2) << log;
  EXPECT_EQ(Zeilen(log, Text(70, 550, "   30")), 1) << log;
  EXPECT_EQ(Zeilen(log, Text(70, 550, "   15")), 1) << log;
}

}  // namespace
