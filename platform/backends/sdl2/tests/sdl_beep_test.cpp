// sdl_beep_test.cpp - the beep as heard: SDL's disk audio driver writes what would have been
// played to a file, in real time, and the tones are counted in it. While its device is open,
// SDL's audio thread runs; /proc/self/task shows when it has gone again.
#include "platform/backends/sdl2/sdl_beep.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace platform::sdl {
namespace {

using namespace std::chrono_literals;

int threadCount() {
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return static_cast<int>(std::distance(begin(tasks), end(tasks)));
}

// How often the process's other threads were switched in and out so far: a thread that sleeps
// without a timeout is never switched.
long otherThreadsSwitches() {
  const std::string self = std::to_string(::syscall(SYS_gettid));
  long switches = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    if (task.path().filename() == self) continue;
    std::ifstream status(task.path() / "status");
    std::string line;
    while (std::getline(status, line)) {
      // voluntary_ctxt_switches and nonvoluntary_ctxt_switches
      if (line.find("ctxt_switches:") != std::string::npos)
        switches += std::stol(line.substr(line.find(':') + 1));
    }
  }
  return switches;
}

// Polls `condition` for a long while: the machine may be busy.
bool eventually(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + 15s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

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
    int quiet = tone::kSampleRate;
    for (std::int16_t v : samples) {
      if (std::abs(v) > 300) {
        if (quiet > tone::kSampleRate / 200) ++tones;
        quiet = 0;
      } else {
        ++quiet;
      }
    }
    return tones;
  }

  std::filesystem::path file_;
};

constexpr auto kToneWithPause = std::chrono::milliseconds(tone::kToneMs + tone::kPauseMs);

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
  const int fit = tone::kMaxQueuedMs / (tone::kToneMs + tone::kPauseMs);
  EXPECT_EQ(tonesRecorded(), fit);
}

TEST_F(BeepTest, AfterTheLastToneTheDeviceClosesUntilTheNextBeep) {
  const int threadsBefore = threadCount();
  Beeper beeper(false);
  // Played, and the device closed after the linger: of the threads only the Beeper's own is
  // left, and for a whole second nothing is written and nothing wakes. (SDL's thread may end
  // a moment before the Beeper's has put the device away: the next poll sees it idle.)
  const auto playedAndIdle = [&] {
    if (tonesRecorded() != 1 || threadCount() != threadsBefore + 1) return false;
    const auto size = std::filesystem::file_size(file_);
    const long switches = otherThreadsSwitches();
    std::this_thread::sleep_for(1s);
    return std::filesystem::file_size(file_) == size && otherThreadsSwitches() == switches;
  };
  beeper.beep();
  ASSERT_TRUE(eventually(playedAndIdle));

  // The next beep opens the device again (the disk driver starts a new file) and plays.
  std::filesystem::remove(file_);
  beeper.beep();
  EXPECT_TRUE(eventually(playedAndIdle));
}

TEST_F(BeepTest, MutedBeepOpensNoDevice) {
  const int threadsBefore = threadCount();
  {
    Beeper beeper(true);
    beeper.beep();
    EXPECT_EQ(threadCount(), threadsBefore);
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
