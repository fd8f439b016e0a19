// sdl_window.h - the graphics window, its keys and its sound, on SDL2.
#pragma once

#include <memory>

#include "platform/core/backend.h"

namespace platform {

std::unique_ptr<WindowBackend> makeSdlWindow(bool mute);

}  // namespace platform
