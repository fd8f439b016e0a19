// page_bridge.h - what the backend asks of the page (runner.js, as Module.shell). Each call is
// a plain JavaScript call but for the two waits, which suspend the program (ASYNCIFY) and
// hand the page back to the browser until they are over. Neither returns before the browser
// has run: a wait that ended at once would let a loop around it hold the page for good.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::web::page {

// Shows or hides the canvas of the graphics window.
void showCanvas(bool shown);
// Shows 800 x 650 RGBA pixels, top row first, at the next animation frame: of them the `rows`
// rows from `top`, which changed (with those of earlier calls not yet shown). The page keeps
// reading `rgba` until the next call.
void present(const std::uint32_t* rgba, int top, int rows);
// The texts on the picture (n bytes of UTF-8, one line each, ending in \n), in reading order.
void showTexts(const char* utf8, std::size_t n);
// The console's 25 rows (n bytes of UTF-8, the rows separated by \n) and its cursor.
void showConsole(const char* utf8, std::size_t n, int cursorRow, int cursorColumn);
// Adds n bytes of UTF-8 to the console's scrollback: rows that scrolled off its top, each
// ending in \n (a row may come in more than one piece).
void keepScrollback(const char* utf8, std::size_t n);
// Empties the console's scrollback.
void dropScrollback();
void beep();
// Ends the page's part of the run: the page offers a restart.
void programEnded(int status);

// The next key the page holds: -1 for none; 0 for a named key, whose name (UTF-8, ending in a
// 0 byte) goes into `name`; otherwise the code point of the typed character.
int takeKey(char* name, int capacity);
// Suspends until a key arrives or the page is hidden or shown, from the call on: keys that
// already wait do not end it.
void waitForNews();
// Suspends for one turn of the browser's event loop: it may draw and hand out events.
void giveBack();

// True while the page is hidden (another tab, a minimised browser).
bool hidden();
// Says in the page's title whether the program is held.
void showHeld(bool held);
// Whether the program reads a typed line just now.
void setLineInput(bool on);

}  // namespace platform::web::page
