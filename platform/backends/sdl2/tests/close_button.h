// close_button.h - presses a window's close button the way a window manager does: a
// WM_DELETE_WINDOW message. For the window tests and the hanoi terminal test.
#pragma once

#include <X11/Xlib.h>

namespace platform::testing {

inline void pressCloseButton(Display* x, Window w) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = w;
  event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(x, w, False, NoEventMask, &event);
  XFlush(x);
}

}  // namespace platform::testing
