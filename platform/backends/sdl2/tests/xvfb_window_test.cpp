// xvfb_window_test.cpp - the SDL window as a user meets it: window_probe runs on a private X
// server (started by the xvfb fixture, its name in kDisplayFile), keys are pressed through
// XTest with xdotool, the window's pixels are read back from the server, and the close button
// is pressed the way a window manager does it. Skipped when no X server could be started.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Xlib defines None, Bool and Status as macros, names gtest uses: it comes last.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/backends/sdl2/tests/close_button.h"
#include "platform/backends/sdl2/tests/x_windows.h"
#include "platform/backends/sdl2/tests/xvfb_display.h"
#include "platform/testing/child_program.h"
#include "platform/testing/required.h"

namespace {

using platform::testing::findViewableWindow;
using platform::testing::fixtureDisplay;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kTitle = "fensterprobe";
// Generous: a loaded CI machine under the sanitizers is slow to start a window.
constexpr auto kPatience = 10s;

constexpr unsigned long kRed = 0xFF0000, kBlue = 0x0000FF, kWhite = 0xFFFFFF, kBlack = 0x000000;

// window_probe's environment on `display`: an empty display gives no DISPLAY and no SDL driver
// chosen, as on a machine without a graphical session. `settings` ("NAME=value") replace the
// variables of the same name. In the sanitizer build the probe still has its memory errors
// checked, but not its leaks: libdbus (which SDL never shuts down) and the Mesa GL driver leave
// blocks behind, and the driver is unloaded before the leak check, so no suppression can name it.
std::vector<std::string> probeEnvironment(const std::string& display,
                                          std::vector<std::string> settings,
                                          std::vector<std::string> dropped) {
  const char* asan = std::getenv("ASAN_OPTIONS");
  settings.push_back("ASAN_OPTIONS=" + std::string(asan != nullptr && *asan != '\0' ? asan : "") +
                     (asan != nullptr && *asan != '\0' ? ":" : "") + "detect_leaks=0");
  if (!display.empty()) {
    settings.push_back("DISPLAY=" + display);
    settings.push_back("SDL_VIDEODRIVER=x11");
  }
  settings.push_back("SDL_AUDIODRIVER=dummy");
  dropped.insert(dropped.end(), {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="});
  return platform::testing::environmentWith(settings, dropped);
}

// window_probe as a child process on `display`, its output read line by line.
class Probe : public platform::testing::ChildProgram {
 public:
  // `settings` ("NAME=value") are set, the variables `dropped` names ("NAME=") are not there.
  explicit Probe(const std::string& display, std::vector<std::string> settings = {},
                 std::vector<std::string> dropped = {})
      : ChildProgram({WINDOW_PROBE},
                     probeEnvironment(display, std::move(settings), std::move(dropped)),
                     ::testing::TempDir() + "window_probe_stderr.txt") {}
  std::string readLine(std::chrono::milliseconds patience = kPatience) {
    return ChildProgram::readLine(patience);
  }
  // The exit status, or -1 when it does not end in time.
  int waitExit() { return exitStatus(kPatience).value_or(-1); }
};

// Keys pressed in the probe's window, with the code it must answer.
struct Typed {
  const char* keys;  // as xdotool names them
  const char* code;
};

class XvfbWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display_ = fixtureDisplay();
    if (display_.empty()) CANNOT_RUN("no X server: the xvfb fixture could not start one");
    x_ = XOpenDisplay(display_.c_str());
    ASSERT_NE(x_, nullptr) << "cannot connect to " << display_;
    // Reading a window that has just gone must fail the check, not end the test run.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }
  void TearDown() override {
    if (x_ != nullptr) XCloseDisplay(x_);
  }

  // The probe's mapped window, at any depth (a window manager puts a frame around it); 0 when
  // none appears in time.
  Window findWindow() {
    const auto deadline = Clock::now() + kPatience;
    while (Clock::now() < deadline) {
      if (const Window found = findViewableWindow(x_, DefaultRootWindow(x_), kTitle)) return found;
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

  struct Dot {
    int x, y;
    unsigned long colour;
  };
  void expectColours(Window w, std::initializer_list<Dot> dots) {
    for (const Dot& d : dots) expectColour(w, d.x, d.y, d.colour);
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

  // Each case typed into the probe's window must answer its code, in turn.
  void expectCodes(Probe& probe, std::initializer_list<Typed> cases) {
    ASSERT_TRUE(probe.running());
    const Window w = findWindow();
    ASSERT_NE(w, 0u) << probe.errors();
    for (const Typed& c : cases) {
      SCOPED_TRACE(c.keys);
      ASSERT_TRUE(press(w, c.keys));
      std::string answer = probe.readLine();
      // xdotool types a key that the keyboard map lacks (ä, ß, the compose key) by mapping it
      // to a spare key for a moment; on a busy machine, or the first time on a new server, the
      // window may read the press after the map is back: no key at all, or a compose key that
      // composes nothing ("s s" as two s). What came of it is read away, and the keys are
      // pressed once more: a decoding fault misses both times.
      if (answer != c.code) {
        while (probe.readLine(300ms) != "<none>") {
        }
        ASSERT_TRUE(press(w, c.keys));
        answer = probe.readLine();
      }
      // Stop at the first miss: later lines would be answers to earlier keys.
      ASSERT_EQ(answer, c.code);
    }
    EXPECT_EQ(probe.errors(), "");
  }

  // Runs `check` with a probe and its window, once for each way the picture reaches the
  // screen: straight into the window's framebuffer, and through a renderer the environment
  // chooses.
  template <typename Check>
  void eachWayToPresent(Check check) {
    for (const char* setting : {"", "SDL_RENDER_DRIVER=software"}) {
      SCOPED_TRACE(*setting != 0 ? setting : "framebuffer");
      Probe probe(display_,
                  *setting != 0 ? std::vector<std::string>{setting} : std::vector<std::string>{});
      ASSERT_TRUE(probe.running());
      const Window w = findWindow();
      ASSERT_NE(w, 0u) << probe.errors();
      check(probe, w);
    }
  }

  void pressCloseButton(Window w) { platform::testing::pressCloseButton(x_, w); }

  // The window's title as the window manager reads it (UTF-8).
  std::string title(Window w) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    const Atom name = XInternAtom(x_, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(x_, "UTF8_STRING", False);
    if (XGetWindowProperty(x_, w, name, 0, 256, False, utf8, &type, &format, &count, &after,
                           &data) != Success ||
        data == nullptr) {
      return "";
    }
    std::string text(reinterpret_cast<char*>(data), count);
    XFree(data);
    return text;
  }

  // Waits until the title is `want`; false when it does not come in time.
  bool titleBecomes(Window w, const std::string& want) {
    const auto deadline = Clock::now() + kPatience;
    while (title(w) != want) {
      if (Clock::now() > deadline) return false;
      std::this_thread::sleep_for(50ms);
    }
    return true;
  }

  std::string display_;
  Display* x_ = nullptr;
};

TEST_F(XvfbWindowTest, KeysArriveAsTheirCodes) {
  Probe probe(display_);
  expectCodes(
      probe, {
                 {"Return", "13"},    {"KP_Enter", "13"}, {"Escape", "27"},      {"BackSpace", "8"},
                 {"Tab", "9"},        {"Prior", "33"},    {"Next", "34"},        {"End", "35"},
                 {"Home", "36"},      {"Left", "37"},     {"Up", "38"},          {"Right", "39"},
                 {"Down", "40"},      {"F1", "112"},      {"F2", "113"},         {"plus", "43"},
                 {"space", "32"},     {"A", "65"},        {"adiaeresis", "228"}, {"ssharp", "223"},
                 {"EuroSign", "128"},
             });
}

// In a UTF-8 locale, with the locale's own compose table: dead keys and the Compose key type the
// program's characters.
TEST_F(XvfbWindowTest, DeadKeysAndTheComposeKeyTypeAccentedCharacters) {
  Probe probe(display_, {"LANG=C.UTF-8"}, {"LC_ALL=", "LC_CTYPE=", "XCOMPOSEFILE=", "XLOCALEDIR="});
  expectCodes(probe, {
                         {"dead_acute e", "233"},
                         {"dead_circumflex a", "226"},
                         {"dead_diaeresis u", "252"},
                         {"dead_grave E", "200"},
                         {"dead_acute space", "39"},
                         {"Multi_key s s", "223"},
                         {"Multi_key C equal", "128"},
                         {"Multi_key o e", "156"},
                     });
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
  eachWayToPresent([&](Probe&, Window w) {
    expectColours(w, {{100, 600, kRed}, {700, 50, kBlue}, {700, 600, kWhite}, {100, 50, kWhite}});

    XResizeWindow(x_, w, 400, 650);
    XFlush(x_);
    expectColours(w, {{200, 50, kBlack},
                      {200, 600, kBlack},
                      {50, 162 + 300, kRed},
                      {350, 162 + 25, kBlue},
                      {350, 162 + 300, kWhite}});
  });
}

// A change to a few rows is shown with the rest as it was; after a resize that keeps the
// picture's size the whole window is drawn anew, bars included.
TEST_F(XvfbWindowTest, AChangedStripeShowsWithTheRestAsItWas) {
  eachWayToPresent([&](Probe& probe, Window w) {
    expectColour(w, 100, 600, kRed);
    ASSERT_TRUE(press(w, "s"));
    ASSERT_EQ(probe.readLine(), "115");
    expectColours(w, {{100, 649 - 105, kBlack},
                      {700, 649 - 100, kBlack},
                      {100, 649 - 99, kRed},
                      {100, 649 - 110, kRed},
                      {700, 50, kBlue},
                      {100, 50, kWhite}});

    XResizeWindow(x_, w, 900, 650);
    XFlush(x_);
    expectColours(w, {{20, 300, kBlack},
                      {880, 300, kBlack},
                      {150, 600, kRed},
                      {150, 649 - 105, kBlack},
                      {750, 50, kBlue},
                      {150, 50, kWhite}});
  });
}

// The server keeps no copy of what another window covered: uncovered, the part shows the
// picture again, though the picture did not change.
TEST_F(XvfbWindowTest, AnUncoveredPartShowsThePictureAgain) {
  eachWayToPresent([&](Probe&, Window w) {
    expectColour(w, 100, 600, kRed);
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(x_, w, DefaultRootWindow(x_), 0, 0, &x, &y, &child);
    const Window cover =
        XCreateSimpleWindow(x_, DefaultRootWindow(x_), x, y, 400, 650, 0, 0, 0x00FF00);
    XMapRaised(x_, cover);
    XFlush(x_);
    expectColour(DefaultRootWindow(x_), x + 100, y + 600, 0x00FF00);  // on the screen
    XDestroyWindow(x_, cover);
    XFlush(x_);
    expectColours(w, {{100, 600, kRed}, {100, 50, kWhite}});
  });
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

// Lines that start with `prefix` within `time`.
int countLines(Probe& probe, const std::string& prefix, std::chrono::milliseconds time) {
  const auto deadline = Clock::now() + time;
  int n = 0;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left <= 0ms) return n;
    const std::string line = probe.readLine(left);
    if (line == "<none>") return n;
    n += line.starts_with(prefix);
  }
}

// A program that has only the window is held while the window is minimised or has lost the
// focus: its pacing stops (no ticks), the window shows the picture dimmed with "Angehalten –
// weiter mit einer Taste" and says so in its title. Back, it stays held until a key, which
// only ends the hold (the program does not get it). Without a window manager, minimising is
// what one does to the window: unmapping it.
TEST_F(XvfbWindowTest, WindowAwayHoldsTheProgramUntilAKey) {
  Probe probe(display_);
  ASSERT_TRUE(probe.running());
  const Window w = findWindow();
  ASSERT_NE(w, 0u) << probe.errors();
  ASSERT_TRUE(press(w, "t"));
  ASSERT_EQ(probe.readLine(), "116");
  ASSERT_EQ(probe.readLine(), "tick 1");
  const std::string held = std::string(kTitle) + " - Angehalten";
  // Back from a hold: still held until a key; the key ends the hold and nothing else.
  auto expectHeldUntilAKey = [&](const char* how) {
    EXPECT_EQ(title(w), held) << how;
    EXPECT_EQ(countLines(probe, "tick", 1s), 0) << how << ": the program went on before a key";
    ASSERT_TRUE(press(w, "x"));
    EXPECT_TRUE(titleBecomes(w, kTitle)) << title(w);
    EXPECT_EQ(countLines(probe, "120", 1s), 0) << how << ": the key reached the program";
    EXPECT_GE(countLines(probe, "tick", 1s), 3) << how << ": the program did not go on";
  };

  ASSERT_TRUE(xdotool("windowunmap --sync " + std::to_string(w)));
  EXPECT_TRUE(titleBecomes(w, held)) << title(w);
  countLines(probe, "tick", 300ms);  // those on their way before the hold
  EXPECT_EQ(countLines(probe, "tick", 1s), 0) << "the program went on while minimised";
  ASSERT_TRUE(xdotool("windowmap --sync " + std::to_string(w)));
  ASSERT_TRUE(xdotool("windowfocus --sync " + std::to_string(w)));
  expectHeldUntilAKey("after minimising");

  XSetInputFocus(x_, DefaultRootWindow(x_), RevertToNone, CurrentTime);
  XFlush(x_);
  EXPECT_TRUE(titleBecomes(w, held)) << title(w);
  expectColour(w, 100, 600, 0x7F0000);  // the red quarter, dimmed
  expectColour(w, 700, 600, 0x7F7F7F);  // white, dimmed
  expectColour(w, 30, 310, kBlack);     // the band behind the caption
  countLines(probe, "tick", 300ms);
  EXPECT_EQ(countLines(probe, "tick", 1s), 0) << "the program went on without the focus";
  ASSERT_TRUE(xdotool("windowfocus --sync " + std::to_string(w)));
  expectHeldUntilAKey("after the focus was away");
  expectColour(w, 100, 600, kRed);
}

// A paste types into a line input: Ctrl+V the clipboard, the middle button the selection, each
// its first line, cut at the field's length. Outside an input a paste types nothing.
TEST_F(XvfbWindowTest, PasteTypesTheFirstLineIntoALineInput) {
  Probe probe(display_);
  ASSERT_TRUE(probe.running());
  const Window w = findWindow();
  ASSERT_NE(w, 0u) << probe.errors();
  const auto offer = [&](const char* selection, const char* text) {
    const std::string command = "printf '" + std::string(text) + "' | DISPLAY=" + display_ +
                                " xclip -selection " + selection + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
  };
  ASSERT_TRUE(offer("clipboard", "12,5\\n400"));
  ASSERT_TRUE(press(w, "ctrl+v x"));
  EXPECT_EQ(probe.readLine(), "120") << "a paste outside an input typed something";

  ASSERT_TRUE(press(w, "l"));
  ASSERT_EQ(probe.readLine(), "108");
  ASSERT_TRUE(press(w, "ctrl+v Return"));
  EXPECT_EQ(probe.readLine(), "line:12,5");

  ASSERT_TRUE(offer("primary", "abcdefghijkl"));
  ASSERT_TRUE(press(w, "l"));
  ASSERT_EQ(probe.readLine(), "108");
  ASSERT_TRUE(xdotool("mousemove --window " + std::to_string(w) + " 100 100 click 2"));
  ASSERT_TRUE(press(w, "Return"));
  EXPECT_EQ(probe.readLine(), "line:abcdefgh");
}

// F11 and Alt+Enter toggle fullscreen; neither reaches the program as a key (Enter still does).
TEST_F(XvfbWindowTest, FullscreenKeysAreTheWindowsOwn) {
  Probe probe(display_);
  ASSERT_TRUE(probe.running());
  const Window w = findWindow();
  ASSERT_NE(w, 0u) << probe.errors();
  ASSERT_TRUE(press(w, "F11 alt+Return Return"));
  EXPECT_EQ(probe.readLine(), "13");
}

// The same display with a window manager (openbox) on it, as on a desktop: minimising,
// fullscreen and the close button go through it.
class XvfbWindowManagerTest : public XvfbWindowTest {
 protected:
  void SetUp() override {
    XvfbWindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    wm_ = std::make_unique<platform::testing::ChildProgram>(
        std::vector<std::string>{"openbox"}, std::vector<std::string>{"DISPLAY=" + display_},
        "/dev/null");
    if (!wm_->running()) CANNOT_RUN("no window manager: openbox does not run");
    // The window manager is at work once it frames a window: one of ours, mapped and then
    // reparented into its frame. (It names itself on the root well before it gets there.)
    const Window probe = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, 0, 10, 10, 0, 0, 0);
    XMapWindow(x_, probe);
    XFlush(x_);
    const auto deadline = Clock::now() + 2 * kPatience;
    for (;;) {
      Window root, parent, *children = nullptr;
      unsigned int count = 0;
      if (XQueryTree(x_, probe, &root, &parent, &children, &count) != 0) {
        if (children != nullptr) XFree(children);
        if (parent != root) break;
      }
      ASSERT_LT(Clock::now(), deadline) << "openbox did not start";
      std::this_thread::sleep_for(50ms);
    }
    XDestroyWindow(x_, probe);
    XFlush(x_);
  }
  void TearDown() override {
    wm_.reset();
    XvfbWindowTest::TearDown();
  }

  // The size of the screen, which a fullscreen window fills.
  std::pair<int, int> screenSize() {
    return {DisplayWidth(x_, DefaultScreen(x_)), DisplayHeight(x_, DefaultScreen(x_))};
  }
  // The size of the probe's window (not its frame).
  std::pair<int, int> size(Window w) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(x_, w, &attributes);
    return {attributes.width, attributes.height};
  }
  bool sizeBecomes(Window w, std::pair<int, int> want) {
    const auto deadline = Clock::now() + kPatience;
    while (size(w) != want) {
      if (Clock::now() > deadline) return false;
      std::this_thread::sleep_for(50ms);
    }
    return true;
  }

  // Asks the window manager to close the window, as its close button does.
  void closeThroughWindowManager(Window w) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = XInternAtom(x_, "_NET_CLOSE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = 2;  // from a pager or the user
    XSendEvent(x_, DefaultRootWindow(x_), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XFlush(x_);
  }

  std::unique_ptr<platform::testing::ChildProgram> wm_;
};

// A desktop session from start to end: minimised, the running program is held; restored, it
// goes on after a key; F11 fills the screen with the picture, Alt+Enter brings the window back;
// the close button ends a program that has only the window, with status 0.
TEST_F(XvfbWindowManagerTest, MinimiseFullscreenAndCloseAsOnADesktop) {
  Probe probe(display_);
  ASSERT_TRUE(probe.running());
  const Window w = findWindow();
  ASSERT_NE(w, 0u) << probe.errors();
  const std::string id = std::to_string(w);
  ASSERT_TRUE(xdotool("windowactivate --sync " + id + " key t"));
  ASSERT_EQ(probe.readLine(), "116");
  ASSERT_EQ(probe.readLine(), "tick 1");

  ASSERT_TRUE(xdotool("windowminimize --sync " + id));
  EXPECT_TRUE(titleBecomes(w, std::string(kTitle) + " - Angehalten")) << title(w);
  countLines(probe, "tick", 300ms);
  EXPECT_EQ(countLines(probe, "tick", 1s), 0) << "the program went on while minimised";
  ASSERT_TRUE(xdotool("windowactivate --sync " + id));
  EXPECT_EQ(countLines(probe, "tick", 1s), 0) << "the program went on before a key";
  ASSERT_TRUE(xdotool("key x"));
  EXPECT_TRUE(titleBecomes(w, kTitle)) << title(w);
  EXPECT_GE(countLines(probe, "tick", 1s), 3) << "the program did not go on";

  ASSERT_TRUE(xdotool("key F11"));
  const auto [width, height] = screenSize();
  EXPECT_TRUE(sizeBecomes(w, {width, height})) << size(w).first << " x " << size(w).second;
  // The fixture's screen is 4:3, wider than the picture: the picture fills its height, between
  // black bars left and right (at 1024 x 768, 945 x 768 from x 39). The red quarter at the
  // bottom left ends at the middle.
  expectColour(w, width / 2 - 20, height - 50, kRed);
  expectColour(w, 10, height - 50, kBlack);
  ASSERT_TRUE(xdotool("key alt+Return"));
  EXPECT_TRUE(sizeBecomes(w, {800, 650})) << size(w).first << " x " << size(w).second;

  closeThroughWindowManager(w);
  EXPECT_EQ(probe.waitExit(), 0);
}

// Out of fullscreen a maximised window is maximised again, not at the size it had before.
TEST_F(XvfbWindowManagerTest, FullscreenOffBringsBackAMaximisedWindow) {
  Probe probe(display_);
  ASSERT_TRUE(probe.running());
  const Window w = findWindow();
  ASSERT_NE(w, 0u) << probe.errors();
  ASSERT_TRUE(xdotool("windowactivate --sync " + std::to_string(w) + " key m"));
  ASSERT_EQ(probe.readLine(), "109");
  for (auto deadline = Clock::now() + kPatience;
       size(w) == std::pair{800, 650} && Clock::now() < deadline;)
    std::this_thread::sleep_for(50ms);
  std::this_thread::sleep_for(300ms);  // the window manager's last word on the size
  const auto maximised = size(w);
  ASSERT_GT(maximised.first, 800) << "the window was not maximised";
  ASSERT_TRUE(xdotool("key F11"));
  EXPECT_TRUE(sizeBecomes(w, screenSize())) << size(w).first << " x " << size(w).second;
  ASSERT_TRUE(xdotool("key F11"));
  EXPECT_TRUE(sizeBecomes(w, maximised)) << size(w).first << " x " << size(w).second;
  closeThroughWindowManager(w);
  EXPECT_EQ(probe.waitExit(), 0);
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
