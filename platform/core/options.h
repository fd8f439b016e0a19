// options.h - the command line that the platform owns; the programs never look at it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/key_script.h"

namespace platform {

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool realtime = false;
  bool mute = false;
  double speed = 1.0;
  std::optional<int> clockSeconds;  // --clock, seconds since midnight
  std::vector<ScriptItem> script;   // the key script, from --keys or --keys-file, parsed
  bool haveKeys = false;
  std::string screenshot;
  std::string textLog;
};

// Parses argv[1..]. On a bad command line returns the German message (one line, without the
// program name) and leaves `out` partly filled.
std::optional<std::string> parseOptions(int argc, const char* const* argv, Options& out);

// "HH:MM:SS" to seconds since midnight.
std::optional<int> parseClock(const std::string& text);

// Whether a file could be written at path (its folder exists and is writable).
bool canWrite(const std::string& path);

}  // namespace platform
