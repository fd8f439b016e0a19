// web_keys.cpp - key names by table; typed characters through Windows-1252.
#include "platform/backends/web/web_keys.h"

#include <array>

#include "platform/core/cp1252.h"

namespace platform::web {
namespace {

struct KeyName {
  std::string_view name;
  Key key;
};

// KeyboardEvent.key values (with the older names some browsers still send).
constexpr std::array kNames = {
    KeyName{"Enter", {key::kEnter, false}},
    KeyName{"Escape", {key::kEsc, false}},
    KeyName{"Esc", {key::kEsc, false}},
    KeyName{"Backspace", {key::kBackspace, false}},
    KeyName{"Tab", {key::kTab, false}},
    KeyName{"PageUp", {key::kPageUp, true}},
    KeyName{"PageDown", {key::kPageDown, true}},
    KeyName{"End", {key::kEnd, true}},
    KeyName{"Home", {key::kHome, true}},
    KeyName{"ArrowLeft", {key::kLeft, true}},
    KeyName{"Left", {key::kLeft, true}},
    KeyName{"ArrowUp", {key::kUp, true}},
    KeyName{"Up", {key::kUp, true}},
    KeyName{"ArrowRight", {key::kRight, true}},
    KeyName{"Right", {key::kRight, true}},
    KeyName{"ArrowDown", {key::kDown, true}},
    KeyName{"Down", {key::kDown, true}},
    KeyName{"F1", {key::kF1, true}},
    KeyName{"F2", {key::kF2, true}},
};

}  // namespace

std::optional<Key> keyFromName(std::string_view name) {
  for (const KeyName& k : kNames) {
    if (k.name == name) return k.key;
  }
  return std::nullopt;
}

std::optional<Key> keyFromCharacter(char32_t character) {
  // Control characters (C0 and C1) are never typed text; Enter, Tab and friends come by name.
  if (character < 0x20 || (character >= 0x7F && character < 0xA0)) return std::nullopt;
  const unsigned char code = unicodeToCp1252(character);
  if (code == 0) return std::nullopt;
  return Key{code, false};
}

}  // namespace platform::web
