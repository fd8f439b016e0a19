// options.cpp - parsing of the command line; every message is German and names the option.
#include "platform/core/options.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/core/key_script.h"

namespace platform {

std::optional<int> parseClock(const std::string& text) {
  int h, m, s;
  char tail;
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
  for (int i : {0, 1, 3, 4, 6, 7})
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  if (std::sscanf(text.c_str(), "%2d:%2d:%2d%c", &h, &m, &s, &tail) != 3) return std::nullopt;
  if (h > 23 || m > 59 || s > 59) return std::nullopt;
  return h * 3600 + m * 60 + s;
}

bool canWrite(const std::string& path) {
  if (path.empty()) return false;
  if (::access(path.c_str(), F_OK) == 0) return ::access(path.c_str(), W_OK) == 0;
  std::string::size_type slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::optional<std::string> parseOptions(int argc, const char* const* argv, Options& out) {
  auto quoted = [](const std::string& s) { return "\u201E" + s + "\u201C"; };
  std::string keysText;
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    std::string value;
    bool hasValue = false;
    if (std::string::size_type eq = option.find('=');
        option.rfind("--", 0) == 0 && eq != option.npos) {
      value = option.substr(eq + 1);
      option = option.substr(0, eq);
      hasValue = true;
    }
    auto needValue = [&]() -> bool {
      if (hasValue) return true;
      if (i + 1 >= argc) return false;
      value = argv[++i];
      return true;
    };
    auto missing = [&] { return "Option " + option + " braucht einen Wert."; };

    if (option == "--help" || option == "-h") {
      out.help = true;
    } else if (option == "--version") {
      out.version = true;
    } else if (option == "--headless") {
      out.headless = true;
    } else if (option == "--realtime") {
      out.realtime = true;
    } else if (option == "--mute") {
      out.mute = true;
    } else if (option == "--keys") {
      if (!needValue()) return missing();
      keysText = value;
      out.haveKeys = true;
    } else if (option == "--keys-file") {
      if (!needValue()) return missing();
      std::ifstream file(value);
      if (!file) return "Die Tastendatei " + quoted(value) + " l\u00E4sst sich nicht lesen.";
      std::stringstream text;
      text << file.rdbuf();
      keysText = text.str();
      out.haveKeys = true;
    } else if (option == "--screenshot") {
      if (!needValue()) return missing();
      if (!canWrite(value))
        return "--screenshot: In " + quoted(value) + " kann nicht geschrieben werden.";
      out.screenshot = value;
    } else if (option == "--text-log") {
      if (!needValue()) return missing();
      if (!canWrite(value))
        return "--text-log: In " + quoted(value) + " kann nicht geschrieben werden.";
      out.textLog = value;
    } else if (option == "--clock") {
      if (!needValue()) return missing();
      out.clockSeconds = parseClock(value);
      if (!out.clockSeconds)
        return "--clock erwartet eine Uhrzeit HH:MM:SS (00:00:00 bis 23:59:59), nicht " +
               quoted(value) + ".";
    } else if (option == "--speed") {
      if (!needValue()) return missing();
      char* end = nullptr;
      double speed = std::strtod(value.c_str(), &end);
      if (value.empty() || *end != 0 || !(speed > 0) || speed > 1e9)
        return "--speed erwartet eine Zahl gr\u00F6\u00DFer als 0, nicht " + quoted(value) + ".";
      out.speed = speed;
    } else {
      return "Unbekannte Option " + quoted(option) + " (--help zeigt alle Optionen).";
    }
  }
  if (out.haveKeys) {
    if (!out.headless) return "--keys und --keys-file gelten nur zusammen mit --headless.";
    if (auto error = parseKeyScript(keysText, out.script)) return "--keys: " + *error;
  }
  return std::nullopt;
}

}  // namespace platform
