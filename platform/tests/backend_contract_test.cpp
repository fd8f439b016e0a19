// backend_contract_test.cpp - one contract for every console backend and every window backend
// of the backend table (backends.txt): what the runtime relies on, whichever backend runs. Each
// runs as it can here: the terminal on pipes, the headless console into a file, the SDL window
// on the private X server of the xvfb fixture.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backends/backend_table.h"
#include "platform/backends/headless/headless.h"
#include "platform/backends/sdl2/tests/xvfb_display.h"
#include "platform/backends/terminal/terminal.h"
#include "platform/core/backend.h"
#include "platform/core/runtime.h"
#include "platform/platform.h"
#include "platform/testing/required.h"
#include "platform/testing/testing.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// ---- Consoles -------------------------------------------------------------------------------

// A console with its output read back; input can be fed and ended where the backend has input.
class ConsoleUnderTest {
 public:
  virtual ~ConsoleUnderTest() = default;
  virtual ConsoleBackend& console() = 0;
  virtual std::string output() = 0;  // everything written so far
  virtual bool hasInput() const = 0;
  virtual void feed(std::string_view bytes) = 0;
  virtual void endInput() = 0;
};

class TerminalOnPipes final : public ConsoleUnderTest {
 public:
  TerminalOnPipes() {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) std::abort();
    inRead_ = in[0];
    inWrite_ = in[1];
    outRead_ = out[0];
    outWrite_ = out[1];
    console_ = makeTerminalConsole(inRead_, outWrite_);
  }
  ~TerminalOnPipes() override {
    console_.reset();
    for (int fd : {inRead_, inWrite_, outRead_, outWrite_})
      if (fd >= 0) ::close(fd);
  }
  ConsoleBackend& console() override { return *console_; }
  std::string output() override {
    ::close(outWrite_);  // what was written is all there is
    outWrite_ = -1;
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(outRead_, buffer, sizeof buffer)) > 0)
      text.append(buffer, static_cast<std::size_t>(n));
    return text;
  }
  bool hasInput() const override { return true; }
  void feed(std::string_view bytes) override {
    ASSERT_EQ(::write(inWrite_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void endInput() override {
    ::close(inWrite_);
    inWrite_ = -1;
  }

 private:
  int inRead_ = -1, inWrite_ = -1, outRead_ = -1, outWrite_ = -1;
  std::unique_ptr<ConsoleBackend> console_;
};

class HeadlessToFile final : public ConsoleUnderTest {
 public:
  HeadlessToFile() : file_(std::tmpfile()), console_(makeHeadlessConsole(file_)) {}
  ~HeadlessToFile() override {
    console_.reset();
    std::fclose(file_);
  }
  ConsoleBackend& console() override { return *console_; }
  std::string output() override {
    std::fflush(file_);
    std::rewind(file_);
    std::string text;
    int c;
    while ((c = std::fgetc(file_)) != EOF) text += static_cast<char>(c);
    return text;
  }
  bool hasInput() const override { return false; }
  void feed(std::string_view) override {}
  void endInput() override {}

 private:
  std::FILE* file_;
  std::unique_ptr<ConsoleBackend> console_;
};

// How each console backend of the table is put under test; one without a line here fails.
std::unique_ptr<ConsoleUnderTest> consoleUnderTest(std::string_view backend) {
  if (backend == "terminal") return std::make_unique<TerminalOnPipes>();
  if (backend == "headless") return std::make_unique<HeadlessToFile>();
  return nullptr;
}

// The backends of the table that offer a window (or a console).
std::vector<std::string> backendsWith(bool window) {
  std::vector<std::string> names;
  for (const BackendEntry& b : backendTable())
    if (window ? b.makeWindow != nullptr : b.makeConsole != nullptr) names.emplace_back(b.name);
  return names;
}

const BackendEntry& backendNamed(std::string_view name) {
  for (const BackendEntry& b : backendTable())
    if (b.name == name) return b;
  std::abort();
}

class ConsoleContract : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    under_ = consoleUnderTest(GetParam());
    ASSERT_NE(under_, nullptr) << "no way to test the console of " << GetParam();
  }
  std::unique_ptr<ConsoleUnderTest> under_;
};

