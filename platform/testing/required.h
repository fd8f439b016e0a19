// required.h - what a test does when it cannot run its case (no X server, no window manager, no
// Windows build): where every test must run (REQUIRE_ALL_TESTS=1, as `make test` and CI set it)
// it fails with the reason; in any other build (a packager's, without those tools) it is skipped,
// saying why. Header only: the window tests link nothing of the platform.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

namespace platform::testing {

inline bool allTestsRequired() {
  const char* required = std::getenv("REQUIRE_ALL_TESTS");
  return required != nullptr && *required != '\0';
}

}  // namespace platform::testing

// In a test's body or SetUp: ends the test here, failed or skipped (see above).
#define CANNOT_RUN(reason)                         \
  do {                                             \
    if (::platform::testing::allTestsRequired()) { \
      FAIL() << "cannot run: " << reason;          \
    } else {                                       \
      GTEST_SKIP() << reason;                      \
    }                                              \
  } while (0)
