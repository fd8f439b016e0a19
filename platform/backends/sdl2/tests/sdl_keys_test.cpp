// sdl_keys_test.cpp - SDL's keys and typed text to the programs' key codes (the shared rows of
// key_rows.h), the keypad's two meanings, and the window's own fullscreen keys. The keys arrive
// end to end, through a real X server, in xvfb_window_test.
#include "platform/backends/sdl2/sdl_keys.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/testing/key_rows.h"

namespace platform::sdl {
namespace {

std::string hex(std::string_view s) {
  std::string out;
  for (unsigned char c : s) {
    char byte[4];
    std::snprintf(byte, sizeof byte, "%02X ", c);
    out += byte;
  }
  return out;
}

std::vector<int> typed(std::string_view utf8, bool pasted = false) {
  const std::string text(utf8);
  KeyQueue keys;
  if (pasted) {
    pushPastedText(text.c_str(), keys);
  } else {
    pushTypedText(text.c_str(), keys);
  }
  std::vector<int> codes;
  while (!keys.empty()) {
    const Key k = keys.pop();
    EXPECT_FALSE(k.special);
    codes.push_back(k.code);
  }
  return codes;
}

// A paste types its first line as text: a line break would end the input, so what follows it
// (and the break itself) is left out.
TEST(PastedText, IsItsFirstLineTyped) {
  const std::pair<std::string_view, std::vector<int>> cases[] = {
      {"12,5", {'1', '2', ',', '5'}},
      {"-300\n", {'-', '3', '0', '0'}},
      {"2\r\n400", {'2'}},
      {"\nabc", {}},
      {"1\t2 \xC3\xBC", {'1', '2', ' ', 0xFC}},
      {"", {}},
  };
  for (const auto& [utf8, codes] : cases) {
    SCOPED_TRACE("bytes " + hex(utf8));
    EXPECT_EQ(typed(utf8, true), codes);
  }
}

TEST(KeyDown, NamedKeysGiveTheirCodes) {
  const std::pair<std::string_view, SDL_Keycode> sdlKeys[] = {
      {"enter", SDLK_RETURN},  {"enter", SDLK_KP_ENTER}, {"esc", SDLK_ESCAPE},
      {"bs", SDLK_BACKSPACE},  {"tab", SDLK_TAB},        {"pgup", SDLK_PAGEUP},
      {"pgdn", SDLK_PAGEDOWN}, {"end", SDLK_END},        {"home", SDLK_HOME},
      {"left", SDLK_LEFT},     {"up", SDLK_UP},          {"right", SDLK_RIGHT},
      {"down", SDLK_DOWN},     {"f1", SDLK_F1},          {"f2", SDLK_F2},
  };
  testing::forEachEncoding(sdlKeys, [](SDL_Keycode code, Key expected) {
    SCOPED_TRACE(SDL_GetKeyName(code));
    const KeyDown down = keyDown(code, KMOD_NONE);
    ASSERT_TRUE(down.key.has_value());
    EXPECT_EQ(down.key->code, expected.code);
    EXPECT_EQ(down.key->special, expected.special);
  });
}

TEST(TypedText, BecomesWindows1252Codes) {
  for (const testing::TypedCharacter& c : testing::kTypedCharacters) {
    SCOPED_TRACE("bytes " + hex(c.utf8));
    EXPECT_EQ(typed(c.utf8), c.code != 0 ? std::vector<int>{c.code} : std::vector<int>{});
  }
  // What only text input has: several characters, and bytes that are not UTF-8.
  struct Case {
    std::string_view utf8;
    std::vector<int> codes;
  };
  const Case cases[] = {
      {"Ab1", {'A', 'b', '1'}},
      {"a\xF0\x9F\x98\x80z", {'a', 'z'}},  // an emoji between two that have codes
      {"\x7F", {}},                        // delete
      {"\xC3", {}},                        // cut short at the end
      {"\xC3(", {'('}},                    // cut short before another character
      {"\xC0\xAF", {}},                    // overlong "/"
      {"\xED\xA0\x80", {}},                // surrogate half
      {"\x80x", {'x'}},                    // stray continuation byte
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("bytes " + hex(c.utf8));
    EXPECT_EQ(typed(c.utf8), c.codes);
  }
}

TEST(KeyDown, KeypadDigitsNavigateOnlyWithoutNumLock) {
  const auto up = keyDown(SDLK_KP_8, KMOD_NONE).key;
  ASSERT_TRUE(up.has_value());
  EXPECT_EQ(up->code, key::kUp);
  EXPECT_TRUE(up->special);
  // With Num Lock the digit arrives as text input; a key-down code as well would double it.
  EXPECT_FALSE(keyDown(SDLK_KP_8, KMOD_NUM).key.has_value());
  // Keypad Enter is Enter either way.
  const auto enter = keyDown(SDLK_KP_ENTER, KMOD_NUM).key;
  ASSERT_TRUE(enter.has_value());
  EXPECT_EQ(enter->code, key::kEnter);
  EXPECT_FALSE(enter->special);
}

// F11 and Alt+Enter are the window's: they toggle fullscreen and give the program no key.
TEST(KeyDown, FullscreenKeysAreTheWindowsOwn) {
  struct Case {
    SDL_Keycode code;
    Uint16 modifiers;
    bool toggles;
    int programKey;  // -1: none
  };
  for (const Case& c : {
           Case{SDLK_F11, KMOD_NONE, true, -1},
           Case{SDLK_RETURN, KMOD_LALT, true, -1},
           Case{SDLK_KP_ENTER, KMOD_RALT | KMOD_NUM, true, -1},
           Case{SDLK_RETURN, KMOD_NONE, false, key::kEnter},
           Case{SDLK_RETURN, KMOD_LSHIFT, false, key::kEnter},
           Case{SDLK_F1, KMOD_LALT, false, key::kF1},
       }) {
    SCOPED_TRACE(std::string(SDL_GetKeyName(c.code)) + " modifiers " + std::to_string(c.modifiers));
    const KeyDown down = keyDown(c.code, c.modifiers);
    EXPECT_EQ(down.togglesFullscreen, c.toggles);
    EXPECT_EQ(down.key ? down.key->code : -1, c.programKey);
  }
}

TEST(KeyDown, PrintableKeysAreLeftToTextInput) {
  for (SDL_Keycode code : {SDLK_a, SDLK_PLUS, SDLK_SPACE, SDLK_5}) {
    SCOPED_TRACE(SDL_GetKeyName(code));
    const KeyDown down = keyDown(code, KMOD_NONE);
    EXPECT_FALSE(down.key.has_value());
    EXPECT_FALSE(down.togglesFullscreen);
  }
}

}  // namespace
}  // namespace platform::sdl
