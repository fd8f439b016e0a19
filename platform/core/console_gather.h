// console_gather.h - console text gathered on its way to the backend.
//
// A listing writes a few bytes per call, a million lines long; a backend call for each would
// cost more than the text. The writes copy into the runtime's room instead, inline in the
// program, and the room goes to the backend when it is full, before anything else reaches the
// console, and at least once per display frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/core/number_text.h"

namespace platform {

// The free part [at, end) of the room. Both are null until the console has started: the first
// write then takes the slow path, which starts it.
struct ConsoleGather {
  char* at = nullptr;
  char* end = nullptr;
  std::size_t room() const { return static_cast<std::size_t>(end - at); }
};
inline ConsoleGather consoleGather;

// Starts the console when needed, hands the room on if it cannot take the text, and writes it.
void writeConsoleTextSlow(const char* s, std::size_t n);

// Windows-1252 text for the console.
inline void writeConsoleText(const char* s, std::size_t n) {
  ConsoleGather& g = consoleGather;
  if (n != 0 && n <= g.room()) {
    std::memcpy(g.at, s, n);
    g.at += n;
    return;
  }
  writeConsoleTextSlow(s, n);
}

// v right-aligned in `width` columns, formatted straight into the room when it has space.
inline void writeConsoleInteger(std::int32_t v, int width) {
  ConsoleGather& g = consoleGather;
  if (g.room() >= kIntegerTextMax) {
    g.at += putInteger(v, width, g.at);
    return;
  }
  IntegerText room;
  const std::string_view text = integerText(v, width, room);
  writeConsoleTextSlow(text.data(), text.size());
}

}  // namespace platform
