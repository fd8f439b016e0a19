// sdl_init_lock.h - the one lock around SDL's subsystem set-up and shutdown.
//
// SDL keeps count of its initialised subsystems without a lock of its own, and the beeper sets up
// audio on its own thread while the window may be setting up or shutting down video. Every
// SDL_InitSubSystem and SDL_QuitSubSystem in this backend runs under this lock, and so do the
// hints set for them, which SDL reads while it sets up a subsystem or opens a device.
#pragma once

#include <mutex>

namespace platform::sdl {

inline std::mutex& initLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace platform::sdl
