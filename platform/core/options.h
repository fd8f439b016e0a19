// options.h - the command line that the platform owns; the programs never look at it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/key_script.h"

namespace platform {

struct Options {
  bool help = false;
  bool version = false;
  // The switch that picked the run's backends (one of the backend table's), empty for the
  // default ones. --headless is also the headless mode: keys from the script, virtual time.
  std::string backends;
  bool headless() const { return backends == "--headless"; }
  bool realtime = false;
  bool mute = false;
  double speed = 1.0;               // kMinSpeed to kMaxSpeed
  std::optional<int> clockSeconds;  // --clock, seconds since midnight
  std::vector<ScriptItem> script;   // the key script, from --keys or --keys-file, parsed
  bool haveKeys = false;
  std::string screenshot;
  std::string textLog;
};

// --speed: how many times faster than real time the program paces, both limits included.
inline constexpr double kMinSpeed = 0.001;
inline constexpr double kMaxSpeed = 1'000'000;

// Parses argv[1..]; `backendSwitches` are the switches that pick backends (the backend
// table's). On a bad command line returns the German message (one line, without the program
// name) and leaves `out` partly filled.
std::optional<std::string> parseOptions(int argc, const char* const* argv,
                                        std::span<const std::string_view> backendSwitches,
                                        Options& out);

// "HH:MM:SS" to seconds since midnight.
std::optional<int> parseClock(const std::string& text);

// A key file: a regular, readable file of at most kKeyFileLimit bytes. Its text into `text`;
// on failure the German message (one line).
inline constexpr std::size_t kKeyFileLimit = 1 << 20;
std::optional<std::string> readKeyFile(const std::string& path, std::string& text);

}  // namespace platform
