// keys.h - the key codes that the programs read and every backend delivers.
//
// Printable characters are their Windows-1252 code; the keys below have codes of their own.
// The programs, the key script, the window, the terminal and the browser all use this table.
#pragma once

namespace platform {

namespace key {
inline constexpr unsigned char kBackspace = 8, kTab = 9, kEnter = 13, kEsc = 27, kPageUp = 33,
                               kPageDown = 34, kEnd = 35, kHome = 36, kLeft = 37, kUp = 38,
                               kRight = 39, kDown = 40, kF1 = 112, kF2 = 113;
}  // namespace key

// One key as queued: its code, and whether it came from a navigation or function key rather
// than a typed character (cursor left and a typed "%" share the code 37; a line editor needs
// to tell them apart, ReadKey does not).
struct Key {
  unsigned char code;
  bool special;
};

}  // namespace platform
