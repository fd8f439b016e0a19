// xvfb_window_test.cpp - the SDL window as a user meets it: window_probe runs on a private X
// server (started by the xvfb fixture, its name in kDisplayFile), keys are pressed through
// XTest with xdotool, the window's pixels are read back from the server, and the close button
// is pressed the way a window manager does it. Skipped when no X server could be started.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Xlib defines None, Bool and Status as macros, names gtest uses: it comes last.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/sdl2/tests/close_button.h"
#include "platform/sdl2/tests/xvfb_display.h"

extern char** environ;

namespace {

using platform::testing::fixtureDisplay;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kTitle = "fensterprobe";
// Generous: a loaded CI machine under the sanitizers is slow to start a window.
constexpr auto kPatience = 10s;

constexpr unsigned long kRed = 0xFF0000, kBlue = 0x0000FF, kWhite = 0xFFFFFF, kBlack = 0x000000;

// window_probe as a child process on `display`; its stdout is read line by line, its stderr
// kept in a file.
class Probe {
 public:
  // An empty display starts the probe with no DISPLAY and no SDL driver chosen, as on a
  // machine without a graphical session.
  explicit Probe(const std::string& display)
      : errFile_(::testing::TempDir() + "window_probe_stderr.txt") {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    outRead_ = out[0];
    std::vector<std::string> env;
    std::string asanOptions;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string var = *e;
      if (var.starts_with("ASAN_OPTIONS=")) {
        asanOptions = var.substr(13) + ":";
      } else if (!var.starts_with("DISPLAY=") && !var.starts_with("WAYLAND_DISPLAY=") &&
                 !var.starts_with("SDL_VIDEODRIVER=") && !var.starts_with("SDL_AUDIODRIVER=")) {
        env.push_back(var);
      }
    }
    // In the sanitizer build the probe still has its memory errors checked, but not its leaks:
    // libdbus (which SDL never shuts down) and the Mesa GL driver leave blocks behind, and the
    // driver is unloaded before the leak check, so no suppression can name it.
    env.push_back("ASAN_OPTIONS=" + asanOptions + "detect_leaks=0");
    if (!display.empty()) {
      env.push_back("DISPLAY=" + display);
      env.push_back("SDL_VIDEODRIVER=x11");
    }
    env.push_back("SDL_AUDIODRIVER=dummy");
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    char* argv[] = {const_cast<char*>(WINDOW_PROBE), nullptr};
    if (posix_spawn(&pid_, WINDOW_PROBE, &actions, nullptr, argv, envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
  }
  ~Probe() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (outRead_ >= 0) ::close(outRead_);
  }
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;

  bool running() const { return pid_ > 0; }

