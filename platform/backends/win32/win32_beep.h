// win32_beep.h - the warning tone through waveOut: the same 880 Hz tone as the Linux window's,
// 80 ms with a soft start and end, and 40 ms of silence after it so that beeps stay apart.
//
// A beep returns at once: its buffer goes to the sound device, which plays the buffers one
// after another. The device is opened at the first beep and closed again a second after the
// last buffer has played, by a one-shot timer, so that a program waiting for a key keeps no
// device (and no driver thread) busy. Without a device the beep is silent; muted, nothing at all.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/core/tone.h"

namespace platform::win32 {

class Beeper {
 public:
  explicit Beeper(bool mute) : mute_(mute) {}
  ~Beeper();
  Beeper(const Beeper&) = delete;
  Beeper& operator=(const Beeper&) = delete;

  void beep();

 private:
  static constexpr int kBuffers = tone::kMaxQueuedMs / (tone::kToneMs + tone::kPauseMs);
  static void CALLBACK onLinger(void* self, BOOLEAN);
  void scheduleClose(DWORD dueMs);
  void closeWhenPlayed();
  int playing() const;  // buffers not yet played; the lock is held

  const bool mute_;
  std::mutex mutex_;  // guards everything below; the linger timer runs on a thread of the pool
  std::vector<std::int16_t> tone_;
  HWAVEOUT device_ = nullptr;
  std::array<WAVEHDR, kBuffers> headers_{};
  HANDLE timers_ = nullptr;  // a queue of its own, so that the destructor can wait for it
  HANDLE linger_ = nullptr;  // the timer that closes the device
  bool failed_ = false;      // no device: silent for good
};

}  // namespace platform::win32
