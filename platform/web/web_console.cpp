// web_console.cpp - the console as an 80 x 25 text grid on the page.
//
// Text goes into the grid as it comes; the page is told the grid (UTF-8) only when the core
// flushes (at most once per display frame, and before each wait) and something changed.
#include <array>

#include "platform/core/cp1252.h"
#include "platform/web/page_bridge.h"
#include "platform/web/text_grid.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_input.h"

namespace platform {
namespace {

class WebConsole final : public ConsoleBackend {
 public:
  void start() override { flush(); }
  void stop() override { flush(); }
  void write(const char* text, std::size_t n) override { grid_.write(text, n); }
  void clearScreen() override { grid_.clear(); }
  void flush() override;
  bool pollKeys(KeyQueue& keys, int timeoutMs) override {
    web::takeKeys(keys, timeoutMs);
    return true;
  }

 private:
  TextGrid grid_;
  // Each cell takes at most 3 bytes of UTF-8; a line feed after each row but the last.
  std::array<char, TextGrid::kRows*(TextGrid::kColumns * 3 + 1)> utf8_{};
};

void WebConsole::flush() {
  if (!grid_.takeChanged()) return;
  std::size_t at = 0;
  for (int r = 0; r < TextGrid::kRows; ++r) {
    if (r > 0) utf8_[at++] = '\n';
    for (char c : grid_.row(r)) at += cp1252ToUtf8(static_cast<unsigned char>(c), &utf8_[at]);
  }
  utf8_[at] = 0;
  web::page::showConsole(utf8_.data(), grid_.cursorRow(), grid_.cursorColumn());
}

}  // namespace

std::unique_ptr<ConsoleBackend> makeWebConsole() {
  return std::make_unique<WebConsole>();
}

}  // namespace platform
