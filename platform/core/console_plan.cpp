// console_plan.cpp - the page or the size notice for a console screen (console_plan.h).
#include "platform/core/console_plan.h"

#include <algorithm>
#include <cstring>

#include "platform/core/messages.h"
#include "platform/core/number_text.h"

namespace platform {

namespace {

// A size with either part 0 is one the screen did not say.
bool said(ScreenSize size) {
  return size.columns > 0 && size.rows > 0;
}

}  // namespace

bool tooSmallForPage(ScreenSize size) {
  return said(size) &&
         (size.columns < ConsolePage::kColumns || size.rows < ConsolePage::kFewestRows);
}

ConsolePlan::ConsolePlan(const ConsolePage& page, ScreenSize size, std::string_view screen,
                         int heldRows) {
  if (!said(size)) size = {};
  notice_ = tooSmallForPage(size);
  if (notice_) {
    planNotice(size, screen);
  } else {
    planPage(page, std::max(size.rows, heldRows));
  }
}

// Windows-1252, as the page's text.
void ConsolePlan::planNotice(ScreenSize size, std::string_view screen) {
  std::size_t length = 0;
  const auto add = [&](std::string_view piece) {
    const std::size_t n = std::min(piece.size(), noticeText_.size() - length);
    std::memcpy(noticeText_.data() + length, piece.data(), n);
    length += n;
  };
  const auto addNumber = [&](int v) {
    IntegerText room;
    add(integerText(v, 0, room));
  };
  add(kTooSmallBefore);
  add(screen);
  add(kTooSmallNeeds);
  addNumber(ConsolePage::kColumns);
  add(kTooSmallTimes);
  addNumber(ConsolePage::kFewestRows);
  add(kTooSmallNow);
  addNumber(size.columns);
  add(kTooSmallTimes);
  addNumber(size.rows);
  add(kTooSmallEnd);

  const std::string_view text(noticeText_.data(), length);
  const std::size_t width = static_cast<std::size_t>(size.columns);
  const std::size_t needed = (length + width - 1) / width;
  const std::size_t shown = std::min(needed, static_cast<std::size_t>(size.rows));
  for (std::size_t i = 0; i < shown; ++i) {
    lines_[i] = {static_cast<int>(i), text.substr((needed - shown + i) * width, width)};
  }
  lineCount_ = shown;
}

// A screen one row short of the page shows it without its first row while the cursor is on the
// last (ConsolePage::firstShownRow).
void ConsolePlan::planPage(const ConsolePage& page, int screenRows) {
  const int skipped = page.firstShownRow(screenRows);
  for (int r = skipped; r < ConsolePage::kRows; ++r) {
    const std::string_view row = page.row(r);
    const std::size_t end = row.find_last_not_of(' ');
    if (end == std::string_view::npos) continue;
    lines_[lineCount_++] = {r - skipped, row.substr(0, end + 1)};
  }
  cursorRow_ = page.cursorRow() - skipped;
  cursorColumn_ = std::min(page.cursorColumn(), ConsolePage::kColumns - 1);
}

}  // namespace platform
