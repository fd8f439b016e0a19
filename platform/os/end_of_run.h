// end_of_run.h - what the os layer of each system keeps for a run that a signal ends (os.h:
// atEndSignal, beginWrite): the cleanups to call, and the files being written. The signal's
// handler reads both while the program's thread may change them, so both are fixed arrays of
// slots that are filled before they are marked used. Of the operating system it knows nothing.
#pragma once

#include <array>
#include <atomic>
#include <cassert>
#include <cstdio>

namespace platform::os {

class EndCleanups {
 public:
  // Adds a cleanup; with the first, the system's handlers are set (takeSignals).
  void add(void (*cleanup)(int signal), void (*takeSignals)()) {
    const int count = count_.load();
    assert(count < static_cast<int>(cleanups_.size()) && "a few cleanups at most");
    if (count >= static_cast<int>(cleanups_.size())) return;
    cleanups_[static_cast<std::size_t>(count)] = cleanup;
    count_.store(count + 1, std::memory_order_release);
    if (count == 0) takeSignals();
  }
  void run(int signal) const {
    const int count = count_.load(std::memory_order_acquire);
    for (int i = 0; i < count; ++i) cleanups_[static_cast<std::size_t>(i)](signal);
  }

 private:
  std::array<void (*)(int), 4> cleanups_{};
  std::atomic<int> count_{0};
};

// A file between beginWrite and commitWrite or abandonWrite, under the system's kind of file
// name. Its names are set while the slot is free and stay untouched until it is free again.
template <typename Name>
struct PendingFile {
  enum Use : int { kFree, kRemoveOnSignal, kKeepOnSignal };
  std::FILE* stream = nullptr;
  Name temp;    // the file being written
  Name target;  // where it goes
  std::atomic<int> use{kFree};
};

template <typename Name>
class PendingFiles {
 public:
  using Slot = PendingFile<Name>;
  Slot* of(std::FILE* stream) {
    for (Slot& p : slots_)
      if (p.use.load() != Slot::kFree && p.stream == stream) return &p;
    return nullptr;
  }
  Slot* free() {
    for (Slot& p : slots_)
      if (p.use.load() == Slot::kFree) return &p;
    return nullptr;
  }
  static void release(Slot& p) {
    p.stream = nullptr;
    p.use.store(Slot::kFree, std::memory_order_release);
  }
  // Calls f(slot, use) for each slot in use.
  template <typename F>
  void forEachUsed(F&& f) {
    for (Slot& p : slots_) {
      const int use = p.use.load(std::memory_order_acquire);
      if (use != Slot::kFree) f(p, use);
    }
  }

 private:
  std::array<Slot, 4> slots_;
};

}  // namespace platform::os
