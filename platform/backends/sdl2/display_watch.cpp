// display_watch.cpp - see display_watch.h.
#include "platform/backends/sdl2/display_watch.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <atomic>

namespace platform::sdl {
namespace {

std::atomic<bool> lost{false};

// Xlib calls the first when a connection breaks, and the second after it, in place of exit().
int noteBrokenConnection(Display*) {
  lost = true;
  return 0;
}
void stayAfterBrokenConnection(Display*, void*) {}

}  // namespace

// Looked up, not linked: Xlib is SDL's to load, and the exit handler is new in libX11 1.7.
void watchDisplay(void* display) {
  void* xlib = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (xlib == nullptr) return;
  auto setHandler =
      reinterpret_cast<decltype(&::XSetIOErrorHandler)>(::dlsym(xlib, "XSetIOErrorHandler"));
  auto setExitHandler = reinterpret_cast<decltype(&::XSetIOErrorExitHandler)>(
      ::dlsym(xlib, "XSetIOErrorExitHandler"));
  if (setHandler != nullptr && setExitHandler != nullptr) {
    setHandler(noteBrokenConnection);
    setExitHandler(static_cast<Display*>(display), stayAfterBrokenConnection, nullptr);
  }
  ::dlclose(xlib);  // SDL keeps it loaded
}

bool displayLost() {
  return lost;
}

}  // namespace platform::sdl
