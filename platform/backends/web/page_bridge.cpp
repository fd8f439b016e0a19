// page_bridge.cpp - see page_bridge.h. Emscripten only.
#include "platform/backends/web/page_bridge.h"

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(void, pageShowCanvas, (int shown), { Module.shell.showCanvas(shown !== 0); });
// The page views the whole 800 x 650 frame, 800 * 650 * 4 = 2,080,000 bytes from `rgba` in the
// wasm heap; `top` and `rows` only say which rows changed.
EM_JS(void, pagePresent, (const void* rgba, int top, int rows), {
  Module.shell.present(HEAPU8.subarray(rgba, rgba + 800 * 650 * 4), top, rows);
});
EM_JS(void, pageShowTexts, (const char* utf8, int n), {
  Module.shell.showTexts(UTF8ToString(utf8, n));
});
EM_JS(void, pageShowConsole, (const char* utf8, int n, int row, int column), {
  Module.shell.showConsole(UTF8ToString(utf8, n), row, column);
});
EM_JS(void, pageKeepScrollback, (const char* utf8, int n), {
  Module.shell.keepScrollback(UTF8ToString(utf8, n));
});
EM_JS(void, pageDropScrollback, (), { Module.shell.dropScrollback(); });
EM_JS(void, pageBeep, (), { Module.shell.beep(); });
EM_JS(void, pageProgramEnded, (int status), { Module.shell.programEnded(status); });
// A page key of null becomes -1 and a number passes through as the code point; a name is copied
// into `name` as UTF-8 with its 0 byte, at most `capacity` bytes, and 0 is returned.
EM_JS(int, pageTakeKey, (char* name, int capacity), {
  const key = Module.shell.takeKey();
  if (key === null) return -1;
  if (typeof key === "number") return key;
  stringToUTF8(key, name, capacity);
  return 0;
});
// EM_ASYNC_JS makes the program suspend under ASYNCIFY until the awaited promise settles.
EM_ASYNC_JS(void, pageWaitForNews, (), { await Module.shell.waitForNews(); });
EM_ASYNC_JS(void, pageGiveBack, (), { await Module.shell.giveBack(); });
// JavaScript's boolean crosses as 1 or 0, since only numbers pass here.
EM_JS(int, pageHidden, (), { return Module.shell.hidden() ? 1 : 0; });
EM_JS(void, pageShowHeld, (int held), { Module.shell.showHeld(held !== 0); });
EM_JS(void, pageSetLineInput, (int on), { Module.shell.setLineInput(on !== 0); });
// clang-format on

}  // namespace

namespace platform::web::page {

void showCanvas(bool shown) {
  pageShowCanvas(shown ? 1 : 0);
}
void present(const std::uint32_t* rgba, int top, int rows) {
  pagePresent(rgba, top, rows);
}
void showTexts(const char* utf8, std::size_t n) {
  // The byte count is narrowed to int for the JavaScript side, where UTF8ToString reads at most n
  // bytes.
  pageShowTexts(utf8, static_cast<int>(n));
}
void showConsole(const char* utf8, std::size_t n, int cursorRow, int cursorColumn) {
  pageShowConsole(utf8, static_cast<int>(n), cursorRow, cursorColumn);
}
void keepScrollback(const char* utf8, std::size_t n) {
  pageKeepScrollback(utf8, static_cast<int>(n));
}
void dropScrollback() {
  pageDropScrollback();
}
void beep() {
  pageBeep();
}
void programEnded(int status) {
  pageProgramEnded(status);
}
int takeKey(char* name, int capacity) {
  return pageTakeKey(name, capacity);
}
void waitForNews() {
  // Returns only once the page's promise has settled, so the browser has had its turn.
  pageWaitForNews();
}
void giveBack() {
  pageGiveBack();
}
bool hidden() {
  // Any nonzero answer from the page counts as hidden.
  return pageHidden() != 0;
}
void showHeld(bool held) {
  pageShowHeld(held ? 1 : 0);
}

void setLineInput(bool on) {
  pageSetLineInput(on ? 1 : 0);
}

}  // namespace platform::web::page
