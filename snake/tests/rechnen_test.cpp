// rechnen_test.cpp - the numeric procedures: Round, Bogen, points, counters, the delay's cost on
// the pacing clock, and module Zufall.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>

#include "platform/testing/testing.h"
#include "snake/snake.h"
#include "snake/zufall.h"

namespace {

// One Round input and the 16-bit result it must give.
struct RoundFall {
  float x;
  std::int16_t erwartet;
};

// Found by GoogleTest through argument-dependent lookup, so failures name the input instead of
// dumping raw bytes.
void PrintTo(const RoundFall& f, std::ostream* os) {
  *os << "x = " << f.x;
}

class RoundTest : public ::testing::TestWithParam<RoundFall> {};

// Halves go away from zero: 2.5 gives 3, -2.5 gives -3, -0.5 gives -1. In single precision
// 0.49999997f + 0.5f rounds up to 1.0f, so flooring that sum would give 1 instead of 0.
TEST_P(RoundTest, HalvesAwayFromZeroWithoutSinglePrecisionSum) {
  EXPECT_EQ(Snake::Round(GetParam().x), GetParam().erwartet) << "x = " << GetParam().x;
}

// 1e9 and -1e9 lie outside the 16-bit range, and NaN must give 0.
INSTANTIATE_TEST_SUITE_P(
    Tabelle, RoundTest,
    ::testing::Values(RoundFall{2.5f, 3}, RoundFall{-2.5f, -3}, RoundFall{302.5f, 303},
                      RoundFall{297.5f, 298}, RoundFall{0.0f, 0}, RoundFall{-0.4f, 0},
                      RoundFall{-0.5f, -1}, RoundFall{0.49999997f, 0}, RoundFall{777.0f, 777},
                      // Outside the 16-bit range the result is clamped, never undefined.
                      RoundFall{1e9f, 32767}, RoundFall{-1e9f, -32768},
                      RoundFall{std::numeric_limits<float>::quiet_NaN(), 0}));

// The three counters before one Weiterzaehlen, and laenge and zaehler after it.
struct ZaehlFall {
  std::int32_t laenge, zaehler, wahre_laenge;
  std::int32_t laengeDanach, zaehlerDanach;
};

void PrintTo(const ZaehlFall& f, std::ostream* os) {
  *os << "laenge " << f.laenge << ", zaehler " << f.zaehler << ", wahre_laenge " << f.wahre_laenge;
}

class WeiterzaehlenTest : public ::testing::TestWithParam<ZaehlFall> {};

// The counters are set directly, so each row stands alone. laenge grows by one. zaehler grows by
// one until it reaches wahre_laenge: 300 of 300 stays, 300 of 325 becomes 301. The last check
// requires the ring slot, laenge mod kSchlangeGroesse, to move on by exactly one, even in the row
// where laenge drops from 2^30 to 2^29 + 1.
TEST_P(WeiterzaehlenTest, CountsStepsAndHoldsAtLength) {
  const ZaehlFall& f = GetParam();
  Snake::laenge = f.laenge;
  Snake::zaehler = f.zaehler;
  Snake::wahre_laenge = f.wahre_laenge;
  Snake::Weiterzaehlen();
  EXPECT_EQ(Snake::laenge, f.laengeDanach) << "laenge " << f.laenge << " zaehler " << f.zaehler;
  EXPECT_EQ(Snake::zaehler, f.zaehlerDanach) << "laenge " << f.laenge << " zaehler " << f.zaehler;
  EXPECT_EQ(static_cast<std::uint32_t>(Snake::laenge) % Snake::kSchlangeGroesse,
            (static_cast<std::uint32_t>(f.laenge) + 1) % Snake::kSchlangeGroesse);
}

INSTANTIATE_TEST_SUITE_P(Tabelle, WeiterzaehlenTest,
                         ::testing::Values(ZaehlFall{1, 1, 300, 2, 2},
                                           ZaehlFall{299, 299, 300, 300, 300},
                                           ZaehlFall{400, 300, 300, 401, 300},
                                           ZaehlFall{400, 300, 325, 401, 301},
                                           // Far past any real game the step number steps back by
                                           // 2^29 instead of overflowing.
                                           ZaehlFall{(1 << 30) - 1, 300, 300, 1 << 30, 300},
                                           ZaehlFall{1 << 30, 300, 300, (1 << 29) + 1, 300}));

// startHeadless gives a virtual clock, so the delay's cost can be read exactly: code 12 costs
// 10000, 5 costs 5000, and 2 costs 2000 microseconds.
TEST(GeschwindigkeitsBremse, CostsOneMicrosecondPerSquareRoot) {
  ASSERT_TRUE(platform::testing::startHeadless({}));
  for (auto [code, mikros] : {std::pair{12, 10000LL}, {5, 5000LL}, {2, 2000LL}}) {
    const long long vorher = platform::testing::virtualMicros();
    Snake::GeschwindigkeitsBremse(static_cast<std::int8_t>(code));
    EXPECT_EQ(platform::testing::virtualMicros() - vorher, mikros) << "code " << code;
  }
}

// Init sets the state to 314159, and each draw advances it one step. First draw: 985103019 / 2^31
// is about 0.4587, times 730 is 334.9, which floors to 334.
TEST(Zufall, SequenceAfterInit) {
  Zufall::Init();
  const std::int32_t zustaende[] = {985103019, 1675005610, 456158747, 143441039, 1336890539};
  const std::int32_t werte[] = {334, 569, 155, 48, 454};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Zufall::RandomInt(730), werte[i]) << "call " << i;
    EXPECT_EQ(Zufall::z, zustaende[i]) << "call " << i;
  }
  // These two draws plus 30 give (364, 392), the first food anchor the game tests rely on.
  Zufall::Init();
  EXPECT_EQ(Zufall::RandomInt(730) + 30, 364);
  EXPECT_EQ(Zufall::RandomInt(465) + 30, 392);
  Zufall::Init();
  // 985103019 / 2147483520 is about 0.45872437.
  EXPECT_EQ(Zufall::RandomReal(), 0.45872437f);
  EXPECT_EQ(Zufall::z, 985103019);
}

