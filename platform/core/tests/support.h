// support.h - small helpers shared by the core tests: reading the picture back, temporary
// folders, and running a call that may end the program.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/testing/pictures_and_logs.h"
#include "platform/testing/testing.h"

namespace core_test {

using platform::testing::dotAt;
using Rgb = platform::testing::Rgb;
inline constexpr Rgb kWhite = platform::testing::kWhiteRgb;

using Points = std::vector<std::pair<int, int>>;

// Every pixel of the picture that is not white, ordered by x, then y.
inline Points inked() {
  Points out;
  for (int x = 0; x < 800; ++x)
    for (int y = 0; y < 650; ++y)
      if (dotAt(x, y) != kWhite) out.emplace_back(x, y);
  return out;
}

// A fresh headless picture with the window open.
class Headless : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::testing::startHeadless({}));
    ColorPlane_Open();
  }
};

// The exit status when f leaves the program; -1 when it returns.
template <typename F>
int exitStatusOf(F f) {
  try {
    f();
  } catch (const platform::ProgramExit& exit) {
    return exit.status;
  }
  return -1;
}

// A folder of its own, removed with everything in it.
class TempDir {
 public:
  // A name not taken yet: create_directory makes it only where nothing is (also on Windows,
  // which has no mkdtemp).
  TempDir() {
    std::random_device random;
    std::error_code error;
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      const std::filesystem::path candidate =
          std::filesystem::temp_directory_path(error) / ("core-test." + std::to_string(random()));
      if (!error && std::filesystem::create_directory(candidate, error)) path_ = candidate.string();
    }
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace core_test
