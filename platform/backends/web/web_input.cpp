// web_input.cpp - see web_input.h.
#include "platform/backends/web/web_input.h"

#include "platform/backends/web/page_bridge.h"
#include "platform/backends/web/web_keys.h"

namespace platform::web {

void takeKeys(KeyQueue& keys, int timeoutMs) {
  if (timeoutMs != 0 && keys.empty() && !page::keyWaiting()) page::waitForKey(-1);
  char name[32];
  while (!keys.full()) {
    const int taken = page::takeKey(name, sizeof name);
    if (taken < 0) break;
    const auto k = taken == 0 ? keyFromName(name) : keyFromCharacter(static_cast<char32_t>(taken));
    if (k) keys.push(k->code, k->special);
  }
}

}  // namespace platform::web
