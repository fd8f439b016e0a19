// terminal_console.cpp - placeholder until the terminal backend lands: plain streams.
#include "platform/terminal/terminal_console.h"

#include <unistd.h>

namespace platform {
namespace {

class PlainConsole final : public ConsoleBackend {
 public:
  void start() override {}
  void stop() override {}
  void write(const char* text, std::size_t n) override { (void)!::write(1, text, n); }
  void clearScreen() override { write("\f", 1); }
  void flush() override {}
  bool pollKeys(KeyQueue&, int) override { return false; }
};

}  // namespace

std::unique_ptr<ConsoleBackend> makeTerminalConsole() { return std::make_unique<PlainConsole>(); }

}  // namespace platform
