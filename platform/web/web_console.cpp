// web_console.cpp - the console as an 80 x 25 text grid on the page.
//
// Text goes into the grid as it comes; the page is told the grid (UTF-8) only when the core
// flushes (at most once per display frame, and before each wait) and something changed.
#include "platform/core/cp1252.h"
#include "platform/web/page_bridge.h"
#include "platform/web/text_grid.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_input.h"

namespace platform {
namespace {

// Room for a whole page, so that it reaches the page in one piece: each cell takes at most 3
// bytes of UTF-8, and a line feed follows each row but the last.
constexpr std::size_t kPageBytes = TextGrid::kRows * (TextGrid::kColumns * 3 + 1);

class WebConsole final : public ConsoleBackend {
 public:
  void start() override { flush(); }
  void stop() override { flush(); }
  void write(const char* text, std::size_t n) override { grid_.write(text, n); }
  void clearScreen() override { grid_.clear(); }
  void flush() override;
  // The page's keys never run out.
  bool pollKeys(KeyQueue& keys, int timeoutMs) override {
    web::takeKeys(keys, timeoutMs);
    return true;
  }

 private:
  TextGrid grid_;
  Utf8Writer<kPageBytes> utf8_;
};

void WebConsole::flush() {
  if (!grid_.takeChanged()) return;
  auto toPage = [this](const char* bytes, std::size_t n) {
    web::page::showConsole(bytes, n, grid_.cursorRow(), grid_.cursorColumn());
  };
  for (int r = 0; r < TextGrid::kRows; ++r) {
    if (r > 0) utf8_.write("\n", 1, toPage);
    utf8_.write(grid_.row(r).data(), TextGrid::kColumns, toPage);
  }
  utf8_.drain(toPage);
}

}  // namespace

std::unique_ptr<ConsoleBackend> makeWebConsole() {
  return std::make_unique<WebConsole>();
}

}  // namespace platform
