// web_keys.h - the page's keyboard events to the key codes the programs read.
//
// The page hands on each key press as its KeyboardEvent.key: a name ("Enter", "ArrowLeft",
// "F1") or the one character it types, as the user's keyboard layout types it ("+" on a German
// keyboard is one key without Shift). Kept apart from the backend so that tests need no browser.
#pragma once

#include <optional>
#include <string_view>

#include "platform/core/keys.h"

namespace platform::web {

// The key a named key press gives; nothing for names that mean nothing to the programs
// (Shift, CapsLock, F5, ...).
std::optional<Key> keyFromName(std::string_view name);

// The key a typed character gives: its Windows-1252 code; nothing for control characters and
// characters that Windows-1252 lacks.
std::optional<Key> keyFromCharacter(char32_t character);

}  // namespace platform::web
