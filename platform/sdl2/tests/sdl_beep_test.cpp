// sdl_beep_test.cpp - the beep as heard: SDL's disk audio driver writes what would have been
// played to a file, in real time, and the tones are counted in it.
#include "platform/sdl2/sdl_beep.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace platform::sdl {
namespace {

using namespace std::chrono_literals;

class BeepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One file per test process: CTest runs the beep tests side by side.
    file_ = std::filesystem::path(::testing::TempDir()) /
            ("beep_test_audio_" + std::to_string(::getpid()) + ".raw");
    std::filesystem::remove(file_);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
  }
  void TearDown() override {
    std::filesystem::remove(file_);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }

  // Tones in the recorded sound: runs of loud samples apart by more than a few milliseconds
  // of quiet (a sine passes zero every half period, so single quiet samples do not count).
  int tonesRecorded() const {
    std::ifstream in(file_, std::ios::binary);
    std::vector<std::int16_t> samples;
    std::int16_t s;
    while (in.read(reinterpret_cast<char*>(&s), sizeof s)) samples.push_back(s);
    int tones = 0;
    int quiet = Beeper::kSampleRate;
    for (std::int16_t v : samples) {
      if (std::abs(v) > 300) {
        if (quiet > Beeper::kSampleRate / 200) ++tones;
        quiet = 0;
      } else {
        ++quiet;
      }
    }
    return tones;
  }

  std::filesystem::path file_;
};

constexpr auto kToneWithPause = std::chrono::milliseconds(Beeper::kToneMs + Beeper::kPauseMs);

TEST_F(BeepTest, BeepsInARowPlayAsSeparateTonesWithoutWaiting) {
  {
    Beeper beeper(false);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 7; ++i) beeper.beep();
    // Waiting for each tone to finish would take 7 x 120 ms.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3 * kToneWithPause);
    std::this_thread::sleep_for(7 * kToneWithPause + 300ms);
  }
  EXPECT_EQ(tonesRecorded(), 7);
}

TEST_F(BeepTest, AFloodOfBeepsQueuesAboutOneSecond) {
  {
    Beeper beeper(false);
    for (int i = 0; i < 100; ++i) beeper.beep();
    // Long enough for more tones than a one-second queue holds.
    std::this_thread::sleep_for(1700ms);
  }
  const int fit = Beeper::kMaxQueuedMs / (Beeper::kToneMs + Beeper::kPauseMs);
  EXPECT_EQ(tonesRecorded(), fit);
}

TEST_F(BeepTest, MutedBeepOpensNoDevice) {
  {
    Beeper beeper(true);
    beeper.beep();
  }
  EXPECT_FALSE(std::filesystem::exists(file_));
}

TEST_F(BeepTest, WithoutAnAudioDeviceBeepIsSilent) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  ::testing::internal::CaptureStderr();
  {
    Beeper beeper(false);
    beeper.beep();
    beeper.beep();
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace platform::sdl
