// hilfen.h - the snake tests' names for the shared test helpers (pixel reads, text-log counts).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/platform.h"
#include "platform/testing/pictures_and_logs.h"
#include "platform/testing/testing.h"

namespace snake_test {

using Farbe = platform::testing::Rgb;

// The four colours the tests compare pixels against, as red, green and blue triples.
inline constexpr Farbe kWeiss{255, 255, 255}, kSchwarz{0, 0, 0}, kBlau{0, 0, 255}, kRot{255, 0, 0};

inline Farbe Punkt(int x, int y) {
  return platform::testing::dotAt(x, y);
}

// Draws one dot in colour f, then sets the foreground back to black so that later drawing does not
// pick up f; coordinates are narrowed to 16 bits.
inline void Malen(int x, int y, Farbe f) {
  ColorPlane_SetForeColor(f.r, f.g, f.b);
  ColorPlane_Dot(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 1);
  ColorPlane_SetForeColor(0, 0, 0);
}

// Counts the dots of colour f in the rectangle, corners included: (21, 220)..(640, 399) holds 620
// * 180 dots.
inline int Zaehlen(int x1, int y1, int x2, int y2, Farbe f) {
  return platform::testing::countDots(x1, y1, x2, y2, f);
}

// Counts the log lines equal to zeile, which is often built with Text.
inline int Zeilen(const std::string& log, const std::string& zeile) {
  return platform::testing::countLogLines(log, zeile);
}

inline std::string Text(int x, int y, const std::string& s) {
  return platform::testing::textLine(x, y, s);
}

}  // namespace snake_test
