// win32_keys.h - Windows key messages to the key codes the programs read, for the window and
// the console alike.
//
// Navigation, function and editing keys come from virtual-key codes (WM_KEYDOWN, a console's
// key event); printable characters come as characters (WM_CHAR, the event's character), so
// they follow the user's keyboard layout. The keypad's keys without Num Lock already arrive as
// the navigation keys.
#pragma once

#include <optional>

#include "platform/core/keys.h"

namespace platform::win32 {

// The key of a virtual-key code, or nothing when the key only types a character or means
// nothing to the programs.
std::optional<Key> virtualKey(unsigned virtualKeyCode);

// The Windows-1252 code of a typed UTF-16 character; 0 for control characters (Enter, Tab and
// friends come as virtual keys) and for characters that Windows-1252 does not have.
unsigned char typedCharacter(wchar_t character);

}  // namespace platform::win32