  // The next line the probe prints, without its newline; "<none>" when none comes in time.
  std::string readLine(std::chrono::milliseconds patience = kPatience) {
    const auto deadline = Clock::now() + patience;
    for (;;) {
      if (const auto nl = buffered_.find('\n'); nl != std::string::npos) {
        std::string line = buffered_.substr(0, nl);
        buffered_.erase(0, nl + 1);
        return line;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      pollfd p{outRead_, POLLIN, 0};
      if (left <= 0ms || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return "<none>";
      char chunk[256];
      const ssize_t n = ::read(outRead_, chunk, sizeof chunk);
      if (n <= 0) return "<none>";
      buffered_.append(chunk, static_cast<std::size_t>(n));
    }
  }

  // The exit status (128 + signal when killed by one), or -1 when it does not end in time.
  int waitExit() {
    const auto deadline = Clock::now() + kPatience;
    while (Clock::now() < deadline) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(20ms);
    }
    return -1;
  }

  std::string errors() const {
    std::ifstream in(errFile_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::string errFile_;
  pid_t pid_ = -1;
  int outRead_ = -1;
  std::string buffered_;
};

class XvfbWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display_ = fixtureDisplay();
    if (display_.empty()) GTEST_SKIP() << "no X server: the xvfb fixture could not start one";
    x_ = XOpenDisplay(display_.c_str());
    ASSERT_NE(x_, nullptr) << "cannot connect to " << display_;
    // Reading a window that has just gone must fail the check, not end the test run.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }
  void TearDown() override {
    if (x_ != nullptr) XCloseDisplay(x_);
  }

  // The probe's mapped window; 0 when none appears in time.
  Window findWindow() {
    const auto deadline = Clock::now() + kPatience;
    while (Clock::now() < deadline) {
      Window root, parent, *children = nullptr;
      unsigned int count = 0;
      Window found = 0;
      if (XQueryTree(x_, DefaultRootWindow(x_), &root, &parent, &children, &count) != 0) {
        for (unsigned int i = 0; i < count && found == 0; ++i) {
          char* name = nullptr;
          XWindowAttributes attributes;
          if (XFetchName(x_, children[i], &name) != 0 && std::string(name) == kTitle &&
              XGetWindowAttributes(x_, children[i], &attributes) &&
              attributes.map_state == IsViewable) {
            found = children[i];
          }
          if (name != nullptr) XFree(name);
        }
        if (children != nullptr) XFree(children);
      }
      if (found != 0) return found;
      std::this_thread::sleep_for(50ms);
    }
    return 0;
  }

  bool viewable(Window w) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(x_, w, &attributes) != 0 && attributes.map_state == IsViewable;
  }

  // The colour (0xRRGGBB) the server shows at a window pixel; through the window's colour map,
  // since SDL may pick a DirectColor visual.
  unsigned long colourAt(Window w, int x, int y) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x_, w, &attributes)) return ~0ul;
    XImage* image = XGetImage(x_, w, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return ~0ul;
    XColor colour{};
    colour.pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    XQueryColor(x_, attributes.colormap, &colour);
    return (colour.red >> 8) << 16 | (colour.green >> 8) << 8 | colour.blue >> 8;
  }

  // Expects the pixel to show `want` within kPatience (the probe presents when it waits).
  void expectColour(Window w, int x, int y, unsigned long want) {
    const auto deadline = Clock::now() + kPatience;
    unsigned long seen = colourAt(w, x, y);
    while (seen != want && Clock::now() < deadline) {
      std::this_thread::sleep_for(50ms);
      seen = colourAt(w, x, y);
    }
    EXPECT_EQ(seen, want) << std::hex << "window pixel (" << std::dec << x << ", " << y << ")";
  }

  // Runs xdotool on our display; false when it fails.
  bool xdotool(const std::string& arguments) {
    const std::string command = "DISPLAY=" + display_ + " xdotool " + arguments + " >/dev/null";
    return std::system(command.c_str()) == 0;
  }

  // A real key press (XTest) with the keyboard focus on window w. No window manager runs, so
  // the focus is set directly rather than by activating the window.
  bool press(Window w, const std::string& keys) {
    return xdotool("windowfocus --sync " + std::to_string(w) + " key --clearmodifiers " + keys);
  }

  void pressCloseButton(Window w) { platform::testing::pressCloseButton(x_, w); }

  std::string display_;
  Display* x_ = nullptr;
};

TEST_F(XvfbWindowTest, KeysArriveAsTheirCodes) {
  Probe probe(display_);
  ASSERT_TRUE(probe.running());
  const Window w = findWindow();
  ASSERT_NE(w, 0u) << probe.errors();
  struct Case {
    const char* keysym;  // as xdotool names it
    const char* code;
  };
  const Case cases[] = {
      {"Return", "13"},    {"KP_Enter", "13"}, {"Escape", "27"},      {"BackSpace", "8"},
      {"Tab", "9"},        {"Prior", "33"},    {"Next", "34"},        {"End", "35"},
      {"Home", "36"},      {"Left", "37"},     {"Up", "38"},          {"Right", "39"},
      {"Down", "40"},      {"F1", "112"},      {"F2", "113"},         {"plus", "43"},
      {"space", "32"},     {"A", "65"},        {"adiaeresis", "228"}, {"ssharp", "223"},
      {"EuroSign", "128"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keysym);
    ASSERT_TRUE(press(w, c.keysym));
    // Stop at the first miss: later lines would be answers to earlier keys.
    ASSERT_EQ(probe.readLine(), c.code);
  }
  EXPECT_EQ(probe.errors(), "");
}

