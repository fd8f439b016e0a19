// options.cpp - parsing of the command line; every message is German and names the option.
#include "platform/core/options.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/core/key_script.h"
#include "platform/core/messages.h"
#include "platform/os/os.h"

namespace platform {

// Accepts only exactly "HH:MM:SS" with every digit position checked by hand first, so sscanf
// cannot let signs or blanks through; "07:05:30" gives 7 * 3600 + 5 * 60 + 30 = 25530.
std::optional<int> parseClock(const std::string& text) {
  int h, m, s;
  char tail;
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
  for (int i : {0, 1, 3, 4, 6, 7})
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  // With the length fixed at 8 the %c finds nothing, so a good text converts exactly three fields.
  if (std::sscanf(text.c_str(), "%2d:%2d:%2d%c", &h, &m, &s, &tail) != 3) return std::nullopt;
  if (h > 23 || m > 59 || s > 59) return std::nullopt;
  return h * 3600 + m * 60 + s;
}

// os::readRegularFile returns 0 on success; any other value becomes the message for this path.
std::optional<std::string> readKeyFile(const std::string& path, std::string& text) {
  const int problem = os::readRegularFile(path, kKeyFileLimit, text);
  if (problem == 0) return std::nullopt;
  return keyFileProblem(path, problem);
}

std::optional<std::string> parseOptions(int argc, const char* const* argv,
                                        std::span<const std::string_view> backendSwitches,
                                        Options& out) {
  std::string keysText;
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    std::string value;
    bool hasValue = false;
    // Only a "--" option splits at its first '='; "-h=x" stays whole and ends as an unknown
    // option.
    if (std::string::size_type eq = option.find('=');
        option.rfind("--", 0) == 0 && eq != option.npos) {
      value = option.substr(eq + 1);
      option = option.substr(0, eq);
      hasValue = true;
    }
    // Takes the value given after '=', else uses up the next argument (advancing i so the loop
    // skips it); false when argv has no more.
    auto needValue = [&]() -> bool {
      if (hasValue) return true;
      if (i + 1 >= argc) return false;
      value = argv[++i];
      return true;
    };
    auto missing = [&] { return optionNeedsAValue(option); };
    auto cannotWrite = [&](int errnum) { return option + ": " + cannotWriteIn(value, errnum); };
    // A switch takes no value: "--mute=no" must not mute.
    bool* const switches[] = {&out.help, &out.version, &out.realtime, &out.mute};
    const char* const switchNames[] = {"--help", "--version", "--realtime", "--mute"};
    // flag points at the bool this switch sets; "-h" is the only short form.
    bool* flag = option == "-h" ? &out.help : nullptr;
    for (std::size_t s = 0; s < std::size(switches); ++s)
      if (option == switchNames[s]) flag = switches[s];
    const bool picksBackends =
        std::find(backendSwitches.begin(), backendSwitches.end(), option) != backendSwitches.end();

    if (flag || picksBackends) {
      // A switch written with "=value" is refused rather than having the value ignored.
      if (hasValue) return optionTakesNoValue(option, value);
      if (flag) *flag = true;
      // A later backend switch replaces an earlier one.
      if (picksBackends) out.backends = option;
    } else if (option == "--keys") {
      if (!needValue()) return missing();
      // The script is only parsed after the loop, so the headless check sees every option in any
      // order; a later --keys or --keys-file replaces this text.
      keysText = value;
      out.haveKeys = true;
    } else if (option == "--keys-file") {
      if (!needValue()) return missing();
      if (auto error = readKeyFile(value, keysText)) return error;
      out.haveKeys = true;
    } else if (option == "--screenshot") {
      if (!needValue()) return missing();
      // The path is checked for writing now, so a bad target fails before the run starts.
      if (int problem = os::writeProblem(value)) return cannotWrite(problem);
      out.screenshot = value;
    } else if (option == "--text-log") {
      if (!needValue()) return missing();
      if (int problem = os::writeProblem(value)) return cannotWrite(problem);
      out.textLog = value;
    } else if (option == "--clock") {
      if (!needValue()) return missing();
      out.clockSeconds = parseClock(value);
      if (!out.clockSeconds) return badClock(value);
    } else if (option == "--speed") {
      if (!needValue()) return missing();
      // A decimal comma as in the message (and in German texts), or a point.
      std::string number = value;
      std::replace(number.begin(), number.end(), ',', '.');
      char* end = nullptr;
      const double speed = std::strtod(number.c_str(), &end);
      // The negated range test also refuses NaN; an empty text is refused explicitly, and *end
      // catches trailing characters; "2,5" reads as 2.5.
      if (number.empty() || *end != 0 || !(speed >= kMinSpeed && speed <= kMaxSpeed))
        return badSpeed(value);
      out.speed = speed;
    } else {
      return unknownOption(option);
    }
  }
  if (out.haveKeys) {
    // A key script is accepted only together with --headless.
    if (!out.headless()) return kKeysOnlyHeadless;
    if (auto error = parseKeyScript(keysText, out.script)) return "--keys: " + *error;
  }
  return std::nullopt;
}

}  // namespace platform
