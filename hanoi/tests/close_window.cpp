// close_window.cpp - test tool: presses the close button of the top-level X window with the
// given title, as a window manager would (WM_DELETE_WINDOW). Waits up to 5 s for the window.
// Usage: close_window TITLE   (DISPLAY names the X server); exit status 1 when not found.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/backends/sdl2/tests/close_button.h"

namespace {

Window findWindow(Display* x, Window parent, const char* title) {
  Window root, up, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(x, parent, &root, &up, &children, &count)) return 0;
  Window found = 0;
  for (unsigned k = 0; k < count && !found; ++k) {
    char* name = nullptr;
    if (XFetchName(x, children[k], &name) && name) {
      if (std::strcmp(name, title) == 0) found = children[k];
      XFree(name);
    }
    if (!found) found = findWindow(x, children[k], title);
  }
  if (children) XFree(children);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  Display* x = XOpenDisplay(nullptr);
  if (!x) return 1;
  Window w = 0;
  for (int tries = 0; tries < 50 && !w; ++tries) {
    w = findWindow(x, DefaultRootWindow(x), argv[1]);
    if (!w) usleep(100'000);
  }
  if (!w) {
    std::fprintf(stderr, "close_window: no window titled %s\n", argv[1]);
    return 1;
  }
  platform::testing::pressCloseButton(x, w);
  XCloseDisplay(x);
  return 0;
}
