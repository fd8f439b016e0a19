// runtime.h - the one platform state of a running program, and the services the operations
// share: key input with its wait rules, presentation, the text log.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/clock.h"
#include "platform/core/console_gather.h"
#include "platform/core/key_queue.h"
#include "platform/core/key_script.h"
#include "platform/core/options.h"
#include "platform/core/picture.h"
#include "platform/core/program_exit.h"
#include "platform/core/text_layer.h"

namespace platform {

struct Runtime;

// Where the keys come from: the window and console backends, or the key script of a headless
// run. The runtime asks either the same questions, at the same points (runtime.cpp).
class InputSource {
 public:
  virtual ~InputSource() = default;
  // The program waits for a key, the queue is empty: brings keys into it, waiting for them (up
  // to a second). `read`: a read, which asks again until there is a key.
  virtual void wait(Runtime& rt, bool read) = 0;
  // At most once per ms of a work loop: what came meanwhile, without waiting.
  virtual void look(Runtime& rt, std::int64_t now) = 0;
  // A poll in a work loop found no key: a last look (a script's wait:N counts these polls).
  virtual bool lookAgain(Runtime&) { return false; }
  // The keys on their way are taken in before the queue is emptied.
  virtual void beforeFlush(Runtime&) {}
};
std::unique_ptr<InputSource> backendInput();
std::unique_ptr<InputSource> scriptInput(std::vector<ScriptItem> script);

// What the program draws: the picture, the characters on it, the colours and the text position.
struct Drawing {
  Picture picture;
  TextLayer texts;
  Pixel fore = kBlack;
  Pixel back = kWhite;
  int textX = 0;
  int textY = Picture::kHeight;
};

// The keys, where they come from, and what decides whether a key-pressed poll waits.
struct Input {
  KeyQueue keys;
  std::unique_ptr<InputSource> source = backendInput();
  // A program that has only the window is held from when its window goes away until a key is
  // pressed in it after it is back; the keys meanwhile (that one too) go to heldKeys and are
  // dropped.
  bool held = false;
  KeyQueue heldKeys;
  // Output since the last key-pressed poll decides whether that poll is a wait (idle) or a
  // poll inside a work loop.
  std::uint64_t activity = 0;
  std::uint64_t activityAtLastPoll = ~std::uint64_t{0};
  const char* gatheredAtLastPoll = nullptr;  // consoleGather.at: text written since, inline
  std::int64_t lastPumpNs = 0;
  // A poll inside a work loop reads the clock only at every pollStride-th call: the stride
  // doubles while the looks come sooner than a ms apart, and is 1 again after each sleep or wait.
  int pollStride = 1;
  int pollsUntilLook = 1;
};

// Where the program's output goes: the window, the console, the text log, and what failed.
struct Output {
  std::unique_ptr<WindowBackend> window;
  bool windowOpen = false;
  std::int64_t lastPresentNs = 0;
  std::unique_ptr<ConsoleBackend> console;
  bool consoleStarted = false;
  // The room of consoleGather (console_gather.h), from the console's start.
  std::array<char, 4096> consoleText;
  // Line-buffered: complete up to the last event, also when a signal ends the run (os.h,
  // beginWrite). Null again after its first failed write, whose errno is kept for the report.
  std::FILE* textLog = nullptr;
  int textLogError = 0;
  // A file the user asked for could not be written (reported on stderr): the exit status is 1.
  bool outputFailed = false;
  bool consoleFailureReported = false;
};

struct Runtime {
  std::string programName = "programm";
  Options options;
  std::string optionError;
  int exitStatus = 0;
  bool running = false;  // between a successful RunApp and EndApp

  Drawing drawing;
  Input input;
  Output output;
  PacingClock clock;
  int clockBaseSeconds = 0;  // time of day at start
};

// The state, made on first use. Inline: every drawing call, console write and key poll asks
// for it. It lives to the very end of the process; signal paths may still use it.
inline Runtime* runtimeState = nullptr;
Runtime& makeRuntime();
inline Runtime& runtime() {
  Runtime* rt = runtimeState;
  if (rt == nullptr) [[unlikely]]
    return makeRuntime();
  return *rt;
}

// A fresh state with every field at its start value; the program's name stays. The first
// call makes the first state (a start-up does not make one only to throw it away).
void resetRuntime();

// A new window's state: the picture white, black on white, the text position top-left.
void resetWindowState();

// Starts the pacing clock: in real time (window, terminal, --realtime) or virtual time only.
void startClock(bool paced, double speed);

// Drawing and console output call this: the program is at work, not waiting.
inline void touched(Runtime& rt) {
  ++rt.input.activity;
}
inline void touched() {
  touched(runtime());
}

void logEvent(const char* event);
void logText(int x, int y, const char* text, std::size_t n);

// Hides the window (ColorPlane_Close, and the close button of a program that uses the console).
void closeWindow();

// The user closed the window. A program that has only the window ends with status 0; for a
// program that uses the console too the window goes and the close is an Esc key: it stops what
// it shows in the window and carries on in the terminal.
void windowClosedByUser();

// Key input shared by the window and console operations.
bool keyPressed();
Key readKey();
void flushKeys();

// The console, started on first use, with the gathered text handed over (console_gather.h).
void startConsole();
void handOverConsoleText();
inline ConsoleBackend& console() {
  Runtime& rt = runtime();
  if (!rt.output.consoleStarted) startConsole();
  if (consoleGather.at != rt.output.consoleText.data()) handOverConsoleText();
  return *rt.output.console;
}

// Reports a failed console write once, in German. With mayEnd the run then ends (status 1, or 0
// when the reader of a pipe has gone); without, only the exit status is set.
void checkConsoleOutput(bool mayEnd);

// Puts the text log in place and reports a failed write to it; at the end of a run.
void closeTextLog();

// Shows the picture now if it changed (before a wait).
void presentNow();
// Writes the picture as PNG; false when it cannot, with a German message on stderr naming the
// file and the reason, and the exit status set to 1.
bool writeScreenshot(const std::string& path);

}  // namespace platform
