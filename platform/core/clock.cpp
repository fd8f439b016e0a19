// clock.cpp - see clock.h.
#include "platform/core/clock.h"

#include "platform/os/os.h"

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

void PacingClock::reset(bool paced, double speed, Hook beforeSleep) {
  paced_ = paced;
  stepNs_ = 1000.0 / speed;
  virtualNs_ = 0;
  nextSyncNs_ = kSyncNs;
  originNs_ = startNs_ = os::monotonicNs();
  beforeSleep_ = beforeSleep;
}

std::int64_t PacingClock::elapsedNs() const {
  return paced_ ? os::monotonicNs() - startNs_ : virtualNs();
}

void PacingClock::advance(std::int64_t ns) {
  virtualNs_ += static_cast<double>(ns);
  if (!paced_) return;
  const double real = static_cast<double>(os::monotonicNs() - originNs_);
  if (virtualNs_ - real >= kIdleSleepNs) {
    sync();
  } else if (real - virtualNs_ > kMaxLagNs) {
    virtualNs_ = real;
  }
  nextSyncNs_ = virtualNs_ + kSyncNs;
}

void PacingClock::catchUp() {
  if (!paced_) return;
  double real = static_cast<double>(os::monotonicNs() - originNs_);
  if (real > virtualNs_) virtualNs_ = real;
  nextSyncNs_ = virtualNs_ + kSyncNs;
}

void PacingClock::sync() {
  nextSyncNs_ = virtualNs_ + kSyncNs;
  if (!paced_) return;
  double real = static_cast<double>(os::monotonicNs() - originNs_);
  if (virtualNs_ - real >= kSyncNs) {
    if (beforeSleep_ == nullptr || beforeSleep_()) {
      os::sleepUntil(originNs_ + virtualNs());
    } else {
      originNs_ -= static_cast<std::int64_t>(virtualNs_ - real);  // real time is where virtual is
    }
  } else if (real - virtualNs_ > kMaxLagNs) {
    virtualNs_ = real;
    nextSyncNs_ = virtualNs_ + kSyncNs;
  }
}

}  // namespace platform
