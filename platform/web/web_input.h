// web_input.h - the page's keys into the key queue, shared by the window and the console.
#pragma once

#include "platform/core/key_queue.h"

namespace platform::web {

// Moves the page's waiting keys into `keys`; with timeoutMs != 0 and nothing waiting, first
// suspends until a key arrives or timeoutMs have passed (timeoutMs < 0: until a key).
void takeKeys(KeyQueue& keys, int timeoutMs);

}  // namespace platform::web
