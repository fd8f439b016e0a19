// headless.cpp - see headless.h.
#include "platform/headless/headless.h"

#include <unistd.h>

#include "platform/core/cp1252.h"

namespace platform {
namespace {

class HeadlessWindow final : public WindowBackend {
 public:
  bool open(const char*) override { return true; }
  void close() override {}
  void present(const Picture&) override {}
  WindowEvent pollEvents(KeyQueue&, int) override { return WindowEvent::kNone; }
  void maximize() override {}
  void beep() override {}
};

// Text is gathered here and handed to the stream in blocks of a pipe's capacity (which stdio
// then writes whole): a listing of a million lines is a million small writes, and a stream call
// per write, or a pipe write per 4 KB, would cost more than the listing itself. What is gathered
// reaches the stream at flush() and stop(), which the core calls before every wait and at the
// end of a run; on a terminal, at once.
class HeadlessConsole final : public ConsoleBackend {
 public:
  explicit HeadlessConsole(std::FILE* out) : out_(out), interactive_(isatty(fileno(out)) == 1) {}
  void start() override {}
  void stop() override { flush(); }
  void write(const char* text, std::size_t n) override {
    utf8_.write(text, n, ToStream{out_});
    if (interactive_) flush();
  }
  void clearScreen() override { write("\f", 1); }
  void flush() override {
    utf8_.drain(ToStream{out_});
    std::fflush(out_);
  }
  // A headless run has no console input: its keys come from the key script.
  bool pollKeys(KeyQueue&, int) override { return false; }

 private:
  struct ToStream {
    std::FILE* out;
    void operator()(const char* bytes, std::size_t n) const { std::fwrite(bytes, 1, n, out); }
  };

  std::FILE* out_;
  const bool interactive_;
  Utf8Writer<65536> utf8_;
};

}  // namespace

std::unique_ptr<WindowBackend> makeHeadlessWindow() {
  return std::make_unique<HeadlessWindow>();
}

std::unique_ptr<ConsoleBackend> makeHeadlessConsole(std::FILE* out) {
  return std::make_unique<HeadlessConsole>(out);
}

}  // namespace platform
