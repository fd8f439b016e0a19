// clock_ops.cpp - Utils_GetTime: the time of day, from the pacing clock.
#include "platform/core/runtime.h"
#include "platform/platform.h"

using platform::runtime;

void Utils_GetTime(std::int16_t& sec, std::int16_t& min, std::int16_t& hour) {
  platform::Runtime& rt = runtime();
  long long seconds = rt.clockBaseSeconds + rt.clock.elapsedNs() / 1'000'000'000;
  seconds %= 86400;
  hour = static_cast<std::int16_t>(seconds / 3600);
  min = static_cast<std::int16_t>(seconds / 60 % 60);
  sec = static_cast<std::int16_t>(seconds % 60);
}
