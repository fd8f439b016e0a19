// tone.h - the warning tone, the same on every system: 880 Hz for 80 ms with a soft start and
// end (no click), then 40 ms of silence, so that beeps one after another stay apart.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::tone {

inline constexpr int kSampleRate = 22050;
inline constexpr int kToneMs = 80;
inline constexpr int kPauseMs = 40;
inline constexpr int kToneHz = 880;
// Beeps beyond this much queued sound are dropped, so a program that beeps in a loop cannot
// grow the queue (or the time the sound goes on after it stops) without bound.
inline constexpr int kMaxQueuedMs = 1000;
// How long a device stays open after the queue has played out, for the next beep.
inline constexpr int kLingerMs = 1000;

// One beep and its silence: mono 16-bit samples at kSampleRate.
std::vector<std::int16_t> samples();

}  // namespace platform::tone
