// web_backend.h - the backends of the web edition: the graphics window on the page's canvas
// and the console as an 80 x 25 text grid on the page, both fed by the page's keys.
//
// Dependencies: Emscripten (ASYNCIFY) and the page script shell.js; see page_bridge.h.
#pragma once

#include <memory>

#include "platform/core/backend.h"

namespace platform {

std::unique_ptr<WindowBackend> makeWebWindow();
std::unique_ptr<ConsoleBackend> makeWebConsole();

// Called once the program has ended, with its exit status: the page offers a restart.
void webProgramEnded(int status);

}  // namespace platform
