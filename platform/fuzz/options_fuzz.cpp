// options_fuzz.cpp - the command line parser on any arguments (the input split at 0 bytes).
// A refused command line gives one readable German line; a switch given a value ("--mute=no")
// is always refused; an accepted one has sound values.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backends/backend_table.h"
#include "platform/core/options.h"
#include "platform/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  std::vector<std::string> args{"programm"};
  std::string current;
  for (char c : in.rest()) {
    if (c == 0) {
      args.push_back(current);
      current.clear();
      if (args.size() > 32) break;
    } else {
      current += c;
    }
  }
  if (args.size() <= 32) args.push_back(current);
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  // A switch with a value in the place of an option (not the value of the option before it).
  bool switchWithValue = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    for (const char* name : {"--help=", "--version=", "--headless=", "--realtime=", "--mute="})
      switchWithValue |= a.rfind(name, 0) == 0;
    for (const char* name :
         {"--keys", "--keys-file", "--screenshot", "--text-log", "--clock", "--speed"})
      if (a == name) ++i;
  }
  platform::Options options;
  const auto error = platform::parseOptions(static_cast<int>(argv.size()), argv.data(),
                                            platform::backendSwitches(), options);
  if (error) {
    fuzz::checkMessage(*error);
    return 0;
  }
  fuzz::check(!switchWithValue, "a switch took a value");
  fuzz::check(options.speed >= platform::kMinSpeed && options.speed <= platform::kMaxSpeed,
              "bad speed");
  if (options.clockSeconds)
    fuzz::check(*options.clockSeconds >= 0 && *options.clockSeconds < 86400, "bad clock");
  if (options.haveKeys) fuzz::check(options.headless(), "keys without --headless");
  return 0;
}
