// terminal_console.cpp - the console backend: raw mode, key polling, buffered UTF-8 output.
//
// Dependencies: POSIX (poll, read, write, isatty), raw_mode.h, key_decoder.h, cp1252.h.
#include "platform/terminal/terminal_console.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <string_view>

#include "platform/core/cp1252.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/raw_mode.h"

namespace platform {
namespace {

using Millis = KeyDecoder::Millis;

// One read yields at most kReadSize + 1 keys (a waiting Esc, then one per byte), which the
// staging queue (256) always holds: no key is lost, however full the caller's queue is.
constexpr std::size_t kReadSize = 128;
constexpr std::size_t kOutputSize = 4096;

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
  }

  void stop() override {
    flush();
    if (rawMode_) leaveRawMode();
    rawMode_ = false;
  }

  void write(const char* text, std::size_t n) override {
    output_.write(text, n,
                  [this](const char* bytes, std::size_t length) { writeOut(bytes, length); });
  }

  void clearScreen() override {
    constexpr std::string_view kClear = "\x1b[H\x1b[2J";
    if (outputIsTerminal_) {
      write(kClear.data(), kClear.size());
    } else {
      write("\f", 1);
    }
  }

  void flush() override {
    output_.drain([this](const char* bytes, std::size_t n) { writeOut(bytes, n); });
  }
  bool pollKeys(KeyQueue& keys, int timeoutMs) override;

 private:
  void writeOut(const char* bytes, std::size_t n);
  Millis readInput(int timeoutMs);
  void deliverStaged(KeyQueue& keys);

  const int inputFd_;
  const int outputFd_;
  const bool inputIsTerminal_;
  const bool outputIsTerminal_;
  bool rawMode_ = false;

  KeyDecoder decoder_;
  KeyQueue staged_;  // decoded, not yet taken by the caller
  bool inputEnded_ = false;
  Millis lastLook_{-1};  // when the input was last polled

  Utf8Writer<kOutputSize> output_;
};

// A closed pipe or a hung-up terminal takes nothing more: what is left is dropped.
void TerminalConsole::writeOut(const char* bytes, std::size_t length) {
  std::size_t done = 0;
  while (done < length) {
    const ssize_t n = ::write(outputFd_, bytes + done, length - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{outputFd_, POLLOUT, 0};
      ::poll(&p, 1, -1);
    } else if (n < 0 && errno != EINTR) {
      break;
    }
  }
}

// Without a wait the input is looked at no more than once per millisecond, so that a poll
// loop costs a clock read per call, not a system call.
bool TerminalConsole::pollKeys(KeyQueue& keys, int timeoutMs) {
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
  pollfd p{inputFd_, POLLIN, 0};
  const int ready = ::poll(&p, 1, timeoutMs);
  const Millis now = monotonicNow();
  lastLook_ = now;
  if (ready <= 0) return now;  // nothing yet, or a signal (Ctrl+Z, fg) cut the wait short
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

std::unique_ptr<ConsoleBackend> makeTerminalConsole() {
  return makeTerminalConsole(0, 1);
}

std::unique_ptr<ConsoleBackend> makeTerminalConsole(int inputFd, int outputFd) {
  return std::make_unique<TerminalConsole>(inputFd, outputFd);
}

}  // namespace platform
