// web_input.h - the page's keys into the key queue, shared by the window and the console.
#pragma once

#include "platform/core/key_queue.h"

namespace platform::web {

// Moves the page's waiting keys into `keys`.
//
// With timeoutMs != 0 (the core waits for input) and no key taken, it first suspends until
// the page has news: a key, or the page hidden or shown again, however long that takes. The
// core waits in slices of a few ms so that a desktop backend can look at its other inputs, but
// on a page nothing else can happen to a waiting program, and a timer per slice would wake the
// page some hundred times a second (a few per cent of a core, measured by bench-web).
//
// With timeoutMs == 0 (a look from a work loop) it hands the page back to the browser once a
// display frame, so that a program that never sleeps (a run at a high speed) still lets the
// page draw and take keys.
void takeKeys(KeyQueue& keys, int timeoutMs);

}  // namespace platform::web
