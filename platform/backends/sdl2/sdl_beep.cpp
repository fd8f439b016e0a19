// sdl_beep.cpp - the warning tone (tone.h) played by the Beeper's thread. All of SDL's audio calls
// are made on that thread.
#include "platform/backends/sdl2/sdl_beep.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <system_error>
#include <utility>

#include "platform/backends/sdl2/quiet_stderr.h"
#include "platform/backends/sdl2/sdl_init_lock.h"
#include "platform/core/tone.h"

namespace platform::sdl {
namespace {

constexpr Uint32 kBytesPerSecond = tone::kSampleRate * sizeof(std::int16_t);
// More beeps than this cannot all be queued: the rest would be dropped anyway.
constexpr int kMaxPending = tone::kMaxQueuedMs / (tone::kToneMs + tone::kPauseMs);

}  // namespace

void Beeper::beep() {
  if (mute_) return;
  std::lock_guard lock(mutex_);
  if (stopping_ || failed_) return;
  if (!worker_.joinable()) {
    // The thread takes the caller's signal mask. Signals meant for the program (Ctrl+C, a
    // resized terminal) are blocked in it, so that they reach, and interrupt, the program's
    // own thread; faults stay unblocked.
    sigset_t blocked;
    sigset_t callers;
    sigfillset(&blocked);
    for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT, SIGSYS})
      sigdelset(&blocked, fault);
    pthread_sigmask(SIG_BLOCK, &blocked, &callers);
    try {
      worker_ = std::thread(&Beeper::run, this);
    } catch (const std::system_error&) {
      failed_ = true;  // no thread to spare: no sound either
    }
    pthread_sigmask(SIG_SETMASK, &callers, nullptr);
    if (failed_) return;
  }
  if (pending_ < kMaxPending) ++pending_;
  wake_.notify_one();
}

void Beeper::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (worker_.joinable()) worker_.join();
}

void Beeper::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // Idle: no timeout, so nothing wakes the process until the next beep.
    wake_.wait(lock, [this] { return stopping_ || pending_ > 0; });
    if (stopping_) break;
    lock.unlock();
    const bool opened = openDevice();
    lock.lock();
    if (!opened) {
      failed_ = true;
      pending_ = 0;
      continue;
    }
    play(lock);
    lock.unlock();
    closeDevice();
    lock.lock();
  }
  lock.unlock();
  // What SDL kept for this thread (its error text), as its own threads do.
  SDL_TLSCleanup();
}

void Beeper::play(std::unique_lock<std::mutex>& lock) {
  const auto bytes = static_cast<Uint32>(tone_.size() * sizeof(std::int16_t));
  constexpr Uint32 kMaxQueuedBytes = kBytesPerSecond * tone::kMaxQueuedMs / 1000;
  while (!stopping_) {
    const int beeps = std::exchange(pending_, 0);
    lock.unlock();
    for (int i = 0; i < beeps; ++i) {
      if (SDL_GetQueuedAudioSize(device_) + bytes > kMaxQueuedBytes) break;
      SDL_QueueAudio(device_, tone_.data(), bytes);
    }
    const Uint32 queued = SDL_GetQueuedAudioSize(device_);
    lock.lock();
    if (queued == 0 && beeps == 0) return;  // played out, and lingered without a beep
    // Asleep until the queue has played out and the linger has passed, or a beep comes.
    const auto playing = std::chrono::milliseconds(queued * 1000 / kBytesPerSecond);
    wake_.wait_for(lock, playing + std::chrono::milliseconds(tone::kLingerMs),
                   [this] { return stopping_ || pending_ > 0; });
  }
}

bool Beeper::openDevice() {
  std::lock_guard init(initLock());
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = tone::kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  // No allowed changes: SDL converts our format to whatever the device plays.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  if (tone_.empty()) tone_ = tone::samples();
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

// The audio subsystem goes too: some drivers keep a thread of their own that looks for new
// devices several times a second for as long as it is initialised.
void Beeper::closeDevice() {
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  std::lock_guard init(initLock());
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace platform::sdl
