// win32_keys.cpp - virtual-key codes by table; typed characters through Windows-1252.
#include "platform/backends/win32/win32_keys.h"

#include <windows.h>

#include <array>

#include "platform/core/cp1252.h"

namespace platform::win32 {
namespace {

// Pairs a virtual-key code with the key it stands for; the key's second field is true for the
// navigation and function keys and false for Enter, Esc, Backspace and Tab.
struct KeyMapping {
  unsigned virtualKey;
  Key key;
};

// A code not in this table gives no key, so a key that only types something reaches the programs
// through its character instead.
constexpr std::array kKeys = {
    KeyMapping{VK_RETURN, {key::kEnter, false}},   KeyMapping{VK_ESCAPE, {key::kEsc, false}},
    KeyMapping{VK_BACK, {key::kBackspace, false}}, KeyMapping{VK_TAB, {key::kTab, false}},
    KeyMapping{VK_PRIOR, {key::kPageUp, true}},    KeyMapping{VK_NEXT, {key::kPageDown, true}},
    KeyMapping{VK_END, {key::kEnd, true}},         KeyMapping{VK_HOME, {key::kHome, true}},
    KeyMapping{VK_LEFT, {key::kLeft, true}},       KeyMapping{VK_UP, {key::kUp, true}},
    KeyMapping{VK_RIGHT, {key::kRight, true}},     KeyMapping{VK_DOWN, {key::kDown, true}},
    KeyMapping{VK_F1, {key::kF1, true}},           KeyMapping{VK_F2, {key::kF2, true}},
};

}  // namespace

// Searches the fourteen entries in order and returns the first whose code matches.
std::optional<Key> virtualKey(unsigned virtualKeyCode) {
  for (const KeyMapping& m : kKeys) {
    if (m.virtualKey == virtualKeyCode) return m.key;
  }
  return std::nullopt;
}

unsigned char typedCharacter(wchar_t character) {
  const auto u = static_cast<char32_t>(character);
  // Control characters and the C1 range 0x7F to 0x9F give 0 before any lookup, so Ctrl+V's 0x16
  // types nothing.
  if (u < 0x20 || (u >= 0x7F && u < 0xA0)) return 0;
  if (u >= 0xD800 && u < 0xE000) return 0;  // half of a pair: no Windows-1252 character anyway
  return unicodeToCp1252(u);
}

}  // namespace platform::win32
