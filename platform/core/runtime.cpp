// runtime.cpp - key input and its wait rules, presentation, the text log.
//
// A key-pressed poll with no drawing or output since the previous poll is a wait loop: it
// blocks until input arrives (or the window has an event) instead of spinning. A poll inside a
// work loop only looks at the queue and, at most once per ms, pumps the backends' events.
#include "platform/core/runtime.h"

#include <algorithm>
#include <cerrno>

#include "platform/core/cp1252.h"
#include "platform/core/messages.h"
#include "platform/os/os.h"

namespace platform {
namespace {

constexpr std::int64_t kPumpNs = 1'000'000;
constexpr int kMaxPollStride = 64;
// A wait blocks on the backends' input; its timeout only bounds a wait that nothing could end
// (a backend without a way to wake it), at one wake-up a second.
constexpr int kWaitMs = 1000;
// The window and the console at once, when the window cannot wake the console's wait: the
// console is waited on in short slices between looks at the window.
constexpr int kSharedWaitMs = 5;
constexpr std::int64_t kHeadlessIdleNs = 5'000'000;

// False once the console's input has ended.
bool pollConsole(int timeoutMs, bool waiting) {
  Runtime& rt = runtime();
  bool open = console().pollKeys(rt.keys, timeoutMs);
  // At the end of piped input a program that waits for a key would wait for ever.
  if (!open && waiting && rt.keys.empty() && !rt.windowOpen) endProgram(0);
  return open;
}

// Where the program has its console too, it goes on there as after a close; a program that has
// only the window cannot.
void windowLost() {
  Runtime& rt = runtime();
  if (rt.consoleStarted) {
    windowClosedByUser();
    return;
  }
  rt.windowOpen = false;  // nothing of it is left to close
  std::fprintf(stderr, kDisplayLost, rt.programName.c_str());
  endProgram(kExitFailed);
}

// Window events: keys, the close button, and whether a program that has only the window is
// held: from when the user puts the window away until a key is pressed in it when it is back,
// so that a game does not go on before the player's hands are on the keys. That key only ends
// the hold.
void pollWindow(int timeoutMs) {
  Runtime& rt = runtime();
  switch (rt.window->pollEvents(rt.held ? rt.heldKeys : rt.keys, timeoutMs)) {
    case WindowEvent::kClosed:
      windowClosedByUser();
      return;
    case WindowEvent::kLost:
      windowLost();
      return;
    case WindowEvent::kNone:
      break;
  }
  const bool away = !rt.consoleStarted && rt.window->away();
  if (away && !rt.held) {
    rt.held = true;
    rt.window->showHeld(true);
  } else if (rt.held && !away && !rt.heldKeys.empty()) {
    rt.held = false;
    rt.window->showHeld(false);
  }
  rt.heldKeys.clear();
}

// Moves waiting keys of the window and the console into the queue.
void pump(int timeoutMs, bool waiting) {
  Runtime& rt = runtime();
  if (rt.windowOpen && rt.consoleStarted) {
    pollWindow(0);
    // With keys waiting, a look at the console without a wait: what was typed behind them (an
    // Esc, say) joins the queue too. An event of the window ends the console's wait.
    const int windowFd = rt.window->eventFd();
    if (windowFd < 0) timeoutMs = std::min(timeoutMs, kSharedWaitMs);
    rt.console->wakeAlsoOn(windowFd);
    const bool consoleOpen = pollConsole(rt.keys.empty() ? timeoutMs : 0, waiting);
    rt.console->wakeAlsoOn(-1);
    // An ended console input returns at once: the window waits instead, or the wait would spin.
    if (rt.windowOpen) pollWindow(consoleOpen || !rt.keys.empty() ? 0 : timeoutMs);
  } else if (rt.windowOpen) {
    pollWindow(timeoutMs);
  } else {
    pollConsole(timeoutMs, waiting);
  }
}

// Hands the console's text on; a failed write ends the run (checkConsoleOutput).
void flushConsole() {
  Runtime& rt = runtime();
  if (!rt.consoleStarted) return;
  console().flush();
  checkConsoleOutput(true);
}

// Hands the rows changed since the last presentation to the window; false when there were none.
bool presentChanges(Runtime& rt) {
  if (!rt.windowOpen) return false;
  const bool presented = rt.picture.changedRows().any();
  if (presented) rt.window->present(rt.picture, rt.picture.takeChangedRows());
  if (rt.texts.takeChanged()) rt.window->showTexts(rt.texts);
  return presented;
}

// Presents and flushes at most once per frame while the program works.
void frameWork(std::int64_t now) {
  Runtime& rt = runtime();
  if (now - rt.lastPresentNs < rt.window->presentGapNs()) return;
  rt.lastPresentNs = now;
  presentChanges(rt);
  flushConsole();
}

// While the program is held its work stops here: no pacing time passes until the window is
// back, so a game does not go on unseen. Called where the program works (pacing sleeps, polls
// in a work loop); a program that waits for a key waits anyway.
void waitWhileHeld() {
  Runtime& rt = runtime();
  if (!rt.held) return;
  while (rt.held && rt.windowOpen) pollWindow(kWaitMs);
  rt.clock.catchUp();
}

void waitForInput(int timeoutMs) {
  Runtime& rt = runtime();
  presentNow();
  flushConsole();
  pump(timeoutMs, true);
  rt.clock.catchUp();
}

// Plays the key script back for a key-pressed poll (idle: the program waits for a key) or a
// read.
bool scriptKeyPressed(bool idle) {
  Runtime& rt = runtime();
  if (!rt.keys.empty()) return true;
  for (;;) {
    const KeyScript::Step step = rt.script->poll();
    switch (step.answer) {
      case KeyScript::Answer::kKey:
        rt.keys.push(step.key.code, step.key.special);
        return true;
      case KeyScript::Answer::kNoKey:
        if (idle) rt.clock.advance(kHeadlessIdleNs);
        return false;
      case KeyScript::Answer::kShot:
        writeScreenshot(*step.path);
        break;
      case KeyScript::Answer::kClose:
        if (rt.windowOpen) windowClosedByUser();
        if (!rt.keys.empty()) return true;
        break;
      case KeyScript::Answer::kUsedUp:
        if (idle) endProgram(0);
        return false;
    }
  }
}

Key scriptReadKey() {
  Runtime& rt = runtime();
  if (!rt.keys.empty()) return rt.keys.pop();
  for (;;) {
    const KeyScript::Step step = rt.script->read();
    if (step.answer == KeyScript::Answer::kKey) return step.key;
    if (step.answer == KeyScript::Answer::kShot) writeScreenshot(*step.path);
    if (step.answer == KeyScript::Answer::kClose && rt.windowOpen) {
      windowClosedByUser();
      if (!rt.keys.empty()) return rt.keys.pop();
    }
    if (step.answer == KeyScript::Answer::kUsedUp) endProgram(0);
  }
}

// Called by the pacing clock before it sleeps. A program's pause is paced work (a loop of
// square roots), and it looks at the keys only after it: while an Esc (also the close button's)
// waits, the work runs without sleeps, so that a stop never waits out a pause.
bool beforePacingSleep() {
  Runtime& rt = runtime();
  // The rest of a long pause comes here a thousand times per ms of it: nothing more to look at.
  if (rt.keys.holds(key::kEsc)) return false;
  std::int64_t now = os::monotonicNs();
  rt.lastPumpNs = now;
  rt.pollStride = rt.pollsUntilLook = 1;
  frameWork(now);
  if (rt.windowOpen || rt.consoleStarted) pump(0, false);
  waitWhileHeld();
  return !rt.keys.holds(key::kEsc);
}

// After each log line. On the first failure the log is given up at once, so that a signal that
// ends the run later does not put the cut log in place of the old file; the end reports it.
void noteLogError() {
  Runtime& rt = runtime();
  if (!std::ferror(rt.textLog)) return;
  rt.textLogError = errno != 0 ? errno : EIO;
  os::abandonWrite(rt.textLog);
  rt.textLog = nullptr;
}

}  // namespace

Runtime& makeRuntime() {
  if (runtimeState == nullptr) runtimeState = new Runtime;
  return *runtimeState;
}

void resetRuntime() {
  Runtime* old = runtimeState;
  Runtime* fresh = new Runtime;
  if (old != nullptr) fresh->programName = std::move(old->programName);
  runtimeState = fresh;
  consoleGather = {};  // its room was the old state's
  delete old;
}

void startClock(bool paced, double speed) {
  runtime().clock.reset(paced, speed, beforePacingSleep);
}

void resetWindowState() {
  Runtime& rt = runtime();
  rt.picture.fill(kWhite);
  rt.texts.clear();
  rt.fore = kBlack;
  rt.back = kWhite;
  rt.textX = 0;
  rt.textY = Picture::kHeight;
}

void closeWindow() {
  Runtime& rt = runtime();
  if (!rt.windowOpen) return;
  if (rt.held) rt.window->showHeld(false);
  rt.window->close();
  rt.windowOpen = false;
  rt.held = false;
  logEvent("close");
}

void windowClosedByUser() {
  Runtime& rt = runtime();
  if (!rt.consoleStarted) endProgram(0);
  closeWindow();
  // The close is never lost, however many keys wait before it.
  if (rt.keys.full()) rt.keys.pop();
  rt.keys.push(key::kEsc);
}

namespace {

// A log written to standard output follows the console's text so far, in the order of events.
void beforeLogLine(Runtime& rt) {
  if (rt.textLog == stdout && rt.consoleStarted) console().flush();
}

}  // namespace

void logEvent(const char* event) {
  Runtime& rt = runtime();
  if (!rt.textLog) return;
  beforeLogLine(rt);
  std::fprintf(rt.textLog, "%s\n", event);
  noteLogError();
}

void logText(int x, int y, const char* text, std::size_t n) {
  Runtime& rt = runtime();
  if (!rt.textLog) return;
  beforeLogLine(rt);
  std::fprintf(rt.textLog, "text\t%d\t%d\t", x, y);
  Utf8Writer<256> utf8;
  auto toLog = [&rt](const char* bytes, std::size_t length) {
    std::fwrite(bytes, 1, length, rt.textLog);
  };
  utf8.write(text, n, toLog);
  utf8.drain(toLog);
  std::fputc('\n', rt.textLog);
  noteLogError();
}

void checkConsoleOutput(bool mayEnd) {
  Runtime& rt = runtime();
  if (!rt.consoleStarted || rt.consoleFailureReported) return;
  const int error = console().writeError();
  if (error == 0) return;
  rt.consoleFailureReported = true;
  // A closed pipe (the reader, say `head`, has all it wants) is a quiet end.
  if (error != EPIPE) {
    rt.outputFailed = true;
    std::string name = error == EBADF ? std::string() : os::standardOutputName();
    if (!name.empty()) name = shown(name).insert(0, 1, ' ');
    std::fprintf(stderr, kOutputFailed, rt.programName.c_str(), name.c_str(),
                 reasonText(error).c_str());
  }
  if (mayEnd) endProgram(error == EPIPE ? kExitOk : kExitFailed);
}

void closeTextLog() {
  Runtime& rt = runtime();
  if (rt.textLog) {
    rt.textLogError = os::commitWrite(rt.textLog);
    rt.textLog = nullptr;
  }
  if (rt.textLogError) {
    rt.outputFailed = true;
    std::fprintf(stderr, kTextLogFailed, rt.programName.c_str(), shown(rt.options.textLog).c_str(),
                 reasonText(rt.textLogError).c_str());
  }
}

void handOverConsoleText() {
  Runtime& rt = runtime();
  char* begin = rt.consoleText.data();
  const auto n = static_cast<std::size_t>(consoleGather.at - begin);
  consoleGather.at = begin;
  ++rt.activity;
  rt.console->write(begin, n);
}

void startConsole() {
  Runtime& rt = runtime();
  if (rt.consoleStarted) return;
  rt.consoleStarted = true;
  rt.console->start();
  consoleGather = {rt.consoleText.data(), rt.consoleText.data() + rt.consoleText.size()};
}

void writeConsoleTextSlow(const char* s, std::size_t n) {
  ++runtime().activity;
  ConsoleBackend& backend = console();  // started, and its room empty
  if (n > consoleGather.room()) {
    backend.write(s, n);
  } else if (n > 0) {
    std::memcpy(consoleGather.at, s, n);
    consoleGather.at += n;
  }
}

namespace {

// A poll inside a work loop: at most once per ms the console's output is checked and the
// backends' events pumped. The clock is read only every pollStride-th time: the stride doubles
// while the looks come sooner than a ms apart, and halves when they come later.
void lookAroundInWork(Runtime& rt) {
  const std::int64_t now = os::coarseMonotonicNs();
  if (now - rt.lastPumpNs < kPumpNs) {
    rt.pollStride = std::min(rt.pollStride * 2, kMaxPollStride);
  } else {
    rt.pollStride = std::max(rt.pollStride / 2, 1);
    rt.lastPumpNs = now;
    checkConsoleOutput(true);
    if (!rt.script) {
      frameWork(now);
      pump(0, false);
      waitWhileHeld();
    }
  }
  rt.pollsUntilLook = rt.pollStride;
}

}  // namespace

bool keyPressed() {
  Runtime& rt = runtime();
  const bool idle =
      rt.activity == rt.activityAtLastPoll && consoleGather.at == rt.gatheredAtLastPoll;
  rt.activityAtLastPoll = rt.activity;
  rt.gatheredAtLastPoll = consoleGather.at;
  if (idle) {
    rt.pollStride = rt.pollsUntilLook = 1;
    checkConsoleOutput(true);
    if (rt.script) return scriptKeyPressed(true);
    if (rt.keys.empty()) waitForInput(kWaitMs);
    return !rt.keys.empty();
  }
  if (--rt.pollsUntilLook <= 0) lookAroundInWork(rt);
  if (!rt.keys.empty()) return true;
  // A script's wait:N counts the polls; once it is used up, a poll only looks at the queue.
  return rt.script && !rt.script->usedUp() && scriptKeyPressed(false);
}

Key readKey() {
  Runtime& rt = runtime();
  checkConsoleOutput(true);
  if (rt.script) return scriptReadKey();
  while (rt.keys.empty()) waitForInput(kWaitMs);
  return rt.keys.pop();
}

void flushKeys() {
  Runtime& rt = runtime();
  if (!rt.script) pump(0, false);
  rt.keys.clear();
}

void presentNow() {
  Runtime& rt = runtime();
  if (presentChanges(rt)) rt.lastPresentNs = os::monotonicNs();
}

}  // namespace platform
