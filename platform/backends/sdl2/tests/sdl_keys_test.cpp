// sdl_keys_test.cpp - typed text to Windows-1252 codes, and the keypad's two meanings.
// The full key table is exercised end to end, through a real X server, in xvfb_window_test.
#include "platform/backends/sdl2/sdl_keys.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace platform::sdl {
namespace {

std::string hex(const char* s) {
  std::string out;
  for (; *s != 0; ++s) {
    char byte[4];
    std::snprintf(byte, sizeof byte, "%02X ", static_cast<unsigned char>(*s));
    out += byte;
  }
  return out;
}

std::vector<int> typed(const char* utf8) {
  KeyQueue keys;
  pushTypedText(utf8, keys);
  std::vector<int> codes;
  while (!keys.empty()) {
    const Key k = keys.pop();
    EXPECT_FALSE(k.special);
    codes.push_back(k.code);
  }
  return codes;
}

TEST(TypedText, BecomesWindows1252Codes) {
  struct Case {
    const char* utf8;
    std::vector<int> codes;
  };
  const Case cases[] = {
      {"+", {43}},
      {" ", {32}},
      {"Ab1", {'A', 'b', '1'}},
      {"\xC3\xA4", {228}},                 // ä
      {"\xC3\x9F", {223}},                 // ß
      {"\xC2\xAF", {175}},                 // macron
      {"\xE2\x82\xAC", {128}},             // euro sign: 0x80 in Windows-1252, not Latin-1
      {"\xE2\x80\x9E", {132}},             // low double quote
      {"\xE6\xBC\xA2", {}},                // a CJK character has no code: dropped
      {"a\xF0\x9F\x98\x80z", {'a', 'z'}},  // so has an emoji, between two that do
      {"\xC2\x85", {}},                    // C1 control (next line)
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
  const auto up = keyFromKeyDown(SDLK_KP_8, KMOD_NONE);
  ASSERT_TRUE(up.has_value());
  EXPECT_EQ(up->code, key::kUp);
  EXPECT_TRUE(up->special);
  // With Num Lock the digit arrives as text input; a key-down code as well would double it.
  EXPECT_FALSE(keyFromKeyDown(SDLK_KP_8, KMOD_NUM).has_value());
  // Keypad Enter is Enter either way.
  const auto enter = keyFromKeyDown(SDLK_KP_ENTER, KMOD_NUM);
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
    EXPECT_EQ(togglesFullscreen(c.code, c.modifiers), c.toggles);
    const auto k = keyFromKeyDown(c.code, c.modifiers);
    EXPECT_EQ(k ? k->code : -1, c.programKey);
  }
}

TEST(KeyDown, PrintableKeysAreLeftToTextInput) {
  for (SDL_Keycode code : {SDLK_a, SDLK_PLUS, SDLK_SPACE, SDLK_5}) {
    SCOPED_TRACE(SDL_GetKeyName(code));
    EXPECT_FALSE(keyFromKeyDown(code, KMOD_NONE).has_value());
  }
}

}  // namespace
}  // namespace platform::sdl
