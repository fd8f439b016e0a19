// sdl_beep.h - the warning tone, queued on SDL audio.
//
// Each beep returns at once: it is counted under a lock and handed to a thread of the Beeper's
// own, started at the first beep (most runs never beep). That thread opens the audio device
// (finding a driver can take tens of milliseconds), queues the tones, which play one after
// another, each followed by a short pause so that they stay apart, and closes the device again
// a second after the last of them has played: an open device keeps SDL's audio thread (and
// some drivers' hotplug threads) waking the process many times a second, also while the program
// only waits for a key. In between, the thread sleeps without a timeout. With no audio device
// the beep stays silent for the rest of the run; muted, the Beeper does nothing at all.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/tone.h"

namespace platform::sdl {

class Beeper {
 public:
  explicit Beeper(bool mute) : mute_(mute) {}
  ~Beeper() { stop(); }
  Beeper(const Beeper&) = delete;
  Beeper& operator=(const Beeper&) = delete;

  void beep();
  // Ends the thread and closes the audio device; beeps after it are silent. The owner calls it
  // before it shuts SDL down. Calling it again does nothing.
  void stop();

 private:
  void run();
  // Plays what is asked for until the queue has played out and the linger has passed, or until
  // stop(). Called with the lock held, which it releases around SDL's calls.
  void play(std::unique_lock<std::mutex>& lock);
  // False when there is no audio device; SDL's reason is not shown to the user.
  bool openDevice();
  void closeDevice();

  const bool mute_;

  std::mutex mutex_;  // guards the four below
  std::condition_variable wake_;
  int pending_ = 0;  // beeps asked for and not yet queued
  bool stopping_ = false;
  bool failed_ = false;  // no audio device: silent for good
  std::thread worker_;

  // The worker's own.
  SDL_AudioDeviceID device_ = 0;
  std::vector<std::int16_t> tone_;  // one beep and its pause, made at the first open
};

}  // namespace platform::sdl
