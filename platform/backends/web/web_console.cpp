// web_console.cpp - the console as an 80 x 25 text grid on the page.
//
// Text goes onto the core's console page as it comes; the page is told the whole grid (UTF-8)
// only when the core flushes (at most once per display frame, and before each wait) and
// something changed, together with the rows that scrolled off the top since, for its
// scrollback.
#include <algorithm>
#include <array>
#include <string_view>

#include "platform/backends/web/page_bridge.h"
#include "platform/backends/web/web.h"
#include "platform/backends/web/web_input.h"
#include "platform/core/console_page.h"
#include "platform/core/cp1252.h"

namespace platform {
namespace {

// Room for a whole page, so that it reaches the page in one piece: each cell takes at most 3
// bytes of UTF-8, and a line feed follows each row but the last.
constexpr std::size_t kPageBytes = ConsolePage::kRows * (ConsolePage::kColumns * 3 + 1);
constexpr std::size_t kColumns = ConsolePage::kColumns;
// Rows kept after they scrolled off the page, as a terminal keeps them.
constexpr std::size_t kScrollbackRows = 1000;

class WebConsole final : public ConsoleBackend {
 public:
  void start() override { flush(); }
  void stop() override { flush(); }
  void write(const char* text, std::size_t n) override {
    // The grid is drawn whole at flush(): nothing to show on the way.
    page_.write(
        text, n, [](const char*, std::size_t) {},
        [this](std::string_view row) {
          row.copy(&left_[(leftRows_++ % kScrollbackRows) * kColumns], kColumns);
        });
    changed_ = true;
  }
  // A clear page starts a new scrollback: a menu drawn again and again would fill it.
  void clearScreen() override {
    page_.clear();
    leftRows_ = 0;
    dropScrollback_ = true;
    changed_ = true;
  }
  void flush() override;
  // The page's keys never run out.
  bool pollKeys(KeyQueue& keys, int timeoutMs) override {
    web::takeKeys(keys, timeoutMs);
    return true;
  }

 private:
  // Hands the rows that scrolled off since the last flush to the page's scrollback.
  void flushScrollback();

  ConsolePage page_;
  bool changed_ = true;  // a new console shows its blank page at start()
  Utf8Writer<kPageBytes> utf8_;
  // The last rows that scrolled off, a ring of kScrollbackRows, and how many left since the
  // last flush (the ring holds the last kScrollbackRows of them).
  std::array<char, kScrollbackRows * kColumns> left_;
  std::size_t leftRows_ = 0;
  bool dropScrollback_ = false;
};

void WebConsole::flushScrollback() {
  if (dropScrollback_) web::page::dropScrollback();
  dropScrollback_ = false;
  const std::size_t rows = std::min(leftRows_, kScrollbackRows);
  auto toPage = [](const char* bytes, std::size_t n) { web::page::keepScrollback(bytes, n); };
  for (std::size_t i = leftRows_ - rows; i < leftRows_; ++i) {
    utf8_.write(&left_[(i % kScrollbackRows) * kColumns], kColumns, toPage);
    utf8_.write("\n", 1, toPage);
  }
  utf8_.drain(toPage);
  leftRows_ = 0;
}

void WebConsole::flush() {
  if (!changed_) return;
  changed_ = false;
  flushScrollback();
  // A full row shows its cursor on its last column until the next character wraps.
  const int column = page_.cursorColumn() < ConsolePage::kColumns ? page_.cursorColumn()
                                                                  : ConsolePage::kColumns - 1;
  auto toPage = [&](const char* bytes, std::size_t n) {
    web::page::showConsole(bytes, n, page_.cursorRow(), column);
  };
  for (int r = 0; r < ConsolePage::kRows; ++r) {
    if (r > 0) utf8_.write("\n", 1, toPage);
    utf8_.write(page_.row(r).data(), ConsolePage::kColumns, toPage);
  }
  utf8_.drain(toPage);
}

}  // namespace

std::unique_ptr<ConsoleBackend> makeWebConsole(const Options&) {
  return std::make_unique<WebConsole>();
}

}  // namespace platform
