// terminal_console.cpp - the console backend: raw mode, key polling, buffered UTF-8 output,
// and on a terminal the 80 x 25 page, repainted after a resize and after Ctrl+Z / fg.
//
// Dependencies: POSIX (poll, read, write, isatty, ioctl), raw_mode.h, screen_signals.h,
// key_decoder.h, console_plan.h (the page and what the screen shows of it), cp1252.h.
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string_view>

#include "platform/backends/terminal/key_decoder.h"
#include "platform/backends/terminal/raw_mode.h"
#include "platform/backends/terminal/screen_signals.h"
#include "platform/backends/terminal/terminal.h"
#include "platform/core/console_plan.h"
#include "platform/core/cp1252.h"
#include "platform/core/messages.h"

namespace platform {
namespace {

using Millis = KeyDecoder::Millis;

// One read yields at most kReadSize + 1 keys (a waiting Esc, then one per byte), which the
// staging queue (256) always holds: no key is lost, however full the caller's queue is.
constexpr std::size_t kReadSize = 128;
// Text goes out in blocks of this size, and at every wait: a long run into a file or pipe (a
// million moves listed) costs a system call per 64 KiB.
constexpr std::size_t kOutputSize = 65536;

Millis monotonicNow() {
  return std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now().time_since_epoch());
}

class TerminalConsole final : public ConsoleBackend {
 public:
  TerminalConsole(int inputFd, int outputFd)
      : inputFd_(inputFd),
        outputFd_(outputFd),
        inputIsTerminal_(isatty(inputFd) == 1),
        outputIsTerminal_(isatty(outputFd) == 1) {}

  ~TerminalConsole() override { stop(); }

  void start() override {
    if (inputIsTerminal_ && !rawMode_) rawMode_ = enterRawMode(inputFd_);
    if (outputIsTerminal_ && !watching_) {
      watchScreen();
      watching_ = true;
      // The screen is the shell's until the program writes; only a notice goes on it now.
      if (tooSmallForPage(screenSize())) fitScreen();
    }
  }

  void stop() override {
    flush();
    endCursorLine();
    if (rawMode_) leaveRawMode();
    rawMode_ = false;
    if (watching_) unwatchScreen();
    watching_ = false;
  }

  // A pipe or file takes the text as it comes; a terminal gets it through the page, which
  // wraps it at column 80. While the terminal is too small only the page takes it.
  void write(const char* text, std::size_t n) override {
    if (!outputIsTerminal_) {
      output_.write(text, n, sink());
      return;
    }
    screen_.write(text, n, [this](const char* bytes, std::size_t length) {
      output_.write(bytes, length, sink());
    });
  }

  void clearScreen() override {
    if (!outputIsTerminal_) {
      output_.write("\f", 1, sink());
      return;
    }
    if (screen_.clear()) emit(kClear);
  }

  void flush() override {
    if (watching_ && takeScreenChanged()) fitScreen();
    output_.drain(sink());
  }
  bool pollKeys(KeyQueue& keys, int timeoutMs) override;
  void wakeAlsoOn(int fd) override { wakeFd_ = fd; }
  int writeError() const override { return writeError_; }

 private:
  static constexpr std::string_view kClear = "\x1b[H\x1b[2J";

  struct Sink {
    TerminalConsole* console;
    void operator()(const char* bytes, std::size_t n) const { console->writeOut(bytes, n); }
  };
  Sink sink() { return Sink{this}; }
  void emit(std::string_view ascii) { output_.write(ascii.data(), ascii.size(), sink()); }
  void writeOut(const char* bytes, std::size_t n);
  Millis readInput(int timeoutMs);
  void deliverStaged(KeyQueue& keys);
  ScreenSize screenSize() const;
  void fitScreen();
  void moveCursor(int row, int column);

  const int inputFd_;
  const int outputFd_;
  const bool inputIsTerminal_;
  const bool outputIsTerminal_;
  bool rawMode_ = false;
  int writeError_ = 0;  // errno of the first failed write; nothing is written after it

  KeyDecoder decoder_;
  KeyQueue staged_;  // decoded, not yet taken by the caller
  bool inputEnded_ = false;
  Millis lastLook_{-1};  // when the input was last polled
  int wakeFd_ = -1;      // another source whose events end a wait (the window)

  Utf8Writer<kOutputSize> output_;

