// options_test.cpp - the values the command line takes at the edges of their ranges.
#include "platform/core/options.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/messages.h"

namespace {

TEST(Options, SpeedTakesFrom0001To1000000BothIncludedAndRefusesTheRestNamingTheRange) {
  struct Case {
    const char* value;
    double speed;  // 0: refused
  };
  for (const Case& c : {
           Case{"0.001", 0.001},
           Case{"0,001", 0.001},
           Case{"1000000", 1e6},
           Case{"1e6", 1e6},
           Case{"2,5", 2.5},
           Case{"0.000999", 0},
           Case{"1000000.5", 0},
           Case{"1000000001", 0},
           Case{"1e12", 0},
           Case{"1e-320", 0},
           Case{"0", 0},
           Case{"-1", 0},
           Case{"nan", 0},
           Case{"inf", 0},
           Case{"1,5,0", 0},
           Case{"", 0},
       }) {
    const char* argv[] = {"programm", "--speed", c.value};
    platform::Options options;
    const auto error = platform::parseOptions(3, argv, {}, options);
    if (c.speed > 0) {
      EXPECT_FALSE(error) << c.value << ": " << error.value_or("");
      EXPECT_EQ(options.speed, c.speed) << c.value;
    } else {
      EXPECT_EQ(error.value_or("(taken)"),
                "--speed erwartet eine Zahl von 0,001 bis 1000000, "
                "nicht \u201E" +
                    std::string(c.value) + "\u201C.")
          << c.value;
    }
  }
}

// A value in a message: as typed, in German quotes; only what would break the line or the
// terminal is written as an escape.
TEST(Messages, ShowInputAsTypedWithControlCharactersEscaped) {
  struct Case {
    const char* input;
    const char* shown;
  };
  for (const Case& c : {
           Case{"C:\\fehlt\\x.txt", "C:\\fehlt\\x.txt"},
           Case{"ordner\\datei", "ordner\\datei"},
           Case{"a\nb\tc", "a\\nb\\tc"},
           Case{"\x1B[2J", "\\e[2J"},
           Case{"\x85", "\\x85"},
           Case{"\xC2\x85", "\\u0085"},
           Case{"Gr\xC3\xBC\xC3\x9F", "Gr\xC3\xBC\xC3\x9F"},
       }) {
    EXPECT_EQ(platform::shown(c.input), std::string("\u201E") + c.shown + "\u201C") << c.input;
  }
}

}  // namespace
