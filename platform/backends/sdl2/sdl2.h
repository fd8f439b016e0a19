// sdl2.h - the graphics window, its keys and its sound, on SDL2.
#pragma once

#include <memory>

#include "platform/core/backend.h"
#include "platform/core/options.h"

namespace platform {

std::unique_ptr<WindowBackend> makeSdlWindow(const Options& options);

}  // namespace platform
