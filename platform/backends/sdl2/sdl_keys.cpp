// sdl_keys.cpp - key-down codes by table; text input decoded from UTF-8.
#include "platform/backends/sdl2/sdl_keys.h"

#include <array>
#include <cassert>
#include <string>
#include <string_view>

#include "platform/core/cp1252.h"
#include "platform/core/utf8.h"

namespace platform::sdl {
namespace {

// Pairs an SDL keycode with the program's Key, whose second field is the flag pushed as `special`
// beside the code.
struct KeyMapping {
  SDL_Keycode sdl;
  Key key;
};

// Searched in order by keyDown; Return and keypad Enter both give kEnter, and the navigation and
// function keys carry the special flag.
constexpr std::array kKeys = {
    KeyMapping{SDLK_RETURN, {key::kEnter, false}},
    KeyMapping{SDLK_KP_ENTER, {key::kEnter, false}},
    KeyMapping{SDLK_ESCAPE, {key::kEsc, false}},
    KeyMapping{SDLK_BACKSPACE, {key::kBackspace, false}},
    KeyMapping{SDLK_TAB, {key::kTab, false}},
    KeyMapping{SDLK_PAGEUP, {key::kPageUp, true}},
    KeyMapping{SDLK_PAGEDOWN, {key::kPageDown, true}},
    KeyMapping{SDLK_END, {key::kEnd, true}},
    KeyMapping{SDLK_HOME, {key::kHome, true}},
    KeyMapping{SDLK_LEFT, {key::kLeft, true}},
    KeyMapping{SDLK_UP, {key::kUp, true}},
    KeyMapping{SDLK_RIGHT, {key::kRight, true}},
    KeyMapping{SDLK_DOWN, {key::kDown, true}},
    KeyMapping{SDLK_F1, {key::kF1, true}},
    KeyMapping{SDLK_F2, {key::kF2, true}},
};

// With Num Lock on these keys type digits, which arrive as text input instead.
constexpr std::array kKeypadNavigation = {
    KeyMapping{SDLK_KP_9, {key::kPageUp, true}}, KeyMapping{SDLK_KP_3, {key::kPageDown, true}},
    KeyMapping{SDLK_KP_1, {key::kEnd, true}},    KeyMapping{SDLK_KP_7, {key::kHome, true}},
    KeyMapping{SDLK_KP_4, {key::kLeft, true}},   KeyMapping{SDLK_KP_8, {key::kUp, true}},
    KeyMapping{SDLK_KP_6, {key::kRight, true}},  KeyMapping{SDLK_KP_2, {key::kDown, true}},
};

}  // namespace

KeyDown keyDown(SDL_Keycode code, Uint16 modifiers) {
  const bool enter = code == SDLK_RETURN || code == SDLK_KP_ENTER;
  // The fullscreen check comes before the table, so Alt+Return gives {nullopt, true} and never
  // reaches kEnter.
  if (code == SDLK_F11 || (enter && (modifiers & KMOD_ALT) != 0)) return {std::nullopt, true};
  for (const KeyMapping& m : kKeys) {
    if (m.sdl == code) return {m.key};
  }
  // With Num Lock on, keypad 8 gives {} here, and its "8" comes through text input instead.
  if ((modifiers & KMOD_NUM) == 0) {
    for (const KeyMapping& m : kKeypadNavigation) {
      if (m.sdl == code) return {m.key};
    }
  }
  // Letters, digits and other printable keys end here: they reach the program only as text input.
  return {};
}

void pushPastedText(const char* utf8, KeyQueue& keys) {
  assert(utf8 != nullptr);
  const std::string_view text = utf8;
  // Cut at the first CR or LF, so "ab\r\ncd" gives "ab"; the copy gives pushTypedText the 0 byte
  // it needs.
  const std::string firstLine(text.substr(0, text.find_first_of("\r\n")));
  pushTypedText(firstLine.c_str(), keys);
}

void pushTypedText(const char* utf8, KeyQueue& keys) {
  assert(utf8 != nullptr);
  std::string_view rest = utf8;
  while (!rest.empty()) {
    // Each pass takes one character off the front of `rest`.
    const std::optional<char32_t> u = takeUtf8(rest);
    // Control characters (C0 and C1) are never typed text; Enter, Tab and friends come as keys.
    if (!u || *u < 0x20 || (*u >= 0x7F && *u < 0xA0)) continue;
    // A 0 from the conversion means no Windows-1252 code, so the character is dropped.
    const unsigned char code = unicodeToCp1252(*u);
    if (code != 0) keys.push(code);
  }
}

}  // namespace platform::sdl
