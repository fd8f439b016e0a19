// console_plan.h - what a console shows of its page on a screen of a given size: the page's
// rows, or, on a screen too small for the page, a German notice with the size needed, wrapped
// and cut to fit.
//
// The terminal and the Windows console keep their page here (ConsoleScreen) and plan their
// screen after a resize, after Ctrl+Z / fg and when they start on a screen too small; each then
// only puts the planned lines on the screen with its own calls. No system call, nothing
// allocated.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "platform/core/console_page.h"

namespace platform {

// A screen's visible columns and rows; 0 x 0 when it does not say (a new pseudo-terminal), and
// a size with one part 0 says nothing either.
struct ScreenSize {
  int columns = 0;
  int rows = 0;
  friend bool operator==(ScreenSize, ScreenSize) = default;
};

// True when a screen of `size` cannot show the page: fewer than 80 columns or 24 rows. A screen
// that does not say its size counts as large enough.
bool tooSmallForPage(ScreenSize size);

class ConsolePlan {
 public:
  // Windows-1252 text from the left edge of screen row `row` (0 the top row).
  struct Line {
    int row;
    std::string_view text;
  };

  // Plans `page` on a screen of `size`. `screen` names the screen in the notice ("das
  // Terminal"). `heldRows` are the rows the screen keeps when that is more than it shows (a
  // console buffer behind a smaller window, which follows the cursor): the page is laid out on
  // those, so that it keeps its first row where it can.
  ConsolePlan(const ConsolePage& page, ScreenSize size, std::string_view screen, int heldRows = 0);
  // The lines may point into the plan.
  ConsolePlan(const ConsolePlan&) = delete;
  ConsolePlan& operator=(const ConsolePlan&) = delete;

  // True when the lines are the notice. It is cut into lines of the screen's width, as a
  // terminal that wraps at its right edge shows it; a screen too low for all of them shows the
  // last ones, which hold the sizes, as a terminal that scrolls does. The cursor stays after it.
  bool notice() const { return notice_; }

  // From the top down; the page's rows without their trailing blanks, and none that is blank.
  std::span<const Line> lines() const { return {lines_.data(), lineCount_}; }

  // Where the page puts the cursor after its lines (not with the notice).
  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }

 private:
  // Long enough for the notice with a screen's name and any sizes; a notice on a screen one
  // column wide takes a line per character.
  static constexpr std::size_t kNoticeMax = 160;
  static_assert(kNoticeMax >= ConsolePage::kRows);

  void planNotice(ScreenSize size, std::string_view screen);
  void planPage(const ConsolePage& page, int screenRows);

  bool notice_ = false;
  std::size_t lineCount_ = 0;
  std::array<Line, kNoticeMax> lines_{};
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
  std::array<char, kNoticeMax> noticeText_{};
};

// A console's page and what its screen shows of it: the page, or the notice while the screen is
// too small for the page. The terminal and the Windows console keep one each.
class ConsoleScreen {
 public:
  // Puts text on the page (ConsolePage::write); `show` receives what the screen must show, while
  // it shows the page.
  template <typename Show>
  void write(const char* text, std::size_t n, Show&& show) {
    page_.write(text, n, [&](const char* shown, std::size_t length) {
      if (!notice_) show(shown, length);
    });
  }

  // Blanks the page; true when the screen shows it and is to be cleared as well.
  bool clear() {
    page_.clear();
    return !notice_;
  }

  // The plan for a screen of `size` (ConsolePlan), which the screen shows from then on.
  ConsolePlan fit(ScreenSize size, std::string_view screen, int heldRows = 0) {
    notice_ = tooSmallForPage(size);
    return ConsolePlan(page_, size, screen, heldRows);
  }

  bool showsNotice() const { return notice_; }
  const ConsolePage& page() const { return page_; }

 private:
  ConsolePage page_;
  bool notice_ = false;
};

}  // namespace platform
