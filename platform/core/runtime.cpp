// runtime.cpp - key input and its wait rules, presentation, the text log.
//
// A key-pressed poll with no drawing or output since the previous poll is a wait loop: it
// blocks for input for a few ms instead of spinning. A poll inside a work loop only looks at
// the queue and, at most once per ms, pumps the backends' events.
#include "platform/core/runtime.h"

#include "platform/core/cp1252.h"
#include "platform/entry.h"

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

// Moves waiting keys of the window and the console into the queue.
void pump(int timeoutMs, bool waiting) {
  Runtime& rt = runtime();
  if (rt.windowOpen && rt.consoleStarted) {
    rt.window->pollEvents(rt.keys, 0);
    bool consoleOpen = true;
    if (rt.keys.empty()) consoleOpen = pollConsole(timeoutMs, waiting);
    // An ended console input returns at once: the window waits instead, or the wait would spin.
    rt.window->pollEvents(rt.keys, consoleOpen || !rt.keys.empty() ? 0 : timeoutMs);
  } else if (rt.windowOpen) {
    rt.window->pollEvents(rt.keys, timeoutMs);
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

[[noreturn]] void endOfScript() {
  endProgram(0);
}

void headlessPause(bool idle) {
  if (idle) runtime().clock.advance(kHeadlessIdleNs);
}

bool scriptKeyPressed(bool idle) {
  Runtime& rt = runtime();
  if (!rt.keys.empty()) return true;
  for (;;) {
    if (rt.waitCount > 0) {
      --rt.waitCount;
      headlessPause(idle);
      return false;
    }
    if (rt.scriptPos == rt.script.size()) {
      if (idle) endOfScript();
      return false;
    }
    const ScriptItem& item = rt.script[rt.scriptPos++];
    switch (item.kind) {
      case ScriptItem::Kind::kShot:
        writeScreenshot(item.path);
        break;
      case ScriptItem::Kind::kWait:
        rt.waitCount += item.count;
        break;
      case ScriptItem::Kind::kKey:
        rt.keys.push(item.code, item.special);
        return true;
    }
  }
}

Key scriptReadKey() {
  Runtime& rt = runtime();
  if (!rt.keys.empty()) return rt.keys.pop();
  rt.waitCount = 0;
  for (;;) {
    if (rt.scriptPos == rt.script.size()) endOfScript();
    const ScriptItem& item = rt.script[rt.scriptPos++];
    if (item.kind == ScriptItem::Kind::kShot) writeScreenshot(item.path);
    if (item.kind == ScriptItem::Kind::kKey) return Key{item.code, item.special};
  }
}

}  // namespace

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
  char utf8[3];
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t length = cp1252ToUtf8(static_cast<unsigned char>(text[i]), utf8);
    std::fwrite(utf8, 1, length, rt.textLog);
  }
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
  if (rt.options.headless) return scriptKeyPressed(idle);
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
  if (rt.options.headless) return scriptReadKey();
  while (rt.keys.empty()) waitForInput(kReadWaitMs);
  return rt.keys.pop();
}

void flushKeys() {
  Runtime& rt = runtime();
  if (!rt.options.headless) pump(0, false);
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

// Called by the pacing clock before it sleeps.
void beforePacingSleep() {
  Runtime& rt = runtime();
  std::int64_t now = PacingClock::realNs();
  rt.lastPumpNs = now;
  frameWork(now);
  if (rt.windowOpen || rt.consoleStarted) pump(0, false);
}

}  // namespace platform
