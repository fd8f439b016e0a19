// runtime.cpp - the program's keys and the rules of waiting for them, in one place.
//
// Every key operation comes here (keyPressed, readKey, flushKeys), and so does the pacing
// clock before it sleeps. The rules, in the order they are applied below:
//
// - Wait or work: a key-pressed poll with no drawing or output since the previous poll is a
//   wait: the picture is shown, the console flushed, and the poll blocks until input comes.
//   A poll inside a work loop only looks at the queue and, at most once per ms, at the events.
// - The input source answers either: the window and console backends (backendInput), or the
//   key script of a headless run (scriptInput), which may also take a screenshot or press the
//   close button when the program asks.
// - Hold: a program that has only the window is held while its window is away, until a key is
//   pressed in it once it is back; that key is swallowed, and no pacing time passes meanwhile.
// - Close: the close button ends a program that has only the window; for one that uses the
//   console too it is an Esc key, and the window goes.
// - A lost display is a close for a program that has its console; any other ends with status 1.
#include "platform/core/runtime.h"

#include <algorithm>

#include "platform/core/messages.h"
#include "platform/os/os.h"

namespace platform {
namespace {

constexpr std::int64_t kLookNs = 1'000'000;
constexpr int kMaxPollStride = 64;
// A wait blocks on the backends' input; its timeout only bounds a wait that nothing could end
// (a backend without a way to wake it), at one wake-up a second.
constexpr int kWaitMs = 1000;
// The window and the console at once, when the window cannot wake the console's wait: the
// console is waited on in short slices between looks at the window.
constexpr int kSharedWaitMs = 5;
// The virtual time a headless program spends in each poll that waits for a key.
constexpr std::int64_t kHeadlessIdleNs = 5'000'000;

// ---- Showing what was done: at most once per frame while the program works, and before it
// waits.

// Hands the rows changed since the last presentation to the window; false when there were none.
bool presentChanges(Runtime& rt) {
  if (!rt.output.windowOpen) return false;
  const bool presented = rt.drawing.picture.changedRows().any();
  if (presented)
    rt.output.window->present(rt.drawing.picture, rt.drawing.picture.takeChangedRows());
  if (rt.drawing.texts.takeChanged()) rt.output.window->showTexts(rt.drawing.texts);
  return presented;
}

// Hands the console's text on; a failed write ends the run (checkConsoleOutput).
void flushConsole(Runtime& rt) {
  if (!rt.output.consoleStarted) return;
  console().flush();
  checkConsoleOutput(true);
}

void frameWork(Runtime& rt, std::int64_t now) {
  if (now - rt.output.lastPresentNs < rt.output.window->presentGapNs()) return;
  rt.output.lastPresentNs = now;
  presentChanges(rt);
  flushConsole(rt);
}

// ---- The backends' events: keys, the close button, a lost display, the hold.

// False once the console's input has ended.
bool pollConsole(Runtime& rt, int timeoutMs, bool waiting) {
  const bool open = console().pollKeys(rt.input.keys, timeoutMs);
  // At the end of piped input a program that waits for a key would wait for ever.
  if (!open && waiting && rt.input.keys.empty() && !rt.output.windowOpen) endProgram(0);
  return open;
}

void windowLost(Runtime& rt) {
  if (rt.output.consoleStarted) {
    windowClosedByUser();
    return;
  }
  rt.output.windowOpen = false;  // nothing of it is left to close
  std::fprintf(stderr, kDisplayLost, rt.programName.c_str());
  endProgram(kExitFailed);
}

void pollWindow(Runtime& rt, int timeoutMs) {
  switch (
      rt.output.window->pollEvents(rt.input.held ? rt.input.heldKeys : rt.input.keys, timeoutMs)) {
    case WindowEvent::kClosed:
      windowClosedByUser();
      return;
    case WindowEvent::kLost:
      windowLost(rt);
      return;
    case WindowEvent::kNone:
      break;
  }
  const bool away = !rt.output.consoleStarted && rt.output.window->away();
  if (away && !rt.input.held) {
    rt.input.held = true;
    rt.output.window->showHeld(true);
  } else if (rt.input.held && !away && !rt.input.heldKeys.empty()) {
    rt.input.held = false;
    rt.output.window->showHeld(false);
  }
  rt.input.heldKeys.clear();
}

// Moves waiting keys of the window and the console into the queue.
void pump(Runtime& rt, int timeoutMs, bool waiting) {
  if (rt.output.windowOpen && rt.output.consoleStarted) {
    pollWindow(rt, 0);
    // With keys waiting, a look at the console without a wait: what was typed behind them (an
    // Esc, say) joins the queue too. An event of the window ends the console's wait.
    const int windowFd = rt.output.window->eventFd();
    if (windowFd < 0) timeoutMs = std::min(timeoutMs, kSharedWaitMs);
    rt.output.console->wakeAlsoOn(windowFd);
    const bool consoleOpen = pollConsole(rt, rt.input.keys.empty() ? timeoutMs : 0, waiting);
    rt.output.console->wakeAlsoOn(-1);
    // An ended console input returns at once: the window waits instead, or the wait would spin.
    if (rt.output.windowOpen) pollWindow(rt, consoleOpen || !rt.input.keys.empty() ? 0 : timeoutMs);
  } else if (rt.output.windowOpen) {
    pollWindow(rt, timeoutMs);
  } else {
    pollConsole(rt, timeoutMs, waiting);
  }
}

// While the program is held its work stops here. Called where the program works (pacing sleeps,
// polls in a work loop); a program that waits for a key waits anyway.
void waitWhileHeld(Runtime& rt) {
  if (!rt.input.held) return;
  while (rt.input.held && rt.output.windowOpen) pollWindow(rt, kWaitMs);
  rt.clock.catchUp();
}

// ---- The two input sources.

class BackendInput final : public InputSource {
 public:
  void wait(Runtime& rt, bool) override {
    presentNow();
    flushConsole(rt);
    pump(rt, kWaitMs, true);
    rt.clock.catchUp();
  }
  void look(Runtime& rt, std::int64_t now) override {
    frameWork(rt, now);
    pump(rt, 0, false);
    waitWhileHeld(rt);
  }
  void beforeFlush(Runtime& rt) override { pump(rt, 0, false); }
};

// The script is asked only when the queue is empty; a step that is no key (a screenshot, the
// close button) is acted on, and the script asked again.
class ScriptInput final : public InputSource {
 public:
  explicit ScriptInput(std::vector<ScriptItem> items) : script_(std::move(items)) {}