TEST_F(XvfbWindowTest, HeldKeyRepeats) {
  Probe probe(display_);
  ASSERT_TRUE(probe.running());
  const Window w = findWindow();
  ASSERT_NE(w, 0u) << probe.errors();
  ASSERT_TRUE(
      xdotool("windowfocus --sync " + std::to_string(w) + " keydown Down sleep 1.2 keyup Down"));
  int downs = 0;
  while (probe.readLine(1s) == "40") ++downs;
  EXPECT_GE(downs, 3);
}

// At 800 x 650 the picture shows 1:1; at 400 x 650 it is halved and centred between black bars
// (400 x 325 from window row 162). Window rows run downward, picture rows upward.
TEST_F(XvfbWindowTest, PictureIsUprightAndKeepsItsAspectWhenResized) {
  Probe probe(display_);
  ASSERT_TRUE(probe.running());
  const Window w = findWindow();
  ASSERT_NE(w, 0u) << probe.errors();
  expectColour(w, 100, 600, kRed);
  expectColour(w, 700, 50, kBlue);
  expectColour(w, 700, 600, kWhite);
  expectColour(w, 100, 50, kWhite);

  XResizeWindow(x_, w, 400, 650);
  XFlush(x_);
  expectColour(w, 200, 50, kBlack);
  expectColour(w, 200, 600, kBlack);
  expectColour(w, 50, 162 + 300, kRed);
  expectColour(w, 350, 162 + 25, kBlue);
  expectColour(w, 350, 162 + 300, kWhite);
}

TEST_F(XvfbWindowTest, WindowOpensAgainAfterClosing) {
  Probe probe(display_);
  ASSERT_TRUE(probe.running());
  const Window first = findWindow();
  ASSERT_NE(first, 0u) << probe.errors();
  ASSERT_TRUE(press(first, "r"));
  ASSERT_EQ(probe.readLine(), "114");
  ASSERT_EQ(probe.readLine(), "closed");
  EXPECT_FALSE(viewable(first)) << "a closed window is off the screen";
  const Window second = findWindow();
  ASSERT_NE(second, 0u) << probe.errors();
  expectColour(second, 100, 600, kRed);
  ASSERT_TRUE(press(second, "Return"));
  EXPECT_EQ(probe.readLine(), "13");
}

TEST_F(XvfbWindowTest, CloseButtonEndsTheProgramWithStatusZero) {
  Probe probe(display_);
  ASSERT_TRUE(probe.running());
  const Window w = findWindow();
  ASSERT_NE(w, 0u) << probe.errors();
  pressCloseButton(w);
  EXPECT_EQ(probe.waitExit(), 0);
  EXPECT_EQ(probe.errors(), "");
}

// Needs no X server: a display that does not answer, and no display at all (where SDL would
// otherwise fall back to drawing into memory, a window nobody sees).
class NoDisplay : public ::testing::TestWithParam<const char*> {};

TEST_P(NoDisplay, ProgramSaysSoOnceAndNamesHeadless) {
  Probe probe(GetParam());
  ASSERT_TRUE(probe.running());
  EXPECT_EQ(probe.waitExit(), 1);
  const std::string errors = probe.errors();
  EXPECT_NE(errors.find("--headless"), std::string::npos) << errors;
  EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "one line expected:\n" << errors;
}

INSTANTIATE_TEST_SUITE_P(Displays, NoDisplay, ::testing::Values(":4711", ""));

}  // namespace
