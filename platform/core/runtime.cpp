// runtime.cpp - key input and its wait rules, presentation, the text log.
//
// A key-pressed poll with no drawing or output since the previous poll is a wait loop: it
// blocks for input for a few ms instead of spinning. A poll inside a work loop only looks at
// the queue and, at most once per ms, pumps the backends' events.
#include "platform/core/runtime.h"

#include "platform/core/cp1252.h"

namespace platform {
namespace {

constexpr std::int64_t kPumpNs = 1'000'000;
constexpr std::int64_t kFrameNs = 16'666'667;
constexpr int kIdleWaitMs = 5;
constexpr int kReadWaitMs = 20;
constexpr std::int64_t kHeadlessIdleNs = 5'000'000;

// False once the console's input has ended.
bool pollConsole(int timeoutMs, bool waiting) {
  Runtime& rt = runtime();
  bool open = console().pollKeys(rt.keys, timeoutMs);
  // At the end of piped input a program that waits for a key would wait for ever.
  if (!open && waiting && rt.keys.empty() && !rt.windowOpen) endProgram(0);
  return open;
}

// The user closed the window: the program ends.
void pollWindow(int timeoutMs) {
  Runtime& rt = runtime();
  if (rt.window->pollEvents(rt.keys, timeoutMs) == WindowEvent::kClosed) endProgram(0);
}

// Moves waiting keys of the window and the console into the queue.
void pump(int timeoutMs, bool waiting) {
  Runtime& rt = runtime();
  if (rt.windowOpen && rt.consoleStarted) {
    pollWindow(0);
    bool consoleOpen = true;
    if (rt.keys.empty()) consoleOpen = pollConsole(timeoutMs, waiting);
    // An ended console input returns at once: the window waits instead, or the wait would spin.
    pollWindow(consoleOpen || !rt.keys.empty() ? 0 : timeoutMs);
  } else if (rt.windowOpen) {
    pollWindow(timeoutMs);
  } else {
    pollConsole(timeoutMs, waiting);
  }
}

// Presents and flushes at most once per frame while the program works.
void frameWork(std::int64_t now) {
  Runtime& rt = runtime();
  if (now - rt.lastPresentNs < kFrameNs) return;
  rt.lastPresentNs = now;
  if (rt.windowOpen && rt.dirty) {
    rt.window->present(rt.picture);
    rt.dirty = false;
  }
  if (rt.consoleStarted) rt.console->flush();
}

void waitForInput(int timeoutMs) {
  Runtime& rt = runtime();
  presentNow();
  if (rt.consoleStarted) rt.console->flush();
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
    if (step.answer == KeyScript::Answer::kUsedUp) endProgram(0);
  }
}

// Called by the pacing clock before it sleeps.
void beforePacingSleep() {
  Runtime& rt = runtime();
  std::int64_t now = PacingClock::realNs();
  rt.lastPumpNs = now;
  frameWork(now);
  if (rt.windowOpen || rt.consoleStarted) pump(0, false);
}

}  // namespace

void resetRuntime() {
  Runtime*& slot = runtimeSlot();
  Runtime* old = slot;
  slot = new Runtime;
  slot->programName = std::move(old->programName);
  delete old;
}

void startClock(bool paced, double speed) {
  runtime().clock.reset(paced, speed, beforePacingSleep);
}

void resetWindowState() {
  Runtime& rt = runtime();
  rt.picture.fill(kWhite);
  rt.fore = kBlack;
  rt.back = kWhite;
  rt.textX = 0;
  rt.textY = Picture::kHeight;
}

void logEvent(const char* event) {
  Runtime& rt = runtime();
  if (rt.textLog) std::fprintf(rt.textLog, "%s\n", event);
}

void logText(int x, int y, const char* text, std::size_t n) {
  Runtime& rt = runtime();
  if (!rt.textLog) return;
  std::fprintf(rt.textLog, "text\t%d\t%d\t", x, y);
  Utf8Writer<256> utf8;
  auto toLog = [&rt](const char* bytes, std::size_t length) {
    std::fwrite(bytes, 1, length, rt.textLog);
  };
  utf8.write(text, n, toLog);
  utf8.drain(toLog);
  std::fputc('\n', rt.textLog);
}

ConsoleBackend& console() {
  Runtime& rt = runtime();
  if (!rt.consoleStarted) {
    rt.consoleStarted = true;
    rt.console->start();
  }
  return *rt.console;
}

bool keyPressed() {
  Runtime& rt = runtime();
  bool idle = rt.activity == rt.activityAtLastPoll;
  rt.activityAtLastPoll = rt.activity;
  if (rt.script) return scriptKeyPressed(idle);
  if (!rt.keys.empty()) return true;
  if (idle) {
    waitForInput(kIdleWaitMs);
  } else {
    std::int64_t now = PacingClock::realNs();
    if (now - rt.lastPumpNs >= kPumpNs) {
      rt.lastPumpNs = now;
      frameWork(now);
      pump(0, false);
    }
  }
  return !rt.keys.empty();
}

Key readKey() {
  Runtime& rt = runtime();
  if (rt.script) return scriptReadKey();
  while (rt.keys.empty()) waitForInput(kReadWaitMs);
  return rt.keys.pop();
}

void flushKeys() {
  Runtime& rt = runtime();
  if (!rt.script) pump(0, false);
  rt.keys.clear();
}

void presentNow() {
  Runtime& rt = runtime();
  if (rt.windowOpen && rt.dirty) {
    rt.window->present(rt.picture);
    rt.dirty = false;
    rt.lastPresentNs = PacingClock::realNs();
  }
}

}  // namespace platform
