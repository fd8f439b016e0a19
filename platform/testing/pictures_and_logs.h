// pictures_and_logs.h - what the tests of the platform and of the programs read back from a
// headless run: pixels as printable colours, and the events of the text log.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform::testing {

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

inline constexpr Rgb kWhiteRgb{255, 255, 255}, kBlackRgb{0, 0, 0};

// The pixel at (x, y) as ColorPlane_GetDot reads it.
inline Rgb dotAt(int x, int y) {
  std::int16_t r = -1, g = -1, b = -1;
  ColorPlane_GetDot(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), r, g, b);
  return {r, g, b};
}

// Pixels of colour c in the rectangle x1..x2, y1..y2.
inline int countDots(int x1, int y1, int x2, int y2, Rgb c) {
  int n = 0;
  for (int x = x1; x <= x2; ++x)
    for (int y = y1; y <= y2; ++y) n += dotAt(x, y) == c;
  return n;
}

// One line of the text log.
struct LogEvent {
  std::string kind;  // text, ln, clear, open, close, maximize, beep
  int x = 0;         // text only: the position before writing
  int y = 0;
  std::string text;  // text only, UTF-8
};

std::vector<LogEvent> logEvents(const std::string& log);

// How often `line` (without its line break) stands as a whole line in the log.
int countLogLines(const std::string& log, const std::string& line);

// The log line of a text written at (x, y).
inline std::string textLine(int x, int y, const std::string& text) {
  return "text\t" + std::to_string(x) + "\t" + std::to_string(y) + "\t" + text;
}

}  // namespace platform::testing
