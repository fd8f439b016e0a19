// headless.cpp - see headless.h.
#include "platform/backends/headless/headless.h"

#include <cerrno>

#include "platform/core/cp1252.h"
#include "platform/os/os.h"

namespace platform {
namespace {

class HeadlessWindow final : public WindowBackend {
 public:
  explicit HeadlessWindow(bool display) : display_(display) {}
  bool open(const char*) override { return display_; }
  void close() override {}
  void present(const Picture&, const ChangedRows&) override {}
  WindowEvent pollEvents(KeyQueue&, int) override { return WindowEvent::kNone; }
  void maximize() override {}
  void beep() override {}

 private:
  const bool display_;
};

// Text is gathered here and handed to the stream in blocks of a pipe's capacity (which stdio
// then writes whole): a listing of a million lines is a million small writes, and a stream call
// per write, or a pipe write per 4 KB, would cost more than the listing itself. What is gathered
// reaches the stream at flush() and stop(), which the core calls before every wait and at the
// end of a run; on a terminal, at once.
class HeadlessConsole final : public ConsoleBackend {
 public:
  explicit HeadlessConsole(std::FILE* out) : out_(out), interactive_(os::isTerminal(out)) {}
  void start() override {}
  void stop() override { flush(); }
  void write(const char* text, std::size_t n) override {
    utf8_.write(text, n, ToStream{this});
    if (interactive_) flush();
  }
  void clearScreen() override { write("\f", 1); }
  void flush() override {
    utf8_.drain(ToStream{this});
    if (error_ == 0 && std::fflush(out_) != 0) error_ = errno != 0 ? errno : EIO;
  }
  int writeError() const override { return error_; }
  // A headless run has no console input: its keys come from the key script.
  bool pollKeys(KeyQueue&, int) override { return false; }

 private:
  // After a failed write the text is dropped: the runtime ends the run.
  struct ToStream {
    HeadlessConsole* console;
    void operator()(const char* bytes, std::size_t n) const {
      if (console->error_ == 0 && std::fwrite(bytes, 1, n, console->out_) != n)
        console->error_ = errno != 0 ? errno : EIO;
    }
  };

  std::FILE* out_;
  int error_ = 0;
  const bool interactive_;
  Utf8Writer<65536> utf8_;
};

}  // namespace

std::unique_ptr<WindowBackend> makeHeadlessWindow(const Options&) {
  return std::make_unique<HeadlessWindow>(true);
}

std::unique_ptr<WindowBackend> makeWindowWithoutDisplay() {
  return std::make_unique<HeadlessWindow>(false);
}

std::unique_ptr<ConsoleBackend> makeHeadlessConsole(const Options&) {
  return makeHeadlessConsole(stdout);
}

std::unique_ptr<ConsoleBackend> makeHeadlessConsole(std::FILE* out) {
  return std::make_unique<HeadlessConsole>(out);
}

}  // namespace platform