struct RandomIntFall {
  std::int32_t zustandVorher;  // the step from it gives the state below
  std::int32_t zahl, erwartet;
};

void PrintTo(const RandomIntFall& f, std::ostream* os) {
  *os << "state before " << f.zustandVorher << ", zahl " << f.zahl;
}

class RandomIntTest : public ::testing::TestWithParam<RandomIntFall> {};

// The scale is (2^24 - 1) / 2^55, not 1 / (2^31 - 1), and the product is floored exactly.
TEST_P(RandomIntTest, ExactFloorOfScaledState) {
  // The state is set directly, so each row tests a single step and its scaling apart from Init.
  const RandomIntFall& f = GetParam();
  Zufall::z = f.zustandVorher;
  EXPECT_EQ(Zufall::RandomInt(f.zahl), f.erwartet)
      << "state before " << f.zustandVorher << " zahl " << f.zahl;
}

INSTANTIATE_TEST_SUITE_P(
    Tabelle, RandomIntTest,
    ::testing::Values(
        // 127773 steps to 2147480811 through the negative branch of Schrage's step.
        RandomIntFall{127773, 1, 0}, RandomIntFall{127773, 1000000, 999998},
        // 1 steps to 16807: tiny fractions.
        RandomIntFall{1, 127773, 0}, RandomIntFall{1, 2147483647, 16806},
        // 739806647 steps to the largest state, 2147483646: the result stays below zahl, and
        // with a scale of 1 / (2^31 - 1) it would be 2147483646, not 2147483517.
        RandomIntFall{739806647, 2147483647, 2147483517}, RandomIntFall{739806647, 730, 729},
        RandomIntFall{739806647, 1, 0}));

// 2147483646 / 2147483520 exceeds 1 by about 5.9e-8. That is less than half the float spacing
// above 1, so the cast gives exactly 1.0f. From state 1 the step gives 16807, a small positive
// result.
TEST(Zufall, RandomRealStaysInRange) {
  Zufall::z = 739806647;  // steps to the largest state
  EXPECT_EQ(Zufall::RandomReal(), 1.0f);
  EXPECT_EQ(Zufall::z, 2147483646);
  Zufall::z = 1;
  EXPECT_GT(Zufall::RandomReal(), 0.0f);
}

// A clock time, and how many draws Randomize must discard at that time.
struct RandomizeFall {
  const char* uhrzeit;
  int verworfen;
};

void PrintTo(const RandomizeFall& f, std::ostream* os) {
  *os << "clock " << f.uhrzeit;
}

class RandomizeTest : public ::testing::TestWithParam<RandomizeFall> {};

// The seed is checked by replaying verworfen draws from Init. 10:07:30 gives 30 * (7 + 30) = 1110,
// and 10:59:59 gives 59 * 118 = 6962.
TEST_P(RandomizeTest, DiscardsSecondTimesMinutePlusSecondValues) {
  ASSERT_TRUE(platform::testing::startHeadless({"--clock", GetParam().uhrzeit}));
  Zufall::Modulstart();
  const std::int32_t gesaet = Zufall::z;
  Zufall::Init();
  for (int i = 0; i < GetParam().verworfen; ++i) Zufall::RandomReal();
  EXPECT_EQ(gesaet, Zufall::z) << "clock " << GetParam().uhrzeit;
}

// At second 0 nothing is discarded. 23:00:01 gives 1 * (0 + 1) = 1.
INSTANTIATE_TEST_SUITE_P(Tabelle, RandomizeTest,
                         ::testing::Values(RandomizeFall{"10:07:00", 0},
                                           RandomizeFall{"10:07:30", 1110},
                                           RandomizeFall{"10:59:59", 6962},
                                           RandomizeFall{"23:00:01", 1}));

}  // namespace