  // Output to a terminal only.
  ConsoleScreen screen_;
  bool watching_ = false;
};

// The terminal's size; 0 x 0 when it does not say (a new pseudo-terminal).
ScreenSize TerminalConsole::screenSize() const {
  winsize size{};
  if (ioctl(outputFd_, TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_col, size.ws_row};
}

// Draws what the plan for the terminal's size shows: the page anew, or the notice when the
// terminal is too small for it. Only in the foreground: after Ctrl+Z and bg the screen is the
// shell's until fg (which brings a SIGCONT).
void TerminalConsole::fitScreen() {
  const pid_t owner = tcgetpgrp(outputFd_);
  if (owner != -1 && owner != getpgrp()) return;
  output_.drain(sink());  // what is still pending is on the page as well
  const ConsolePlan plan = screen_.fit(screenSize(), kTerminalScreen);
  emit(kClear);
  for (const ConsolePlan::Line& line : plan.lines()) {
    // The notice's lines follow one another by the terminal's own wrap, which keeps them one
    // line for copying and for a terminal that reflows its text.
    if (!plan.notice()) moveCursor(line.row, 0);
    output_.write(line.text.data(), line.text.size(), sink());
  }
  if (!plan.notice()) moveCursor(plan.cursorRow(), plan.cursorColumn());
  output_.drain(sink());
}

// The plan counts rows and columns from 0, the terminal from 1.
void TerminalConsole::moveCursor(int row, int column) {
  char move[32];
  const int n = std::snprintf(move, sizeof move, "\x1b[%d;%dH", row + 1, column + 1);
  emit({move, static_cast<std::size_t>(n)});
}

// A closed pipe, a full disk or a hung-up terminal takes nothing more: what is left is dropped,
// and the runtime hears of it through writeError().
// The page has taken the text before it is written: its cursor is where the terminal's will be.
void TerminalConsole::writeOut(const char* bytes, std::size_t length) {
  std::size_t done = 0;
  while (done < length && writeError_ == 0) {
    const ssize_t n = ::write(outputFd_, bytes + done, length - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{outputFd_, POLLOUT, 0};
      ::poll(&p, 1, -1);
    } else if (n == 0 || errno != EINTR) {
      writeError_ = n == 0 ? EIO : errno;
    }
  }
  if (outputIsTerminal_ && writeError_ == 0)
    noteCursorMidLine(outputFd_, screen_.page().cursorColumn() != 0);
}

// Without a wait the input is looked at no more than once per millisecond, so that a poll
// loop costs a clock read per call, not a system call.
bool TerminalConsole::pollKeys(KeyQueue& keys, int timeoutMs) {
  if (watching_ && takeScreenChanged()) fitScreen();
  if (staged_.empty() && !inputEnded_) {
    Millis now = monotonicNow();
    if (timeoutMs > 0 && keys.empty()) {
      const auto escDue = decoder_.escDueIn(now);
      now = readInput(escDue ? std::min(timeoutMs, static_cast<int>(escDue->count())) : timeoutMs);
    } else if (now != lastLook_) {
      now = readInput(0);
    }
    decoder_.expire(now, staged_);
  }
  deliverStaged(keys);
  return !inputEnded_ || !staged_.empty() || !keys.empty();
}

// Reads what is there, after waiting up to timeoutMs for it; the time after the wait.
Millis TerminalConsole::readInput(int timeoutMs) {
  pollfd fds[2] = {{inputFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
  const pollfd& p = fds[0];
  const int ready = ::poll(fds, timeoutMs > 0 && wakeFd_ >= 0 ? 2 : 1, timeoutMs);
  const Millis now = monotonicNow();
  lastLook_ = now;
  // Nothing yet, a signal (Ctrl+Z, fg) cut the wait short, or only the other source woke it.
  if (ready <= 0 || p.revents == 0) return now;
  std::array<char, kReadSize> bytes;
  const ssize_t n = (p.revents & POLLNVAL) != 0 ? 0 : ::read(inputFd_, bytes.data(), bytes.size());
  if (n > 0) {
    decoder_.feed(std::string_view(bytes.data(), static_cast<std::size_t>(n)), now, staged_);
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
    decoder_.finish(staged_);
    inputEnded_ = true;
  }
  return now;
}

void TerminalConsole::deliverStaged(KeyQueue& keys) {
  while (!staged_.empty() && !keys.full()) {
    const Key k = staged_.pop();
    keys.push(k.code, k.special);
  }
}

}  // namespace

std::unique_ptr<ConsoleBackend> makeTerminalConsole(const Options&) {
  return makeTerminalConsole(0, 1);
}

std::unique_ptr<ConsoleBackend> makeTerminalConsole(int inputFd, int outputFd) {
  return std::make_unique<TerminalConsole>(inputFd, outputFd);
}

}  // namespace platform
