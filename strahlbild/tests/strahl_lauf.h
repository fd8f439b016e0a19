// strahl_lauf.h - helpers of the strahlbild tests: a headless run of the program, the text rows
// it wrote (from the text log) and the colours of its picture.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/testing/pictures_and_logs.h"
#include "platform/testing/testing.h"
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

using Ereignis = platform::testing::LogEvent;

inline std::vector<Ereignis> ereignisse() {
  return platform::testing::logEvents(platform::testing::textLog());
}

// Every text row written at height y, in order: a row starts with a text at x 0 and takes
// the texts that follow it on the same height.
inline std::vector<std::string> zeilen(int y) {
  std::vector<std::string> rows;
  bool offen = false;
  for (const Ereignis& e : ereignisse()) {
    if (e.kind != "text" || e.y != y) {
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

using Farbe = platform::testing::Rgb;
inline constexpr Farbe weiss{255, 255, 255};
inline constexpr Farbe schwarz{0, 0, 0};
inline constexpr Farbe blau{0, 0, 255};
inline constexpr Farbe rot{250, 0, 0};

inline Farbe farbe(int x, int y) {
  return platform::testing::dotAt(x, y);
}

inline std::string wiederholt(const std::string& taste, int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += " " + taste;
  return s;
}

}  // namespace strahl_test
