// hanoi_run.h - helpers of the hanoi tests: a headless run of the program, its console pages.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "hanoi/hanoi.h"
#include "platform/testing/testing.h"

namespace hanoi_test {

// A fresh headless run, with the module state as a new process has it, then `main`.
inline int runHanoi(std::initializer_list<const char*> options, void (*main)() = Hanoi::ProgMain) {
  Hanoi::end = false;
  Hanoi::z = 0;
  Hanoi::dummyChar = 0;
  if (!platform::testing::startHeadless(options)) return -1;
  return platform::testing::runMain(main);
}

inline std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string::size_type from = 0;
  for (;;) {
    std::string::size_type at = text.find(separator, from);
    parts.push_back(text.substr(from, at - from));
    if (at == std::string::npos) return parts;
    from = at + 1;
  }
}

// The console text between clear-screens; page 0 is what came before the first one.
inline std::vector<std::string> pages() {
  return split(platform::testing::consoleText(), '\f');
}

inline std::vector<std::string> lines(const std::string& page) {
  return split(page, '\n');
}

// n copies of a key-script item, blank-separated.
inline std::string repeat(const std::string& item, int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += item + " ";
  return s;
}

}  // namespace hanoi_test
