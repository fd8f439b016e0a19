// web_window.cpp - the graphics window on the page's <canvas>.
//
// The rows that changed are turned upright into RGBA at each presentation (the core presents
// at most once per display frame and before each wait); the page puts those rows on the canvas
// at the next animation frame and scales it like the desktop window. The texts on the picture
// go to the page as text when they changed, for its screen-reader region.
#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/backends/web/page_bridge.h"
#include "platform/backends/web/web.h"
#include "platform/backends/web/web_input.h"
#include "platform/core/cp1252.h"
#include "platform/core/window_view.h"

namespace platform {
namespace {

constexpr int kWidth = Picture::kWidth;
constexpr int kHeight = Picture::kHeight;

class WebWindow final : public WindowBackend {
 public:
  bool open(const char* title) override {
    view_.opened(title);  // the page shows its own title, held or not
    web::page::showCanvas(true);
    return true;
  }
  void close() override {
    view_.closed();
    web::page::showCanvas(false);
  }
  void present(const Picture& picture, const ChangedRows& changed) override;
  void showTexts(const TextLayer& texts) override;
  void programEnded(int status) override { web::page::programEnded(status); }
  // A page has no close button of its own: leaving it ends everything at once.
  WindowEvent pollEvents(KeyQueue& keys, int timeoutMs) override {
    web::takeKeys(keys, timeoutMs);
    return WindowEvent::kNone;
  }
  void maximize() override {}
  void beep() override { web::page::beep(); }
  // The page is the window: it is away while hidden (another tab, a minimised browser).
  bool away() const override { return web::page::hidden(); }
  std::int64_t presentGapNs() const override { return kDisplayFrameNs / 2; }
  void showHeld(bool held) override;
  // The page offers the keys of a typed line (digits, comma, Backspace, Enter) meanwhile.
  void setLineInput(bool on) override { web::page::setLineInput(on); }

 private:
  // Turns the rows that changed upright into rgba_ and hands them on.
  void draw();

  WindowView view_;  // at 1:1: the page scales the canvas
  // 0xAABBGGRR: the bytes R, G, B, A in memory, as a canvas takes them.
  std::array<std::uint32_t, kWidth * kHeight> rgba_{};
  // The texts in reading order: a blank and a character per cell at most, and the line ends.
  std::array<char, 2 * TextLayer::kCapacity + 64> textCp1252_{};
  std::array<char, 3 * (2 * TextLayer::kCapacity + 64)> textUtf8_{};
};

void WebWindow::present(const Picture& picture, const ChangedRows& changed) {
  view_.present(picture, changed);
  draw();
}

// The held look is the core's, as in the desktop window; the picture itself stays as it is.
void WebWindow::showHeld(bool held) {
  web::page::showHeld(held);
  if (view_.hold(held)) draw();
}

void WebWindow::showTexts(const TextLayer& texts) {
  const std::size_t n = texts.read(textCp1252_.data(), textCp1252_.size());
  std::size_t length = 0;
  for (std::size_t i = 0; i < n; ++i)
    length += cp1252ToUtf8(static_cast<unsigned char>(textCp1252_[i]), textUtf8_.data() + length);
  web::page::showTexts(textUtf8_.data(), length);
}

void WebWindow::draw() {
  view_.fit(kWidth, kHeight);
  int top = kHeight, bottom = -1;  // the canvas's rows that changed
  for (const WindowView::Run& run : view_.runs(false)) {
    std::uint32_t* rows = rgba_.data() + static_cast<std::ptrdiff_t>(run.first) * kWidth;
    view_.scaleRows(run.first, run.last, rows, kWidth * 4);
    for (std::uint32_t* p = rows; p != rows + (run.last - run.first + 1) * kWidth; ++p)
      *p = 0xFF000000u | ((*p & 0xFFu) << 16) | (*p & 0xFF00u) | ((*p >> 16) & 0xFFu);
    top = std::min(top, run.first);
    bottom = std::max(bottom, run.last);
  }
  if (bottom >= top) web::page::present(rgba_.data(), top, bottom - top + 1);
}

}  // namespace

std::unique_ptr<WindowBackend> makeWebWindow(const Options&) {
  return std::make_unique<WebWindow>();
}

}  // namespace platform