  void wait(Runtime& rt, bool read) override { play(rt, read ? kRead : kWait); }
  void look(Runtime&, std::int64_t) override {}
  bool lookAgain(Runtime& rt) override { return !script_.usedUp() && play(rt, kLook); }

 private:
  enum Asked { kWait, kRead, kLook };
  // True when a key came.
  bool play(Runtime& rt, Asked asked) {
    for (;;) {
      const KeyScript::Step step = asked == kRead ? script_.read() : script_.poll();
      switch (step.answer) {
        case KeyScript::Answer::kKey:
          rt.input.keys.push(step.key.code, step.key.special);
          return true;
        case KeyScript::Answer::kNoKey:
          if (asked == kWait) rt.clock.advance(kHeadlessIdleNs);
          return false;
        case KeyScript::Answer::kShot:
          writeScreenshot(*step.path);
          break;
        case KeyScript::Answer::kClose:
          if (rt.output.windowOpen) windowClosedByUser();
          if (!rt.input.keys.empty()) return true;
          break;
        case KeyScript::Answer::kUsedUp:
          if (asked != kLook) endProgram(0);
          return false;
      }
    }
  }

  KeyScript script_;
};

// ---- Work: polls inside a work loop, and the pacing clock's sleeps.

// At most once per ms the console's output is checked and the events taken in. The clock is
// read only every pollStride-th time: the stride doubles while the looks come sooner than a ms
// apart, and halves when they come later.
void lookAroundInWork(Runtime& rt) {
  const std::int64_t now = os::coarseMonotonicNs();
  if (now - rt.input.lastPumpNs < kLookNs) {
    rt.input.pollStride = std::min(rt.input.pollStride * 2, kMaxPollStride);
  } else {
    rt.input.pollStride = std::max(rt.input.pollStride / 2, 1);
    rt.input.lastPumpNs = now;
    checkConsoleOutput(true);
    rt.input.source->look(rt, now);
  }
  rt.input.pollsUntilLook = rt.input.pollStride;
}

// Called by the pacing clock before it sleeps. A program's pause is paced work (a loop of
// square roots), and it looks at the keys only after it: while an Esc (also the close button's)
// waits, the work runs without sleeps, so that a stop never waits out a pause.
bool beforePacingSleep() {
  Runtime& rt = runtime();
  // The rest of a long pause comes here a thousand times per ms of it: nothing more to look at.
  if (rt.input.keys.holds(key::kEsc)) return false;
  const std::int64_t now = os::monotonicNs();
  rt.input.lastPumpNs = now;
  rt.input.pollStride = rt.input.pollsUntilLook = 1;
  frameWork(rt, now);
  if (rt.output.windowOpen || rt.output.consoleStarted) pump(rt, 0, false);
  waitWhileHeld(rt);
  return !rt.input.keys.holds(key::kEsc);
}

}  // namespace

std::unique_ptr<InputSource> backendInput() {
  return std::make_unique<BackendInput>();
}
std::unique_ptr<InputSource> scriptInput(std::vector<ScriptItem> script) {
  return std::make_unique<ScriptInput>(std::move(script));
}

// ---- The key operations.

bool keyPressed() {
  Runtime& rt = runtime();
  Input& in = rt.input;
  const bool idle =
      in.activity == in.activityAtLastPoll && consoleGather.at == in.gatheredAtLastPoll;
  in.activityAtLastPoll = in.activity;
  in.gatheredAtLastPoll = consoleGather.at;
  if (idle) {
    in.pollStride = in.pollsUntilLook = 1;
    checkConsoleOutput(true);
    if (in.keys.empty()) in.source->wait(rt, false);
    return !in.keys.empty();
  }
  if (--in.pollsUntilLook <= 0) lookAroundInWork(rt);
  return !in.keys.empty() || in.source->lookAgain(rt);
}

Key readKey() {
  Runtime& rt = runtime();
  checkConsoleOutput(true);
  while (rt.input.keys.empty()) rt.input.source->wait(rt, true);
  return rt.input.keys.pop();
}

void flushKeys() {
  Runtime& rt = runtime();
  rt.input.source->beforeFlush(rt);
  rt.input.keys.clear();
}

void presentNow() {
  Runtime& rt = runtime();
  if (presentChanges(rt)) rt.output.lastPresentNs = os::monotonicNs();
}

// ---- The window's end, by the program or by the user.

void closeWindow() {
  Runtime& rt = runtime();
  if (!rt.output.windowOpen) return;
  if (rt.input.held) rt.output.window->showHeld(false);
  rt.output.window->close();
  rt.output.windowOpen = false;
  rt.input.held = false;
  logEvent("close");
}

void windowClosedByUser() {
  Runtime& rt = runtime();
  if (!rt.output.consoleStarted) endProgram(0);
  closeWindow();
  // The close is never lost, however many keys wait before it.
  if (rt.input.keys.full()) rt.input.keys.pop();
  rt.input.keys.push(key::kEsc);
}

// ---- The state.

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
  Drawing& d = runtime().drawing;
  d.picture.fill(kWhite);
  d.texts.clear();
  d.fore = kBlack;
  d.back = kWhite;
  d.textX = 0;
  d.textY = Picture::kHeight;
}

}  // namespace platform
