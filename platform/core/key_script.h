// key_script.h - the key script of a headless run.
//
// Items separated by white space; names are case-insensitive:
//   enter esc bs tab space pgup pgdn end home left up right down f1 f2
//   a single character (UTF-8, taken as its Windows-1252 code): 5 + - a ä
//   text:CHARS   types CHARS          code:N   key code N (0..255)
//   wait:N       the next N key-pressed polls report no key
//   shot:FILE    screenshot when the program next asks for a key
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ScriptItem {
  enum class Kind { kKey, kWait, kShot } kind;
  unsigned char code = 0;
  bool special = false;
  long long count = 0;
  std::string path;
};

// Parses the whole script; on a bad item returns the German message naming it.
std::optional<std::string> parseKeyScript(const std::string& text, std::vector<ScriptItem>& out);
std::optional<std::string> checkKeyScript(const std::string& text);

}  // namespace platform
