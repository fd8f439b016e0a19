// backend_table.h - the backends built here, as backends.txt names them; the process entry
// picks the window and the console of a run from it.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "platform/core/backend.h"
#include "platform/core/options.h"

namespace platform {

struct BackendEntry {
  std::string_view name;
  std::string_view pickedBy;                                       // "--headless" or "default"
  std::unique_ptr<WindowBackend> (*makeWindow)(const Options&);    // nullptr: no window
  std::unique_ptr<ConsoleBackend> (*makeConsole)(const Options&);  // nullptr: no console
  std::string_view help;  // what --help says of the switch, "-" for a default backend
};

// In the order of the table. Written by the build from backends.txt (backend_table.cpp.in).
std::span<const BackendEntry> backendTable();

// The switches that pick backends, each once, in the order of the table.
std::span<const std::string_view> backendSwitches();

}  // namespace platform
