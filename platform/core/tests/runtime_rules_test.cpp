// runtime_rules_test.cpp - the runtime's rules for waiting, holding and ending, with a fake
// window and console whose events each case scripts: which key poll may block and which only
// looks, the hold while a window is away, the close button, a lost display, and a window and a
// console waited on together. No display, no terminal: the table runs in milliseconds, and a
// failure names the rule that broke (the end-to-end tests under Xvfb, Wine and the browsers say
// only that something did).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/keys.h"
#include "platform/core/runtime.h"
#include "platform/platform.h"
#include "platform/testing/testing.h"

namespace {

using platform::KeyQueue;
using platform::WindowEvent;

// How far the program under test got: the fake window notes it at each poll.
int work = 0;
std::string keysRead;

// What the fake window answers to one pollEvents call.
struct Step {
  WindowEvent event = WindowEvent::kNone;
  const char* keys = "";
  int away = -1;  // 1: put away from now on, 0: back, -1: as it was
};

// A window whose events come from the case's steps. Once they are used up, a wait (a poll
// with a timeout) is answered with a close, so that no case can wait for ever.
class FakeWindow final : public platform::WindowBackend {
 public:
  explicit FakeWindow(std::vector<Step> steps, int fd)
      : steps_(steps.begin(), steps.end()), fd_(fd) {}
  bool open(const char*) override { return true; }
  void close() override {}
  void present(const platform::Picture&, const platform::ChangedRows&) override {}
  WindowEvent pollEvents(KeyQueue& keys, int timeoutMs) override {
    polls.push_back(timeoutMs);
    workAtPoll.push_back(work);
    // A runtime that spins instead of waiting is stopped here, and fails its case.
    if (polls.size() > 10'000) return WindowEvent::kClosed;
    if (steps_.empty()) return timeoutMs > 0 ? WindowEvent::kClosed : WindowEvent::kNone;
    const Step step = steps_.front();
    steps_.pop_front();
    for (const char* k = step.keys; *k != '\0'; ++k) keys.push(static_cast<unsigned char>(*k));
    if (step.away >= 0) away_ = step.away == 1;
    return step.event;
  }
  void maximize() override {}
  void beep() override {}
  bool away() const override { return away_; }
  void showHeld(bool held) override { shownHeld += held ? '+' : '-'; }
  int eventFd() const override { return fd_; }

  std::vector<int> polls;       // each poll's timeout: > 0 a wait, 0 a look
  std::vector<int> workAtPoll;  // `work` at each poll
  std::string shownHeld;        // '+' held shown, '-' shown as it is

 private:
  std::deque<Step> steps_;
  bool away_ = false;
  int fd_;
};

// A console whose keys ("keys") come at its `keysAt`-th poll; a negative `keysAt` is an input
// that has ended (a pipe at its end).
class FakeConsole final : public platform::ConsoleBackend {
 public:
  FakeConsole(const char* keys, int keysAt) : keys_(keys), keysAt_(keysAt) {}
  void start() override {}
  void stop() override {}
  void write(const char*, std::size_t) override {}
  void clearScreen() override {}
  void flush() override {}
  bool pollKeys(KeyQueue& keys, int timeoutMs) override {
    waits.push_back(timeoutMs);
    if (keysAt_ < 0) return false;
    if (static_cast<int>(waits.size()) >= keysAt_) {
      for (const char* k = keys_; *k != '\0'; ++k) keys.push(static_cast<unsigned char>(*k));
      keys_ = "";
    }
    return true;
  }
  void wakeAlsoOn(int fd) override {
    if (fd >= 0) wokenAlsoBy = fd;
  }

  std::vector<int> waits;  // each poll's timeout
  int wokenAlsoBy = -1;

