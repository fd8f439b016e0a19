// runtime.h - the one platform state of a running program, and the services the operations
// share: key input with its wait rules, presentation, the text log.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/core/clock.h"
#include "platform/core/key_queue.h"
#include "platform/core/key_script.h"
#include "platform/core/options.h"
#include "platform/core/picture.h"

namespace platform {

struct Runtime {
  std::string programName = "programm";
  Options options;
  std::string optionError;
  int exitStatus = 0;
  bool running = false;  // between a successful RunApp and EndApp

  Picture picture;
  Pixel fore = kBlack;
  Pixel back = kWhite;
  int textX = 0;
  int textY = 650;

  KeyQueue keys;
  PacingClock clock;
  int clockBaseSeconds = 0;  // time of day at start

  std::unique_ptr<WindowBackend> window;
  bool windowOpen = false;
  std::unique_ptr<ConsoleBackend> console;
  bool consoleStarted = false;

  // Output since the last key-pressed poll decides whether that poll is a wait (idle) or a
  // poll inside a work loop.
  std::uint64_t activity = 0;
  std::uint64_t activityAtLastPoll = ~std::uint64_t{0};
  bool dirty = false;  // picture changed since it was last presented
  std::int64_t lastPresentNs = 0;
  std::int64_t lastPumpNs = 0;

  // Headless key script.
  std::vector<ScriptItem> script;
  std::size_t scriptPos = 0;
  long long waitCount = 0;

  std::FILE* textLog = nullptr;
  std::FILE* consoleOut = nullptr;  // headless console text
};

// Inline: every drawing call, console write and key poll asks for it.
inline Runtime& runtime() {
  static Runtime* rt = new Runtime;  // lives to the very end; signal paths may still use it
  return *rt;
}

// A new window's state: the picture white, black on white, the text position top-left.
void resetWindowState();

// Drawing and console output call this: the picture or console changed.
inline void touched(bool picture) {
  Runtime& rt = runtime();
  ++rt.activity;
  if (picture) rt.dirty = true;
}

void logEvent(const char* event);
void logText(int x, int y, const char* text, std::size_t n);

// Key input shared by the window and console operations.
bool keyPressed();
Key readKey();
void flushKeys();

// The console, started on first use.
ConsoleBackend& console();

// Shows the picture now if it changed (before a wait).
void presentNow();
// Writes the picture as PNG; false (with a German message on stderr) when it cannot.
bool writeScreenshot(const std::string& path);

}  // namespace platform
