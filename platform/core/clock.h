// clock.h - the pacing clock. Each Float_Sqrt costs a nominal microsecond of virtual time;
// when virtual time runs 1 ms or more ahead of real time, the caller's hook runs (present,
// poll events) and the clock sleeps until real time catches up. When real time is ahead by more
// than a tenth of a second (a stopped process, or the program waited for a key), virtual time
// jumps forward: no long bursts; a shorter lag is made up by working on without sleeping.
// A hook that says no to the sleep (a stop waits for no pause) drops the lead instead.
#pragma once

#include <cstdint>

namespace platform {

class PacingClock {
 public:
  // Runs before each sleep; false: no sleep, the program goes on at once.
  using Hook = bool (*)();

  // paced: follow real time (window, terminal or --realtime); otherwise virtual time only.
  void reset(bool paced, double speed, Hook beforeSleep);

  // One unit of work (a square root).
  void tick() {
    virtualNs_ += stepNs_;
    if (virtualNs_ >= nextSyncNs_) sync();
  }
  // Time that passes without work: a wait for a key in a headless run. With pacing it is slept
  // in long stretches, so a wait does not wake at every poll.
  void advance(std::int64_t ns);
  // Brings virtual time up to real time after the program waited for input.
  void catchUp();

  // The time since reset as the program's clock shows it: real time when paced (a pause cut
  // short by a stop, or a held window, is not counted as worked through), else virtual time.
  std::int64_t elapsedNs() const;

  // Held at about 127 years, so that a tiny --speed cannot carry it past 64 bits.
  std::int64_t virtualNs() const {
    return static_cast<std::int64_t>(virtualNs_ < kMaxNs ? virtualNs_ : kMaxNs);
  }

 private:
  static constexpr double kMaxNs = 4e18;
  void sync();

  bool paced_ = false;
  double stepNs_ = 1000.0;
  double virtualNs_ = 0;
  double nextSyncNs_ = 1e6;
  std::int64_t originNs_ = 0;  // real time that virtual time 0 stands for
  std::int64_t startNs_ = 0;   // real time at reset
  Hook beforeSleep_ = nullptr;
};

}  // namespace platform