 private:
  const char* keys_;
  int keysAt_;
};

// ---- The programs under test ----

void readOneKey() {
  while (!ColorPlane_KeyPressed()) {
  }
  keysRead += static_cast<char>(ColorPlane_ReadKey());
}

// Waits for a key in the window.
void waitsInTheWindow() {
  ColorPlane_Open();
  readOneKey();
}

// Has the console too (as hanoi): a close or a lost window is an Esc, and the program goes on.
void waitsWithTheConsoleToo() {
  Display_WriteStr("Konsole\n");
  ColorPlane_Open();
  readOneKey();
  readOneKey();
}

// Reads every key up to an Esc.
void readsUpToEsc() {
  Display_WriteStr("Konsole\n");
  ColorPlane_Open();
  while (keysRead.empty() || keysRead.back() != '\x1B') readOneKey();
}

// Draws and polls, as a game does between its steps: each poll only looks.
void works() {
  ColorPlane_Open();
  for (work = 0; work < 3000; ++work) {
    ColorPlane_Dot(static_cast<std::int16_t>(work % 800), 100, 1);
    if (ColorPlane_KeyPressed()) keysRead += static_cast<char>(ColorPlane_ReadKey());
    if (work % 100 == 0)
      std::this_thread::sleep_for(
          std::chrono::milliseconds(1));  // a look once per ms of work at most
  }
}

void worksWithTheConsoleToo() {
  Display_WriteStr("Konsole\n");
  works();
}

struct Case {
  const char* rule;
  void (*program)();
  std::vector<Step> steps;
  int windowFd;             // the fake window's event descriptor, -1 for none
  const char* consoleKeys;  // and at which console poll they come
  int consoleKeysAt;
  int status;        // the run's exit status
  const char* read;  // the keys the program read; nullptr: see check
  std::function<void(const FakeWindow&, const FakeConsole&)> check;
};

bool allLooks(const std::vector<int>& timeouts) {
  return std::all_of(timeouts.begin(), timeouts.end(), [](int t) { return t == 0; });
}

TEST(RuntimeRules, WaitHoldCloseAndLostDisplay) {
  const std::string manyKeys(300, 'q');  // more than the key queue holds
  const Case cases[] = {
      {"a poll with nothing drawn since the last one waits for the key",
       waitsInTheWindow,
       {Step{}, Step{WindowEvent::kNone, "a"}},
       -1,
       "",
       0,
       0,
       "a",
       [](const FakeWindow& w, const FakeConsole&) {
         ASSERT_FALSE(w.polls.empty());
         EXPECT_GT(w.polls.back(), 0) << "the key came to a wait";
         EXPECT_LE(w.polls.size(), 3u) << "no spinning before it";
       }},
      {"a poll inside a work loop only looks",
       works,
       {Step{WindowEvent::kNone, "w"}},
       -1,
       "",
       0,
       0,
       "w",
       [](const FakeWindow& w, const FakeConsole&) {
         EXPECT_TRUE(allLooks(w.polls));
         EXPECT_LT(w.polls.size(), 200u) << "a look at most once per ms";
       }},
      {"a window put away holds the work until it is back and a key is pressed, which is "
       "swallowed",
       works,
       {Step{WindowEvent::kNone, "", 1}, Step{WindowEvent::kNone, "", 0},
        Step{WindowEvent::kNone, "x"}},
       -1,
       "",
       0,
       0,
       "",
       [](const FakeWindow& w, const FakeConsole&) {
         EXPECT_EQ(w.shownHeld, "+-");
         ASSERT_GE(w.polls.size(), 3u);
         EXPECT_GT(w.polls[1], 0) << "held: a wait, not a spin";
         EXPECT_GT(w.polls[2], 0);
         EXPECT_EQ(w.workAtPoll[0], w.workAtPoll[2]) << "no work while held";
       }},
      {"keys while held do not end the hold before the window is back",
       works,
       {Step{WindowEvent::kNone, "", 1}, Step{WindowEvent::kNone, "y"},
        Step{WindowEvent::kNone, "", 0}, Step{WindowEvent::kNone, "x"}},
       -1,
       "",
       0,
       0,
       "",
       [](const FakeWindow& w, const FakeConsole&) {
         EXPECT_EQ(w.shownHeld, "+-");
         ASSERT_GE(w.polls.size(), 4u);
         EXPECT_EQ(w.workAtPoll[0], w.workAtPoll[3]);
       }},
      {"a program with the console too is never held",
       worksWithTheConsoleToo,
       {Step{WindowEvent::kNone, "", 1}, Step{WindowEvent::kNone, "z"}},
       -1,
       "",
       1000,
       0,
       "z",
       [](const FakeWindow& w, const FakeConsole&) {
         EXPECT_EQ(w.shownHeld, "");
         EXPECT_TRUE(allLooks(w.polls));
       }},
      {"the close button ends a program that has only the window, status 0",
       waitsInTheWindow,
       {Step{WindowEvent::kClosed}},
       -1,
       "",
       0,
       0,
       "",
       nullptr},
      {"a lost display ends a program that has only the window, status 1",
       waitsInTheWindow,
       {Step{WindowEvent::kLost}},
       -1,
       "",
       0,
       1,
       "",
       nullptr},
      {"the close button is an Esc for a program with the console, which goes on there",
       waitsWithTheConsoleToo,
       {Step{WindowEvent::kClosed}},
       -1,
       "k",
       3,
       0,
       "\x1B"
       "k",
       [](const FakeWindow&, const FakeConsole& c) {
         EXPECT_GT(c.waits.back(), 0) << "then it waits on the console alone";
       }},
      {"a lost display is an Esc for a program with the console too",
       waitsWithTheConsoleToo,
       {Step{WindowEvent::kLost}},
       -1,
       "k",
       3,
       0,
       "\x1B"
       "k",
       nullptr},
      {"a close is never lost, however many keys wait before it",
       readsUpToEsc,
       {Step{WindowEvent::kClosed, manyKeys.c_str()}},
       -1,
       "",
       1000,
       0,
       nullptr,
       [](const FakeWindow&, const FakeConsole&) {
         EXPECT_FALSE(keysRead.empty());
         EXPECT_EQ(keysRead.back(), '\x1B') << keysRead.size() << " keys read";
       }},
      {"when the console's input has ended, the wait is on the window",
       waitsWithTheConsoleToo,
       {Step{}, Step{}, Step{}, Step{WindowEvent::kNone, "a"}, Step{},
        Step{WindowEvent::kNone, "b"}},
       -1,
       "",
       -1,
       0,
       "ab",
       [](const FakeWindow& w, const FakeConsole&) {
         EXPECT_GT(*std::max_element(w.polls.begin(), w.polls.end()), 0) << "a wait, no spin";
         EXPECT_LT(w.polls.size(), 20u);
       }},
      {"a window without an event descriptor: the console is waited on in short slices",
       waitsWithTheConsoleToo,
       {},
       -1,
       "kk",
       4,
       0,
       "kk",
       [](const FakeWindow& w, const FakeConsole& c) {
         ASSERT_GE(c.waits.size(), 4u);
         for (std::size_t i = 1; i < c.waits.size(); ++i) EXPECT_LE(c.waits[i], 5) << i;
         EXPECT_TRUE(allLooks(w.polls)) << "the window only looked at meanwhile";
       }},
      {"a window with an event descriptor: the console's wait wakes for it too",
       waitsWithTheConsoleToo,
       {},
       42,
       "kk",
       3,
       0,
       "kk",
       [](const FakeWindow&, const FakeConsole& c) {
         EXPECT_EQ(c.wokenAlsoBy, 42);
         EXPECT_GT(*std::max_element(c.waits.begin(), c.waits.end()), 5) << "one long wait";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    ASSERT_TRUE(platform::testing::startHeadless({}));
    platform::Runtime& rt = platform::runtime();
    rt.input.source = platform::backendInput();  // keys from the backends
    auto window = std::make_unique<FakeWindow>(c.steps, c.windowFd);
    auto console = std::make_unique<FakeConsole>(c.consoleKeys, c.consoleKeysAt);
    const FakeWindow& w = *window;
    const FakeConsole& k = *console;
    rt.output.window = std::move(window);
    rt.output.console = std::move(console);
    work = 0;
    keysRead.clear();
    EXPECT_EQ(platform::testing::runMain(c.program), c.status);
    if (c.read) {
      EXPECT_EQ(keysRead, c.read);
    }
    if (c.check) c.check(w, k);
  }
}

}  // namespace
