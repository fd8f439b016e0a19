// headless.h - backends that show nothing: the picture stays in memory, console text goes to a
// stream as UTF-8 (a form feed for each clear), keys come from the key script (core).
#pragma once

#include <cstdio>
#include <memory>

#include "platform/core/backend.h"
#include "platform/core/options.h"

namespace platform {

std::unique_ptr<WindowBackend> makeHeadlessWindow(const Options& options);
// A machine without a graphical session: the window never opens.
std::unique_ptr<WindowBackend> makeWindowWithoutDisplay();
// Console text to standard output.
std::unique_ptr<ConsoleBackend> makeHeadlessConsole(const Options& options);
// Console text to `out`.
std::unique_ptr<ConsoleBackend> makeHeadlessConsole(std::FILE* out);

}  // namespace platform
