// win32_beep.cpp - see win32_beep.h.
#include "platform/backends/win32/win32_beep.h"

#include "platform/core/tone.h"

namespace platform::win32 {

Beeper::~Beeper() {
  // Waits for a running callback and frees every timer; none starts after this.
  if (timers_ != nullptr) DeleteTimerQueueEx(timers_, INVALID_HANDLE_VALUE);
  std::lock_guard lock(mutex_);
  if (device_ == nullptr) return;
  waveOutReset(device_);
  for (WAVEHDR& h : headers_) {
    if (h.dwFlags & WHDR_PREPARED) waveOutUnprepareHeader(device_, &h, sizeof h);
  }
  waveOutClose(device_);
}

int Beeper::playing() const {
  int n = 0;
  for (const WAVEHDR& h : headers_) {
    if ((h.dwFlags & WHDR_PREPARED) && !(h.dwFlags & WHDR_DONE)) ++n;
  }
  return n;
}

void Beeper::beep() {
  if (mute_) return;
  std::lock_guard lock(mutex_);
  if (failed_) return;
  if (device_ == nullptr) {
    if (tone_.empty()) tone_ = tone::samples();
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = tone::kSampleRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = tone::kSampleRate * 2;
    if (waveOutOpen(&device_, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
      device_ = nullptr;
      failed_ = true;
      return;
    }
  }
  // A buffer that has played is free again; when none is, the beep is dropped.
  WAVEHDR* free = nullptr;
  for (WAVEHDR& h : headers_) {
    if (!(h.dwFlags & WHDR_PREPARED) || (h.dwFlags & WHDR_DONE)) {
      free = &h;
      break;
    }
  }
  if (free == nullptr) return;
  if (free->dwFlags & WHDR_PREPARED) waveOutUnprepareHeader(device_, free, sizeof *free);
  *free = WAVEHDR{};
  free->lpData = reinterpret_cast<LPSTR>(tone_.data());
  free->dwBufferLength = static_cast<DWORD>(tone_.size() * sizeof(std::int16_t));
  if (waveOutPrepareHeader(device_, free, sizeof *free) != MMSYSERR_NOERROR) return;
  if (waveOutWrite(device_, free, sizeof *free) != MMSYSERR_NOERROR) {
    waveOutUnprepareHeader(device_, free, sizeof *free);
    *free = WAVEHDR{};
    return;
  }
  // The device closes a second after all that is queued has played.
  scheduleClose(static_cast<DWORD>(playing() * (tone::kToneMs + tone::kPauseMs) + tone::kLingerMs));
}

// A new one-shot timer replaces the one before (which may have fired already).
void Beeper::scheduleClose(DWORD dueMs) {
  if (timers_ == nullptr) timers_ = CreateTimerQueue();
  if (timers_ == nullptr) return;
  if (linger_ != nullptr) DeleteTimerQueueTimer(timers_, linger_, nullptr);
  linger_ = nullptr;
  CreateTimerQueueTimer(&linger_, timers_, onLinger, this, dueMs, 0, WT_EXECUTEONLYONCE);
}

void CALLBACK Beeper::onLinger(void* self, BOOLEAN) {
  static_cast<Beeper*>(self)->closeWhenPlayed();
}

void Beeper::closeWhenPlayed() {
  std::lock_guard lock(mutex_);
  if (device_ == nullptr) return;
  if (playing() > 0) {
    scheduleClose(tone::kLingerMs);
    return;
  }
  for (WAVEHDR& h : headers_) {
    if (h.dwFlags & WHDR_PREPARED) waveOutUnprepareHeader(device_, &h, sizeof h);
    h = WAVEHDR{};
  }
  waveOutClose(device_);
  device_ = nullptr;
}

}  // namespace platform::win32
