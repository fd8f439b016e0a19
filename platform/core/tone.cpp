// tone.cpp - see tone.h.
#include "platform/core/tone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::tone {

// edge is the distance to the nearer end of the tone, so the gain ramps linearly over 220 samples
// at each end: i = 110 gives 0.5, and i = 0 and i = 1763 give 0.
std::vector<std::int16_t> samples() {
  constexpr int kToneSamples = kSampleRate * kToneMs / 1000;
  constexpr int kPauseSamples = kSampleRate * kPauseMs / 1000;
  constexpr int kRampSamples = kSampleRate * 10 / 1000;
  constexpr double kAmplitude = 0.3 * 32767;
  // The buffer starts zeroed and only the tone part is written, so the trailing 882 samples (40 ms
  // at 22050 Hz) stay silent after the 1764 tone samples.
  std::vector<std::int16_t> out(kToneSamples + kPauseSamples, 0);
  for (int i = 0; i < kToneSamples; ++i) {
    const int edge = std::min(i, kToneSamples - 1 - i);
    const double envelope = edge < kRampSamples ? static_cast<double>(edge) / kRampSamples : 1.0;
    const double phase = 2 * std::numbers::pi * kToneHz * i / kSampleRate;
    out[static_cast<std::size_t>(i)] =
        static_cast<std::int16_t>(std::lround(kAmplitude * envelope * std::sin(phase)));
  }
  return out;
}

}  // namespace platform::tone
