// window_system.cpp - the few window-system calls the programs make: the active window,
// maximising it, the warning beep.
#include "platform/core/runtime.h"
#include "platform/platform.h"

using platform::runtime;

HWND GetActiveWindow() {
  return runtime().output.windowOpen ? &runtime() : nullptr;
}

BOOL ShowWindow(HWND window, int command) {
  platform::Runtime& rt = runtime();
  if (window != &rt || !rt.output.windowOpen) return 0;
  if (command == SW_MAXIMIZE) {
    rt.output.window->maximize();
    platform::logEvent("maximize");
  }
  return 1;
}

BOOL MessageBeep(UINT) {
  platform::Runtime& rt = runtime();
  if (rt.output.windowOpen && !rt.options.mute) rt.output.window->beep();
  platform::logEvent("beep");
  return 1;
}
