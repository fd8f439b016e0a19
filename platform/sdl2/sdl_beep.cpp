// sdl_beep.cpp - an 880 Hz sine with a soft start and end (no click), mono 16-bit.
#include "platform/sdl2/sdl_beep.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

#include "platform/sdl2/quiet_stderr.h"
#include "platform/sdl2/sdl_init_lock.h"

namespace platform::sdl {
namespace {

// Builds 1764 tone samples (80 ms at 22050 Hz) followed by 882 zero samples of pause, with
// 220-sample (10 ms) linear fade-in and fade-out ramps.
std::vector<std::int16_t> makeTone() {
  constexpr int kToneSamples = Beeper::kSampleRate * Beeper::kToneMs / 1000;
  constexpr int kPauseSamples = Beeper::kSampleRate * Beeper::kPauseMs / 1000;
  constexpr int kRampSamples = Beeper::kSampleRate * 10 / 1000;
  constexpr double kAmplitude = 0.3 * 32767;
  std::vector<std::int16_t> samples(kToneSamples + kPauseSamples, 0);
  for (int i = 0; i < kToneSamples; ++i) {
    // Distance to the nearer end of the tone, so one ramp serves both the start and the end.
    const int edge = std::min(i, kToneSamples - 1 - i);
    const double envelope = edge < kRampSamples ? static_cast<double>(edge) / kRampSamples : 1.0;
    const double phase = 2 * std::numbers::pi * Beeper::kToneHz * i / Beeper::kSampleRate;
    samples[i] = static_cast<std::int16_t>(std::lround(kAmplitude * envelope * std::sin(phase)));
  }
  return samples;
}

}  // namespace

// Only an opened device took an audio subsystem reference, so only then is it released, under the
// same init lock.
Beeper::~Beeper() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    std::lock_guard init(initLock());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool Beeper::openDevice() {
  if (device_ != 0) return true;
  if (failed_) return false;
  // Set before any early return, so every failure path leaves it true and later beeps never retry.
  failed_ = true;
  std::lock_guard init(initLock());
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  // No allowed changes: SDL converts our format to whatever the device plays.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  failed_ = false;
  tone_ = makeTone();
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void Beeper::beep() {
  if (mute_ || !openDevice()) return;
  const auto bytes = static_cast<Uint32>(tone_.size() * sizeof(std::int16_t));
  constexpr Uint32 kMaxQueuedBytes = kSampleRate * kMaxQueuedMs / 1000 * sizeof(std::int16_t);
  // Each beep is 5292 bytes against a 44100-byte limit, so eight fit and a ninth queued behind
  // them is dropped.
  if (SDL_GetQueuedAudioSize(device_) + bytes > kMaxQueuedBytes) return;
  SDL_QueueAudio(device_, tone_.data(), bytes);
}

}  // namespace platform::sdl
