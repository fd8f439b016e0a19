// headless.h - backends that show nothing: the picture stays in memory, console text goes to a
// stream as UTF-8 (a form feed for each clear), keys come from the key script (core).
#pragma once

#include <cstdio>
#include <memory>

#include "platform/core/backend.h"

namespace platform {

std::unique_ptr<WindowBackend> makeHeadlessWindow();
// out: where console text goes (standard output in a headless run).
std::unique_ptr<ConsoleBackend> makeHeadlessConsole(std::FILE* out);

}  // namespace platform
