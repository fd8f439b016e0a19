// sdl_keys.h - SDL keyboard events to the key codes the programs read.
//
// Navigation, function and editing keys come from key-down events; printable characters come
// from text-input events, so they follow the user's keyboard layout ("+" on a German keyboard
// is one key without Shift). Kept apart from the window so that tests need no display.
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/core/key_queue.h"
#include "platform/core/keys.h"

namespace platform::sdl {

// What a pressed (or repeating) key means: a key for the program; or the window's own
// fullscreen toggle (F11, and Alt+Enter, which is no Enter for the program); or nothing, when
// it only types text or means nothing to the programs.
struct KeyDown {
  std::optional<Key> key;
  bool togglesFullscreen = false;
};
// `modifiers` is SDL's modifier state; keypad digits act as cursor keys only while Num Lock is
// off, as they do in any other program.
KeyDown keyDown(SDL_Keycode code, Uint16 modifiers);

// Pushes the characters of one text-input event onto `keys` in Windows-1252.
// Pre: `utf8` ends in a 0 byte. Characters with no Windows-1252 code, control characters and
// malformed bytes are dropped.
void pushTypedText(const char* utf8, KeyQueue& keys);
// The same for pasted text: only its first line, as if typed (a line break would end the input).
void pushPastedText(const char* utf8, KeyQueue& keys);

}  // namespace platform::sdl
