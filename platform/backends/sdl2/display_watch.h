// display_watch.h - notices that the connection to the X display broke: its server ended (a
// logout, a crashed session, a lost SSH forwarding).
//
// Xlib's own answer to a broken connection is a line in English and exit(). Watched, the
// connection is only marked broken (every later call on it returns at once) and the window
// learns of it at its next poll, so that the runtime decides what it means for the program.
#pragma once

namespace platform::sdl {

// Watches `display`, an Xlib Display*. Pre: Xlib is loaded (SDL's video is up). Without an
// Xlib that can leave the connection behind instead of ending the process, nothing changes.
void watchDisplay(void* display);
// Whether a watched connection broke.
bool displayLost();

}  // namespace platform::sdl
