// web_keys_test.cpp - the page's key names and typed characters to the programs' key codes.
// The same table runs end to end, through real key presses in chromium, in the browser tests.
#include "platform/backends/web/web_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::web {
namespace {

TEST(WebKeys, NamesGiveTheWindowsCodes) {
  struct Case {
    const char* name;
    int code;
    bool special;
  };
  const Case cases[] = {
      {"Enter", 13, false},    {"Escape", 27, false}, {"Esc", 27, false},
      {"Backspace", 8, false}, {"Tab", 9, false},     {"PageUp", 33, true},
      {"PageDown", 34, true},  {"End", 35, true},     {"Home", 36, true},
      {"ArrowLeft", 37, true}, {"ArrowUp", 38, true}, {"ArrowRight", 39, true},
      {"ArrowDown", 40, true}, {"Left", 37, true},    {"Down", 40, true},
      {"F1", 112, true},       {"F2", 113, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto k = keyFromName(c.name);
    ASSERT_TRUE(k.has_value());
    EXPECT_EQ(k->code, c.code);
    EXPECT_EQ(k->special, c.special);
  }
}

TEST(WebKeys, OtherNamesMeanNothing) {
  for (const char* name : {"Shift", "Control", "AltGraph", "CapsLock", "F3", "F5", "F12", "Dead",
                           "Unidentified", "enter", "", "Process"}) {
    SCOPED_TRACE(std::string("name \"") + name + "\"");
    EXPECT_FALSE(keyFromName(name).has_value());
  }
}

TEST(WebKeys, TypedCharactersGiveWindows1252Codes) {
  struct Case {
    char32_t character;
    int code;  // 0: no key
  };
  const Case cases[] = {
      {U'+', 43},         {U'-', 45},  {U' ', 32},  {U'5', 53},  {U',', 44},  {U'%', 37},
      {U'ä', 228},        {U'ß', 223}, {U'¯', 175}, {U'€', 128}, {U'„', 132}, {U'漢', 0},
      {U'\U0001F600', 0}, {0x85, 0},   {0x7F, 0},   {U'\n', 0},  {U'\t', 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("U+" + std::to_string(static_cast<unsigned>(c.character)));
    const auto k = keyFromCharacter(c.character);
    if (c.code == 0) {
      EXPECT_FALSE(k.has_value());
      continue;
    }
    ASSERT_TRUE(k.has_value());
    EXPECT_EQ(k->code, c.code);
    // "%" shares its code with cursor left; only the flag tells a line editor which it was.
    EXPECT_FALSE(k->special);
  }
}

}  // namespace
}  // namespace platform::web
