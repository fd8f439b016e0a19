// sdl_beep.h - the warning tone, queued on SDL audio.
//
// The audio device is opened on the first beep, not at start-up: most runs never beep, and a
// machine without sound must not delay or disturb the window. Each beep returns at once; the
// tones play one after another, each followed by a short pause so that they stay apart.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace platform::sdl {

class Beeper {
 public:
  static constexpr int kSampleRate = 22050;
  static constexpr int kToneMs = 80;
  static constexpr int kPauseMs = 40;
  static constexpr int kToneHz = 880;
  // Beeps beyond this much queued sound are dropped, so a program that beeps in a loop cannot
  // grow the queue (or the time the sound goes on after it stops) without bound.
  static constexpr int kMaxQueuedMs = 1000;

  explicit Beeper(bool mute) : mute_(mute) {}
  ~Beeper();
  Beeper(const Beeper&) = delete;
  Beeper& operator=(const Beeper&) = delete;

  void beep();

 private:
  // False (for good) when there is no audio device; SDL's reason is not shown to the user.
  bool openDevice();

  bool mute_;
  bool failed_ = false;
  SDL_AudioDeviceID device_ = 0;
  std::vector<std::int16_t> tone_;  // one beep and its pause, made once
};

}  // namespace platform::sdl
