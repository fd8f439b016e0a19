// headless.cpp - see headless.h.
#include "platform/headless/headless.h"

#include <unistd.h>

#include <array>

#include "platform/core/cp1252.h"

namespace platform {
namespace {

class HeadlessWindow final : public WindowBackend {
 public:
  bool open(const char*) override { return true; }
  void close() override {}
  void present(const Picture&) override {}
  void pollEvents(KeyQueue&, int) override {}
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
    for (std::size_t i = 0; i < n; ++i) {
      if (buffer_.size() - length_ < 3) drain();
      const unsigned char c = static_cast<unsigned char>(text[i]);
      if (c < 0x80) {
        buffer_[length_++] = static_cast<char>(c);
      } else {
        length_ += cp1252ToUtf8(c, &buffer_[length_]);
      }
    }
    if (interactive_) flush();
  }
  void clearScreen() override { write("\f", 1); }
  void flush() override {
    drain();
    std::fflush(out_);
  }
  bool pollKeys(KeyQueue&, int) override { return true; }

 private:
  void drain() {
    std::fwrite(buffer_.data(), 1, length_, out_);
    length_ = 0;
  }

  std::FILE* out_;
  const bool interactive_;
  std::array<char, 65536> buffer_{};
  std::size_t length_ = 0;
};

}  // namespace

std::unique_ptr<WindowBackend> makeHeadlessWindow() {
  return std::make_unique<HeadlessWindow>();
}

std::unique_ptr<ConsoleBackend> makeHeadlessConsole(std::FILE* out) {
  return std::make_unique<HeadlessConsole>(out);
}

}  // namespace platform
