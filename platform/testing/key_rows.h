// key_rows.h - the keys every backend delivers, one table for all key tests: the key script,
// the terminal's decoder, the SDL window and the page each map these rows to their own
// encoding (a sequence of bytes, an SDL key, a key name of the page) and expect the codes here.
// A test lists only what differs: its encodings, and cases only it has.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "platform/core/keys.h"

namespace platform::testing {

// The named keys, by their name in a key script.
struct NamedKey {
  std::string_view name;
  Key key;
};
inline constexpr NamedKey kNamedKeys[] = {
    {"enter", {key::kEnter, false}},  {"esc", {key::kEsc, false}},
    {"bs", {key::kBackspace, false}}, {"tab", {key::kTab, false}},
    {"pgup", {key::kPageUp, true}},   {"pgdn", {key::kPageDown, true}},
    {"end", {key::kEnd, true}},       {"home", {key::kHome, true}},
    {"left", {key::kLeft, true}},     {"up", {key::kUp, true}},
    {"right", {key::kRight, true}},   {"down", {key::kDown, true}},
    {"f1", {key::kF1, true}},         {"f2", {key::kF2, true}},
};

// A key as the key tests write it: its code, after a * when it is special ("*72", "13").
inline std::string keyText(Key key) {
  std::string text = key.special ? "*" : "";
  text += std::to_string(key.code);
  return text;
}

// Calls check(encoding, key) for each of a backend's encodings of the named keys, by the name of
// their row; a row without an encoding fails.
template <class Encoding, std::size_t N, class Check>
void forEachEncoding(const std::pair<std::string_view, Encoding> (&encodings)[N], Check check) {
  for (const NamedKey& row : kNamedKeys) {
    int found = 0;
    for (const auto& [name, encoding] : encodings) {
      if (name != row.name) continue;
      ++found;
      check(encoding, row.key);
    }
    EXPECT_GT(found, 0) << "no encoding for " << row.name;
  }
}

// Typed characters: the Windows-1252 code of each (never special), 0 for a character that has
// none or is no typed text (a control character), which gives no key.
struct TypedCharacter {
  char32_t character;
  std::string_view utf8;
  int code;
};
inline constexpr TypedCharacter kTypedCharacters[] = {
    {U'+', "+", 43},
    {U'-', "-", 45},
    {U' ', " ", 32},
    {U'5', "5", 53},
    {U'A', "A", 65},
    {U'%', "%", 37},  // shares its code with cursor left; only `special` tells them apart
    {U'\u00E4', "\xC3\xA4", 228},            // ä
    {U'\u00DF', "\xC3\x9F", 223},            // ß
    {U'\u00AF', "\xC2\xAF", 175},            // macron
    {U'\u20AC', "\xE2\x82\xAC", 128},        // euro sign: 0x80 in Windows-1252, not Latin-1
    {U'\u201E', "\xE2\x80\x9E", 132},        // low double quote
    {U'\u6F22', "\xE6\xBC\xA2", 0},          // a CJK character
    {U'\U0001F600', "\xF0\x9F\x98\x80", 0},  // an emoji
    {0x85, "\xC2\x85", 0},                   // C1 control (next line)
};

}  // namespace platform::testing
