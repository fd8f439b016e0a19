// terminal_console.h - the console on the user's terminal, or plain streams when standard
// input or output is not a terminal.
#pragma once

#include <memory>

#include "platform/backend.h"

namespace platform {

std::unique_ptr<ConsoleBackend> makeTerminalConsole();

}  // namespace platform
