// hilfen.h - small helpers of the snake tests: headless runs, pixel reads, text-log counts.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>

#include "platform/platform.h"
#include "platform/testing.h"

namespace snake_test {

struct Farbe {
  std::int16_t r, g, b;
  bool operator==(const Farbe&) const = default;
};

inline constexpr Farbe kWeiss{255, 255, 255}, kSchwarz{0, 0, 0}, kBlau{0, 0, 255}, kRot{255, 0, 0};

inline void PrintTo(const Farbe& f, std::ostream* os) {
  *os << "(" << f.r << ", " << f.g << ", " << f.b << ")";
}

inline Farbe Punkt(int x, int y) {
  Farbe f{};
  ColorPlane_GetDot(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), f.r, f.g, f.b);
  return f;
}

inline void Malen(int x, int y, Farbe f) {
  ColorPlane_SetForeColor(f.r, f.g, f.b);
  ColorPlane_Dot(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 1);
  ColorPlane_SetForeColor(0, 0, 0);
}

// Pixels of colour f in the rectangle x1..x2, y1..y2.
inline int Zaehlen(int x1, int y1, int x2, int y2, Farbe f) {
  int n = 0;
  for (int x = x1; x <= x2; ++x)
    for (int y = y1; y <= y2; ++y) n += Punkt(x, y) == f;
  return n;
}

// Occurrences of a text-log line (without its line break).
inline int Zeilen(const std::string& log, const std::string& zeile) {
  int n = 0;
  std::size_t pos = 0;
  while ((pos = log.find(zeile, pos)) != std::string::npos) {
    const bool anfang = pos == 0 || log[pos - 1] == '\n';
    const std::size_t ende = pos + zeile.size();
    if (anfang && (ende == log.size() || log[ende] == '\n')) ++n;
    pos = ende;
  }
  return n;
}

// The log line of a text written at (x, y).
inline std::string Text(int x, int y, const std::string& s) {
  return "text\t" + std::to_string(x) + "\t" + std::to_string(y) + "\t" + s;
}

}  // namespace snake_test
