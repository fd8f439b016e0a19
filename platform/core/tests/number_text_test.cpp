// number_text_test.cpp - numbers to text and back in fixed buffers, the console text of a
// headless run, and the time of day with --clock.
#include "platform/core/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/tests/support.h"

namespace {

using namespace core_test;

// A buffer of N characters followed by a guard that no operation may touch.
template <std::size_t N>
struct Guarded {
  char text[N];
  char guard[8];
  Guarded() {
    std::memset(text, '#', N);
    std::memset(guard, 'G', sizeof guard);
  }
  bool guardIntact() const { return std::string(guard, sizeof guard) == "GGGGGGGG"; }
};

struct StrFCase {
  double x;
  std::int16_t n, k;
  const char* text;
};

TEST(FloatStrF, RightAlignedInAFieldLikePrintf) {
  for (const StrFCase& c : {
           StrFCase{12.5, 10, 2, "     12.50"}, StrFCase{-3.14159, 7, 3, " -3.142"},
           StrFCase{7, 5, 0, "    7"}, StrFCase{0.996, 1, 2, "1.00"},
           StrFCase{1234.5, 3, 1, "1234.5"},  // wider than the field when needed
           StrFCase{2.9979e8, 1, 0, "299790000"},
           StrFCase{-0.25, 0, 1, "-0.2"},  // C rounds an exact half to even
           StrFCase{5, -4, -2, "5"},       // a negative width or digit count means none
       }) {
    Guarded<20> s;
    Float_StrF(c.x, c.n, c.k, s.text);
    EXPECT_STREQ(s.text, c.text) << c.x << " " << c.n << " " << c.k;
  }
}

TEST(FloatStrF, NeverWritesPastTheBuffer) {
  Guarded<8> s;
  Float_StrF(12.5, 10, 2, s.text);
  EXPECT_STREQ(s.text, "     12");
  EXPECT_TRUE(s.guardIntact());
  Guarded<10> big;
  Float_StrF(1e300, 30000, 30000, big.text);
  EXPECT_EQ(std::strlen(big.text), 9u);
  EXPECT_TRUE(big.guardIntact());
  Guarded<1> one;
  Float_StrF(1.0, 5, 1, one.text);
  EXPECT_STREQ(one.text, "");
  EXPECT_TRUE(one.guardIntact());
}

struct WideCase {
  double x;
  std::int16_t n, k;
};

// Every width and number of decimals the operation takes is written in full when the buffer
// holds it, and the text reads back to within half a unit of its last decimal.
TEST(FloatStrF, AnyWidthAndDecimalsAreWrittenInFullAndReadBack) {
  for (const WideCase& c : {
           WideCase{1e40, 0, 30},
           WideCase{-1.5, 100, 1},
           WideCase{0.1, 0, 40},
           WideCase{2.5, 65, 31},
           WideCase{-123.456, 3, 62},
           WideCase{5e-324, 0, 400},
           WideCase{1.7e308, 0, 2},
           WideCase{1.0 / 3, 300, 200},
       }) {
    Guarded<1000> s;
    Float_StrF(c.x, c.n, c.k, s.text);
    char expected[1000];
    std::snprintf(expected, sizeof expected, "%*.*f", c.n, c.k, c.x);
    EXPECT_STREQ(s.text, expected) << c.x << " " << c.n << " " << c.k;
    EXPECT_TRUE(s.guardIntact());
    const double back = Float_Val(s.text);
    EXPECT_LE(std::abs(back - c.x), 0.5 * std::pow(10.0, -c.k) + std::abs(c.x) * 1e-16)
        << s.text << " read back as " << back;
  }
}

// The same text as printf for numbers of every size, halves that round to even, signed zero,
// the smallest ones, infinities and NaN, in narrow and wide fields, cut to small buffers.
TEST(FloatStrF, WritesWhatPrintfWrites) {
  std::vector<double> numbers = {0.0,      -0.0,      0.5,    1.5,       2.5,   -2.5,
                                 0.125,    1e-5,      5e-324, -1e-310,   1e15,  1e16 + 2,
                                 1.7e308,  -4.2e25,   1234.5, 99999.95,  0.045, 1.0 / 3,
                                 INFINITY, -INFINITY, NAN,    12345678.9};
  std::uint64_t seed = 42;
  for (int i = 0; i < 300; ++i) {  // scores and voltages as floats, and any double
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    const double unit = static_cast<double>(seed >> 11) / 9007199254740992.0;
    numbers.push_back(static_cast<float>(unit * 10000.0) * (i % 2 == 0 ? 1 : -1));
    numbers.push_back(unit * std::pow(10.0, static_cast<int>(seed % 60) - 30));
  }
  for (double x : numbers) {
    for (int k : {0, 1, 2, 3, 5, 9, 17, 40}) {
      for (int n : {0, 5, 12, 70}) {
        for (std::size_t capacity : {std::size_t{6}, std::size_t{200}}) {
          char got[200], want[200];
          platform::formatFixed(x, n, k, got, capacity);
          std::snprintf(want, capacity, "%*.*f", n, k, x);
          ASSERT_STREQ(got, want) << x << " " << n << " " << k << " in " << capacity;
        }
      }
    }
  }
}

TEST(FloatVal, NumbersOfAnyLengthAreRead) {
  static char s[600];
  const std::string digits = std::string(70, '1') + "," + std::string(100, '0') + "5";
  std::snprintf(s, sizeof s, "  -%s  ", digits.c_str());
  EXPECT_DOUBLE_EQ(Float_Val(s), -1.1111111111111111e69);
  std::snprintf(s, sizeof s, "0.%s1", std::string(400, '0').c_str());
  EXPECT_EQ(Float_Val(s), 0.0) << "below the smallest double";
  std::snprintf(s, sizeof s, "%s", std::string(400, '9').c_str());
  EXPECT_TRUE(std::isinf(Float_Val(s))) << "beyond the largest double";
  std::snprintf(s, sizeof s, "%s x", std::string(100, '1').c_str());
  EXPECT_TRUE(std::isnan(Float_Val(s)));
}

TEST(StringsStr, DecimalTextOfWholeNumbersCutToTheBuffer) {
  Guarded<10> s;
  Strings_Str(2, s.text);
  EXPECT_STREQ(s.text, "2");
  Guarded<12> wide;
  Strings_Str(INT32_MIN, wide.text);
  EXPECT_STREQ(wide.text, "-2147483648");
  Guarded<4> narrow;
  Strings_Str(-123456, narrow.text);
  EXPECT_STREQ(narrow.text, "-12");
  EXPECT_TRUE(narrow.guardIntact());
}

struct ValCase {
  const char* text;
  double value;  // NaN: not a number
};

TEST(FloatVal, NumbersWithPointOrCommaAndNaNForAnythingElse) {
  const double nan = std::nan("");
  for (const ValCase& c :
       {ValCase{"2.5", 2.5},   ValCase{"2,5", 2.5},    ValCase{"  -3  ", -3}, ValCase{"+4.", 4},
        ValCase{".5", 0.5},    ValCase{"-,25", -0.25}, ValCase{"007", 7},     ValCase{"", nan},
        ValCase{"   ", nan},   ValCase{"abc", nan},    ValCase{"12a", nan},   ValCase{"1.2.3", nan},
        ValCase{"2,5,0", nan}, ValCase{"1e3", nan},    ValCase{"1 2", nan},   ValCase{"-", nan},
        ValCase{".", nan},     ValCase{"--1", nan},    ValCase{"0x10", nan},  ValCase{"inf", nan},
        ValCase{"nan", nan}}) {
    char s[20] = {};
    std::strncpy(s, c.text, sizeof s - 1);
    const double v = Float_Val(s);
    if (std::isnan(c.value))
      EXPECT_TRUE(std::isnan(v)) << '"' << c.text << "\" gave " << v;
    else
      EXPECT_DOUBLE_EQ(v, c.value) << '"' << c.text << '"';
  }
  // A full buffer without a 0 byte is read to its end and no further.
  const char full[3] = {'1', '2', '3'};
  EXPECT_DOUBLE_EQ(Float_Val(full), 123);
}

TEST(Console, HeadlessTextIsUtf8WithAFormFeedPerClear) {
  ASSERT_TRUE(platform::testing::startHeadless({}));
  Display_WriteStr(
      "Gr\xFC\xDF"
      "e \x80");
  Display_ClrScr();
  Display_WriteInt(42, 5);
  Display_WriteInt(-123456, 3);
  Display_WriteChar('\xE4');
  Display_WriteLn();
  EXPECT_EQ(platform::testing::consoleText(), "Grüße €\f   42-123456ä\n");
}

struct TimeCase {
  const char* clock;
  long long sqrtCalls;  // 1 us of pacing time each
  int hour, min, sec;
};

TEST(UtilsGetTime, ClockOptionPlusPacingTimeWrappingAtMidnight) {
  for (const TimeCase& c :
       {TimeCase{"10:07:00", 0, 10, 7, 0}, TimeCase{"23:59:58", 1'500'000, 23, 59, 59},
        TimeCase{"23:59:58", 2'000'000, 0, 0, 0}, TimeCase{"00:00:00", 61'000'000, 0, 1, 1}}) {
    ASSERT_TRUE(platform::testing::startHeadless({"--clock", c.clock}));
    for (long long i = 0; i < c.sqrtCalls; ++i) Float_Sqrt(2.0f);
    std::int16_t sec = -1, min = -1, hour = -1;
    Utils_GetTime(sec, min, hour);
    EXPECT_EQ(hour, c.hour) << c.clock << " + " << c.sqrtCalls << " us";
    EXPECT_EQ(min, c.min) << c.clock << " + " << c.sqrtCalls << " us";
    EXPECT_EQ(sec, c.sec) << c.clock << " + " << c.sqrtCalls << " us";
  }
}

TEST(UtilsGetTime, StaysATimeOfDayAfterCenturiesOfSlowPacing) {
  // The command line keeps --speed at 0.001 or more; the clock itself takes any speed. At 1e-9
  // each square root costs 1000 s of pacing time: 10 million of them are far beyond what 64-bit
  // nanoseconds hold.
  ASSERT_TRUE(platform::testing::startHeadless({"--clock", "12:00:00"}));
  platform::startClock(false, 1e-9);
  for (int i = 0; i < 10'000'000; ++i) Float_Sqrt(2.0f);
  std::int16_t sec = -1, min = -1, hour = -1;
  Utils_GetTime(sec, min, hour);
  EXPECT_TRUE(hour >= 0 && hour <= 23 && min >= 0 && min <= 59 && sec >= 0 && sec <= 59)
      << hour << ":" << min << ":" << sec;
}

// A pause that a stop (Esc) cuts short is worked through without sleeps: the time of day must
// not count the rest of it. hanoi's pause 100 is 10 s of square roots; the Esc comes after a
// few tenths of a second of real pacing.
TEST(UtilsGetTime, APausedRunShowsTheRealTimeAfterAStopCutItsPauseShort) {
  ASSERT_TRUE(platform::testing::startHeadless({"--realtime", "--clock", "00:00:00"}));
  for (int i = 0; i < 300'000; ++i) Float_Sqrt(2.0f);
  platform::runtime().input.keys.push(platform::key::kEsc);
  for (int i = 0; i < 10'000'000; ++i) Float_Sqrt(2.0f);
  std::int16_t sec = -1, min = -1, hour = -1;
  Utils_GetTime(sec, min, hour);
  EXPECT_EQ(hour * 60 + min, 0);
  EXPECT_LE(sec, 2) << "the whole pause was counted";
}

TEST(UtilsGetTime, WithoutClockOptionTheLocalTimeOfDay) {
  ASSERT_TRUE(platform::testing::startHeadless({}));
  std::int16_t sec = -1, min = -1, hour = -1;
  Utils_GetTime(sec, min, hour);
  std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  const int got = hour * 3600 + min * 60 + sec,
            want = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  EXPECT_TRUE(std::abs(got - want) <= 2 || std::abs(got - want) >= 86398) << got << " vs " << want;
}

}  // namespace