TEST_P(ConsoleContract, WritesWindows1252AsUtf8AndClearsWithAFormFeed) {
  ConsoleBackend& c = under_->console();
  c.start();
  c.write("Gr\xFC\xDF \x80 \xAF", 8);
  c.clearScreen();
  c.write("A\n", 2);
  c.flush();
  c.stop();
  // Not a terminal: a clear is a form feed, never an escape sequence.
  EXPECT_EQ(under_->output(), "Gr\u00FC\u00DF \u20AC \u00AF\fA\n");
}

TEST_P(ConsoleContract, FlushAndStopTwiceWriteEverythingOnce) {
  ConsoleBackend& c = under_->console();
  c.start();
  c.write("eins", 4);
  c.flush();
  c.flush();
  c.write("zwei", 4);
  c.stop();
  c.stop();
  EXPECT_EQ(under_->output(), "einszwei");
}

TEST_P(ConsoleContract, ReportsTheEndOfInputAfterTheLastKey) {
  ConsoleBackend& c = under_->console();
  c.start();
  KeyQueue keys;
  under_->feed("a\r");
  under_->endInput();
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  bool open = true;
  std::string got;
  while (open && Clock::now() < deadline) {
    open = c.pollKeys(keys, 20);
    while (!keys.empty()) got += std::to_string(keys.pop().code) + " ";
  }
  EXPECT_FALSE(open);
  EXPECT_EQ(got, under_->hasInput() ? "97 13 " : "");
  EXPECT_FALSE(c.pollKeys(keys, 0)) << "stays ended";
  c.stop();
}

INSTANTIATE_TEST_SUITE_P(Backends, ConsoleContract, ::testing::ValuesIn(backendsWith(false)),
                         [](const auto& info) { return info.param; });

// ---- Windows --------------------------------------------------------------------------------

// How each window backend of the table runs here; one without a line here fails.
struct WindowUnderTest {
  bool needsDisplay;
  // Makes the user end the run: closes the window, or (headless) has no more keys to give.
  void (*userEnds)();
};
std::optional<WindowUnderTest> windowUnderTest(std::string_view backend) {
  if (backend == "headless") return WindowUnderTest{false, [] {}};  // the script "" has no key
  if (backend == "sdl2")
    return WindowUnderTest{true, [] {
                             SDL_Event quit{};
                             quit.type = SDL_QUIT;
                             SDL_PushEvent(&quit);
                           }};
  return std::nullopt;
}

class WindowContract : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    const auto under = windowUnderTest(GetParam());
    ASSERT_TRUE(under.has_value()) << "no way to test the window of " << GetParam();
    under_ = *under;
    if (under_.needsDisplay) {
      const std::string display = testing::fixtureDisplay();
      if (display.empty()) CANNOT_RUN("no X server from the xvfb fixture");
      ::setenv("DISPLAY", display.c_str(), 1);
    }
    Options muted;
    muted.mute = true;
    window_ = backendNamed(GetParam()).makeWindow(muted);
  }
  WindowUnderTest under_{};
  std::unique_ptr<WindowBackend> window_;
};

TEST_P(WindowContract, OpensPresentsClosesAndOpensAgain) {
  Picture picture;
  picture.fill(rgb(0, 0, 255));
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(window_->open("vertrag")) << "round " << round;
    window_->present(picture, picture.takeChangedRows());
    KeyQueue keys;
    EXPECT_EQ(window_->pollEvents(keys, 0), WindowEvent::kNone);
    window_->close();
  }
}

TEST_P(WindowContract, AWaitForEventsEndsWithinItsTimeout) {
  ASSERT_TRUE(window_->open("vertrag"));
  KeyQueue keys;
  for (int i = 0; i < 5; ++i) window_->pollEvents(keys, 0);  // the window's first events
  const auto start = Clock::now();
  window_->pollEvents(keys, 50);
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1000));
  window_->close();
}

void waitForKeysForEver() {
  ColorPlane_Open();
  for (;;) ColorPlane_ReadKey();
}

TEST_P(WindowContract, TheUsersEndEndsTheProgramWithStatusZero) {
  ASSERT_TRUE(testing::startHeadless({"--keys", ""}));
  Runtime& rt = runtime();
  rt.window = std::move(window_);
  if (under_.needsDisplay) rt.script.reset();  // keys from the window, not from a script
  ASSERT_TRUE(rt.window->open("vertrag"));     // shown, so that the user can end it
  under_.userEnds();
  EXPECT_EQ(testing::runMain(waitForKeysForEver), 0);
  ColorPlane_Close();
}

INSTANTIATE_TEST_SUITE_P(Backends, WindowContract, ::testing::ValuesIn(backendsWith(true)),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace platform
