// console_ops.cpp - the text console operations (Display_*) as the programs call them.
#include <string_view>

#include "platform/core/number_text.h"
#include "platform/core/runtime.h"
#include "platform/platform.h"

void Display_ClrScr() {
  platform::console().clearScreen();
  platform::touched(false);
}

namespace platform {
void writeConsoleText(const char* s, std::size_t n) {
  writeConsole(s, n);
}
}  // namespace platform

void Display_WriteChar(char c) {
  platform::writeConsole(&c, 1);
}

void Display_WriteLn() {
  platform::writeConsole("\n", 1);
}

void Display_WriteInt(std::int32_t v, std::int16_t w) {
  platform::IntegerText room;
  // The returned view may point into room, which is why room is a local that stays alive until the
  // write below.
  const std::string_view text = platform::integerText(v, w, room);
  platform::writeConsole(text.data(), text.size());
}

bool Display_KeyPressed() {
  // Key reads need the console backend started first, so a key check that comes before any output
  // or read starts it here.
  if (!platform::runtime().consoleStarted) platform::startConsole();
  return platform::keyPressed();
}

unsigned char Display_ReadKey() {
  platform::console();
  // Only the key's code reaches the program; anything else readKey returns is dropped.
  return platform::readKey().code;
}

void Display_FlushKeyBuffer() {
  platform::flushKeys();
}

void Display_SkipToKey(unsigned char code) {
  platform::runtime().keys.skipTo(code);
}
