// console_ops.cpp - the text console operations (Display_*) as the programs call them.
#include "platform/core/runtime.h"
#include "platform/platform.h"

void Display_ClrScr() {
  platform::console().clearScreen();
  platform::touched();
}

bool Display_KeyPressed() {
  // A key poll starts the console first if it has not been started.
  if (!platform::runtime().output.consoleStarted) platform::startConsole();
  return platform::keyPressed();
}

unsigned char Display_ReadKey() {
  // console() is called before the wait; its return value is unused here.
  platform::console();
  return platform::readKey().code;
}

void Display_FlushKeyBuffer() {
  platform::flushKeys();
}

void Display_SkipToKey(unsigned char code) {
  platform::runtime().input.keys.skipTo(code);
}
