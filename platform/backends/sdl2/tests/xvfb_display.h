// xvfb_display.h - the name of the private X server that the xvfb fixture started (written to
// XVFB_DISPLAY_FILE); empty when none could be started.
#pragma once

#include <fstream>
#include <string>

namespace platform::testing {

inline std::string fixtureDisplay() {
  std::ifstream in(XVFB_DISPLAY_FILE);
  std::string name;
  in >> name;
  return name;
}

}  // namespace platform::testing
