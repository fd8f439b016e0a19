// web_input.cpp - see web_input.h.
#include "platform/backends/web/web_input.h"

#include <cstdint>

#include "platform/backends/web/page_bridge.h"
#include "platform/backends/web/web_keys.h"
#include "platform/core/backend.h"
#include "platform/os/os.h"

namespace platform::web {
namespace {

// When the page last had the browser's attention between two of our steps.
std::int64_t pageRanNs = 0;

// Moves what fits of the page's waiting keys; the number moved.
int moveKeys(KeyQueue& keys) {
  char name[32];
  int moved = 0;
  while (!keys.full()) {
    const int taken = page::takeKey(name, sizeof name);
    if (taken < 0) break;
    const auto k = taken == 0 ? keyFromName(name) : keyFromCharacter(static_cast<char32_t>(taken));
    if (k) keys.push(k->code, k->special);
    ++moved;
  }
  return moved;
}

}  // namespace

// A wait is for news that comes after it begins, never for keys the queue already holds: a
// full queue, or keys the core leaves in it while it holds a hidden page, must not make the wait
// return at once, or the program would loop without ever handing the page back.
void takeKeys(KeyQueue& keys, int timeoutMs) {
  const bool moved = moveKeys(keys) > 0;
  const std::int64_t now = os::monotonicNs();
  if (timeoutMs != 0 && !moved) {
    page::waitForNews();
  } else if (now - pageRanNs >= kDisplayFrameNs) {
    page::giveBack();
  } else {
    return;
  }
  pageRanNs = os::monotonicNs();
  moveKeys(keys);
}

}  // namespace platform::web
