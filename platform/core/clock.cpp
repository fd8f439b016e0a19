// clock.cpp - see clock.h.
#include "platform/core/clock.h"

#include <errno.h>
#include <time.h>

#ifdef __EMSCRIPTEN__
// From <emscripten.h>, which the core does not include: suspends the program (ASYNCIFY) and
// hands the page back to the browser for `ms`.
extern "C" void emscripten_sleep(unsigned int ms);
#endif

namespace platform {
namespace {
constexpr double kSyncNs = 1e6;
// How far real time may run ahead before virtual time gives up the difference. A shorter lag
// (late wake-ups on a busy machine, which can add up to several frames) is made up by working
// without sleeps, so the average pace holds; dropping it instead would slow the pace by each
// scheduling delay. A longer one (a stopped process) is given up, so there is no long burst.
constexpr double kMaxLagNs = 100'000'000;
// Time that passes without work (a headless --realtime wait) is slept in stretches this long,
// not at every poll: a wait costs a few wake-ups a second.
constexpr double kIdleSleepNs = 250'000'000;
}  // namespace

std::int64_t PacingClock::realNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

// The browser knows no coarse clock (its clock_gettime refuses the id and leaves the time
// unset), and its monotonic clock is cheap there anyway.
std::int64_t PacingClock::coarseNs() {
#ifdef __EMSCRIPTEN__
  return realNs();
#else
  timespec ts;
  if (clock_gettime(CLOCK_MONOTONIC_COARSE, &ts) != 0) return realNs();
  return std::int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
#endif
}

void PacingClock::reset(bool paced, double speed, Hook beforeSleep) {
  paced_ = paced;
  stepNs_ = 1000.0 / speed;
  virtualNs_ = 0;
  nextSyncNs_ = kSyncNs;
  originNs_ = realNs();
  beforeSleep_ = beforeSleep;
}

void PacingClock::advance(std::int64_t ns) {
  virtualNs_ += static_cast<double>(ns);
  if (!paced_) return;
  const double real = static_cast<double>(realNs() - originNs_);
  if (virtualNs_ - real >= kIdleSleepNs) {
    sync();
  } else if (real - virtualNs_ > kMaxLagNs) {
    virtualNs_ = real;
  }
  nextSyncNs_ = virtualNs_ + kSyncNs;
}

void PacingClock::catchUp() {
  if (!paced_) return;
  double real = static_cast<double>(realNs() - originNs_);
  if (real > virtualNs_) virtualNs_ = real;
  nextSyncNs_ = virtualNs_ + kSyncNs;
}

void PacingClock::sync() {
  nextSyncNs_ = virtualNs_ + kSyncNs;
  if (!paced_) return;
  double real = static_cast<double>(realNs() - originNs_);
  if (virtualNs_ - real >= kSyncNs) {
    if (beforeSleep_) beforeSleep_();
    std::int64_t wake = originNs_ + virtualNs();
#ifdef __EMSCRIPTEN__
    // The browser's clock_nanosleep spins (and reads an absolute time as a duration); this
    // sleep hands the page back to the browser until its timer fires.
    const std::int64_t left = wake - realNs();
    emscripten_sleep(left > 0 ? static_cast<unsigned>(left / 1'000'000) : 0);
#else
    timespec ts{static_cast<time_t>(wake / 1'000'000'000), static_cast<long>(wake % 1'000'000'000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
#endif
  } else if (real - virtualNs_ > kMaxLagNs) {
    virtualNs_ = real;
    nextSyncNs_ = virtualNs_ + kSyncNs;
  }
}

}  // namespace platform
