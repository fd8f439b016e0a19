// summary_test.cpp - the run summary: move count texts and the elapsed time, with its borrows
// and a run across midnight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hanoi_run.h"

namespace {

using hanoi_test::lines;
using hanoi_test::pages;
using hanoi_test::runHanoi;

// A time of day in whole hours, minutes and seconds.
struct Clock {
  int hour, min, sec;
};

// `elapsed` is what `Laufzeit` must leave behind for the run from `start` to `end`.
struct ElapsedCase {
  Clock start, end, elapsed;
};

void PrintTo(const ElapsedCase& c, std::ostream* os) {
  *os << c.start.hour << ":" << c.start.min << ":" << c.start.sec << " to " << c.end.hour << ":"
      << c.end.min << ":" << c.end.sec;
}

class ElapsedTime : public testing::TestWithParam<ElapsedCase> {};

// `Laufzeit` reads the start from hour2/min2/sec2 and the end from hour/min/sec, then overwrites
// hour/min/sec with the difference. For example, 10:05:50 to 10:06:10 borrows a minute (10 − 50 +
// 60 = 20 s), and 23:59:55 to 0:00:12 borrows a day, giving 17 s.
TEST_P(ElapsedTime, IsEndMinusStartWithBorrows) {
  const ElapsedCase& c = GetParam();
  Hanoi::hour2 = static_cast<std::int16_t>(c.start.hour);
  Hanoi::min2 = static_cast<std::int16_t>(c.start.min);
  Hanoi::sec2 = static_cast<std::int16_t>(c.start.sec);
  Hanoi::hour = static_cast<std::int16_t>(c.end.hour);
  Hanoi::min = static_cast<std::int16_t>(c.end.min);
  Hanoi::sec = static_cast<std::int16_t>(c.end.sec);
  Hanoi::Laufzeit();
  EXPECT_EQ(Hanoi::hour, c.elapsed.hour);
  EXPECT_EQ(Hanoi::min, c.elapsed.min);
  EXPECT_EQ(Hanoi::sec, c.elapsed.sec);
}

INSTANTIATE_TEST_SUITE_P(Table, ElapsedTime,
                         testing::Values(ElapsedCase{{10, 5, 50}, {10, 6, 10}, {0, 0, 20}},
                                         ElapsedCase{{10, 59, 50}, {11, 0, 5}, {0, 0, 15}},
                                         ElapsedCase{{9, 30, 0}, {11, 10, 0}, {1, 40, 0}},
                                         ElapsedCase{{8, 0, 0}, {8, 0, 0}, {0, 0, 0}},
                                         ElapsedCase{{23, 59, 55}, {0, 0, 12}, {0, 0, 17}},
                                         ElapsedCase{{22, 15, 0}, {1, 5, 30}, {2, 50, 30}}));

struct SummaryCase {
  const char* keys;
  const char* clock;
  const char* countLine;
  const char* timeLine;
};

void PrintTo(const SummaryCase& c, std::ostream* os) {
  *os << "keys \"" << c.keys << "\" from " << c.clock;
}

class Summary : public testing::TestWithParam<SummaryCase> {};

TEST_P(Summary, ShowsTheMovesAndTheTimeTaken) {
  const SummaryCase& c = GetParam();
  // `--clock` sets the time of day at which the run starts. A listed run takes no virtual time, so
  // its summary reads 0 seconds.
  ASSERT_EQ(runHanoi({"--keys", c.keys, "--clock", c.clock}), 0);
  // The summary page ends with the count line and then the time line, with no newline after it.
  std::vector<std::string> run = lines(pages().back());
  ASSERT_GE(run.size(), 2u);
  EXPECT_EQ(run[run.size() - 2], c.countLine);
  EXPECT_EQ(run.back(), c.timeLine);
}

// An animated move at the default pause 50 takes 2.5 s: 3 discs take 17.5 s.
INSTANTIATE_TEST_SUITE_P(
    Table, Summary,
    testing::Values(
        SummaryCase{"f1 left left enter", "12:00:00", "     1 Zug", "Zeit (h:m:s): 0: 0: 0"},
        SummaryCase{"f1 enter", "12:00:00", "     7 Z\u00fcge", "Zeit (h:m:s): 0: 0: 0"},
        SummaryCase{"left left enter", "10:00:00", "     1 Zug", "Zeit (h:m:s): 0: 0: 2"},
        SummaryCase{"enter", "10:59:50", "     7 Z\u00fcge", "Zeit (h:m:s): 0: 0:17"},
        SummaryCase{"enter", "23:59:55", "     7 Z\u00fcge", "Zeit (h:m:s): 0: 0:17"}));

}  // namespace
