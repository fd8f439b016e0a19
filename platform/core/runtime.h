// runtime.h - the one platform state of a running program, and the services the operations
// share: key input with its wait rules, presentation, the text log.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/backend.h"
#include "platform/core/clock.h"
#include "platform/core/key_queue.h"
#include "platform/core/key_script.h"
#include "platform/core/options.h"
#include "platform/core/picture.h"
#include "platform/core/program_exit.h"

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
  int textY = Picture::kHeight;

  KeyQueue keys;
  // Where keys come from in a headless run; without it they come from the backends.
  std::optional<KeyScript> script;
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

  std::FILE* textLog = nullptr;
};

// Inline: every drawing call, console write and key poll asks for it. The state lives to the
// very end of the process; signal paths may still use it.
inline Runtime*& runtimeSlot() {
  static Runtime* rt = new Runtime;
  return rt;
}
inline Runtime& runtime() {
  return *runtimeSlot();
}

// A fresh state with every field at its start value; the program's name stays.
void resetRuntime();

// A new window's state: the picture white, black on white, the text position top-left.
void resetWindowState();

// Starts the pacing clock: in real time (window, terminal, --realtime) or virtual time only.
void startClock(bool paced, double speed);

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
