// win32.h - the Windows window (keys, sound) and the Windows console, on the plain Win32 API.
#pragma once

#include <memory>

#include "platform/core/backend.h"
#include "platform/core/options.h"

namespace platform {

std::unique_ptr<WindowBackend> makeWin32Window(const Options& options);
std::unique_ptr<ConsoleBackend> makeWin32Console(const Options& options);

}  // namespace platform
