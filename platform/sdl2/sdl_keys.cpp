// sdl_keys.cpp - key-down codes by table; text input decoded from UTF-8.
#include "platform/sdl2/sdl_keys.h"

#include <array>

#include "platform/core/cp1252.h"

namespace platform::sdl {
namespace {

struct KeyMapping {
  SDL_Keycode sdl;
  Key key;
};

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

// Next code point of s, advancing s past it; U+FFFD for a malformed sequence (its first byte
// is skipped, so decoding picks up again at the next lead byte).
char32_t nextCodePoint(const unsigned char*& s) {
  const unsigned char lead = *s++;
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t u = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    u = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    u = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    u = lead & 0x07;
  } else {
    return 0xFFFD;
  }
  const unsigned char* p = s;
  for (int i = 0; i < extra; ++i, ++p) {
    if ((*p & 0xC0) != 0x80) return 0xFFFD;
    u = (u << 6) | (*p & 0x3F);
  }
  static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  if (u < kSmallest[extra] || u > 0x10FFFF || (u >= 0xD800 && u < 0xE000)) return 0xFFFD;
  s = p;
  return u;
}

}  // namespace

std::optional<Key> keyFromKeyDown(SDL_Keycode code, Uint16 modifiers) {
  for (const KeyMapping& m : kKeys) {
    if (m.sdl == code) return m.key;
  }
  if ((modifiers & KMOD_NUM) == 0) {
    for (const KeyMapping& m : kKeypadNavigation) {
      if (m.sdl == code) return m.key;
    }
  }
  return std::nullopt;
}

void pushTypedText(const char* utf8, KeyQueue& keys) {
  const auto* s = reinterpret_cast<const unsigned char*>(utf8);
  while (*s != 0) {
    const char32_t u = nextCodePoint(s);
    // Control characters (C0 and C1) are never typed text; Enter, Tab and friends come as keys.
    if (u < 0x20 || (u >= 0x7F && u < 0xA0)) continue;
    const unsigned char code = unicodeToCp1252(u);
    if (code != 0) keys.push(code);
  }
}

}  // namespace platform::sdl
