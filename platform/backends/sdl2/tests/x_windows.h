// x_windows.h - a test's window on the X server, found by its title.
#pragma once

#include <X11/Xlib.h>

#include <string_view>

namespace platform::testing {

// The viewable window titled `title` at any depth below `parent`; 0 when there is none.
inline Window findViewableWindow(Display* x, Window parent, std::string_view title) {
  Window root, up, *children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(x, parent, &root, &up, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    char* name = nullptr;
    XWindowAttributes attributes;
    if (XFetchName(x, children[i], &name) != 0 && std::string_view(name) == title &&
        XGetWindowAttributes(x, children[i], &attributes) != 0 &&
        attributes.map_state == IsViewable) {
      found = children[i];
    }
    if (name != nullptr) XFree(name);
    if (found == 0) found = findViewableWindow(x, children[i], title);
  }
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace platform::testing
