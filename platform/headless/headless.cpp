// headless.cpp - see headless.h.
#include "platform/headless/headless.h"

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

class HeadlessConsole final : public ConsoleBackend {
 public:
  explicit HeadlessConsole(std::FILE* out) : out_(out) {}
  void start() override {}
  void stop() override { flush(); }
  void write(const char* text, std::size_t n) override {
    char utf8[3];
    for (std::size_t i = 0; i < n; ++i) {
      unsigned char c = static_cast<unsigned char>(text[i]);
      if (c < 0x80) {
        std::fputc(c, out_);
      } else {
        std::fwrite(utf8, 1, cp1252ToUtf8(c, utf8), out_);
      }
    }
  }
  void clearScreen() override { std::fputc('\f', out_); }
  void flush() override { std::fflush(out_); }
  bool pollKeys(KeyQueue&, int) override { return true; }

 private:
  std::FILE* out_;
};

}  // namespace

std::unique_ptr<WindowBackend> makeHeadlessWindow() { return std::make_unique<HeadlessWindow>(); }

std::unique_ptr<ConsoleBackend> makeHeadlessConsole(std::FILE* out) {
  return std::make_unique<HeadlessConsole>(out);
}

}  // namespace platform
