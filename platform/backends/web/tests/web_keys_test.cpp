// web_keys_test.cpp - the page's key names and typed characters to the programs' key codes
// (the shared rows of key_rows.h). The same keys run end to end, through real key presses in
// chromium, in the browser tests.
#include "platform/backends/web/web_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/testing/key_rows.h"

namespace platform::web {
namespace {

TEST(WebKeys, NamesGiveTheirCodes) {
  // The page's names, with the old short ones some browsers still send.
  const std::pair<std::string_view, const char*> pageNames[] = {
      {"enter", "Enter"},
      {"esc", "Escape"},
      {"esc", "Esc"},
      {"bs", "Backspace"},
      {"tab", "Tab"},
      {"pgup", "PageUp"},
      {"pgdn", "PageDown"},
      {"end", "End"},
      {"home", "Home"},
      {"left", "ArrowLeft"},
      {"left", "Left"},
      {"up", "ArrowUp"},
      {"right", "ArrowRight"},
      {"down", "ArrowDown"},
      {"down", "Down"},
      {"f1", "F1"},
      {"f2", "F2"},
  };
  testing::forEachEncoding(pageNames, [](const char* pageName, Key expected) {
    SCOPED_TRACE(pageName);
    const auto k = keyFromName(pageName);
    ASSERT_TRUE(k.has_value());
    EXPECT_EQ(k->code, expected.code);
    EXPECT_EQ(k->special, expected.special);
  });
}

TEST(WebKeys, OtherNamesMeanNothing) {
  for (const char* name : {"Shift", "Control", "AltGraph", "CapsLock", "F3", "F5", "F12", "Dead",
                           "Unidentified", "enter", "", "Process"}) {
    SCOPED_TRACE(std::string("name \"") + name + "\"");
    EXPECT_FALSE(keyFromName(name).has_value());
  }
}

TEST(WebKeys, TypedCharactersGiveWindows1252Codes) {
  auto check = [](char32_t character, int code) {
    SCOPED_TRACE("U+" + std::to_string(static_cast<unsigned>(character)));
    const auto k = keyFromCharacter(character);
    if (code == 0) {
      EXPECT_FALSE(k.has_value());
      return;
    }
    ASSERT_TRUE(k.has_value());
    EXPECT_EQ(k->code, code);
    EXPECT_FALSE(k->special);
  };
  for (const testing::TypedCharacter& c : testing::kTypedCharacters) check(c.character, c.code);
  // Control characters the page reports as characters: they come as named keys instead.
  for (char32_t control : {U'\n', U'\t', char32_t{0x7F}}) check(control, 0);
}

}  // namespace
}  // namespace platform::web
