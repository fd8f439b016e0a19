// web.h - the backends of the web edition: the graphics window on the page's canvas
// and the console as an 80 x 25 text grid on the page, both fed by the page's keys.
//
// Dependencies: Emscripten (ASYNCIFY) and the page script shell.js; see page_bridge.h.
#pragma once

#include <memory>

#include "platform/core/backend.h"
#include "platform/core/options.h"

namespace platform {

std::unique_ptr<WindowBackend> makeWebWindow(const Options& options);
std::unique_ptr<ConsoleBackend> makeWebConsole(const Options& options);

}  // namespace platform
