// strahl_lauf.h - helpers of the strahlbild tests: a headless run of the program, the text rows
// it wrote (from the text log) and the colours of its picture.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/testing.h"
#include "strahlbild/strahlbild.h"

namespace strahl_test {

// A fresh headless run of `main` with this key script; the exit status.
inline int lauf(const std::string& tasten, void (*main)() = Strahlbild::ProgMain) {
  if (!platform::testing::startHeadless({"--keys", tasten.c_str()})) return -1;
  return platform::testing::runMain(main);
}

// Script that opens the experiment with these two typed answers.
inline std::string versuch(const std::string& kV, const std::string& V) {
  return "enter text:" + kV + " enter text:" + V + " enter";
}

struct Ereignis {
  std::string art;  // text, ln, clear, open, close, maximize, beep
  int x = 0;
  int y = 0;
  std::string text;  // UTF-8
};

inline std::vector<Ereignis> ereignisse() {
  std::vector<Ereignis> liste;
  const std::string log = platform::testing::textLog();
  std::string::size_type von = 0;
  while (von < log.size()) {
    std::string::size_type ende = log.find('\n', von);
    if (ende == std::string::npos) ende = log.size();
    const std::string zeile = log.substr(von, ende - von);
    von = ende + 1;
    Ereignis e;
    const auto t1 = zeile.find('\t');
    e.art = zeile.substr(0, t1);
    if (e.art == "text") {
      const auto t2 = zeile.find('\t', t1 + 1);
      const auto t3 = zeile.find('\t', t2 + 1);
      e.x = std::stoi(zeile.substr(t1 + 1, t2 - t1 - 1));
      e.y = std::stoi(zeile.substr(t2 + 1, t3 - t2 - 1));
      e.text = zeile.substr(t3 + 1);
    }
    liste.push_back(e);
  }
  return liste;
}

// Every text row written at height y, in order: a row starts with a text at x 0 and takes
// the texts that follow it on the same height.
inline std::vector<std::string> zeilen(int y) {
  std::vector<std::string> rows;
  bool offen = false;
  for (const Ereignis& e : ereignisse()) {
    if (e.art != "text" || e.y != y) {
      offen = false;
    } else if (e.x == 0) {
      rows.push_back(e.text);
      offen = true;
    } else if (offen) {
      rows.back() += e.text;
    }
  }
  return rows;
}

inline std::string letzteZeile(int y) {
  const auto rows = zeilen(y);
  return rows.empty() ? std::string("(keine Zeile)") : rows.back();
}

struct Farbe {
  int r, g, b;
  bool operator==(const Farbe&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Farbe& f) {
  return os << "(" << f.r << ", " << f.g << ", " << f.b << ")";
}
inline constexpr Farbe weiss{255, 255, 255};
inline constexpr Farbe schwarz{0, 0, 0};
inline constexpr Farbe blau{0, 0, 255};
inline constexpr Farbe rot{250, 0, 0};

inline Farbe farbe(int x, int y) {
  std::int16_t r = 0, g = 0, b = 0;
  ColorPlane_GetDot(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), r, g, b);
  return {r, g, b};
}

inline std::string wiederholt(const std::string& taste, int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += " " + taste;
  return s;
}

}  // namespace strahl_test
