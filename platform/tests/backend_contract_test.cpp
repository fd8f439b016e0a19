// backend_contract_test.cpp - one contract for every console backend and every window backend
// of the backend table (backends.txt): what the runtime relies on, whichever backend runs. Each
// runs as it can here: the terminal on pipes, the headless console into a file, the SDL window
// on the private X server of the xvfb fixture, where a second client reads back its pixels.
#include <SDL.h>
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/backends/backend_table.h"
#include "platform/backends/headless/headless.h"
#include "platform/backends/sdl2/tests/x_windows.h"
#include "platform/backends/sdl2/tests/xvfb_display.h"
#include "platform/backends/terminal/terminal.h"
#include "platform/core/backend.h"
#include "platform/core/runtime.h"
#include "platform/platform.h"
#include "platform/testing/required.h"
#include "platform/testing/testing.h"

// Xlib defines None, Bool and Status as macros, names gtest uses: it comes last.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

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

// A window's pixels as its display shows them, 0xRRGGBB, top row first.
struct Shown {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;
  Pixel at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// How a window backend of the table runs here, and what the test can see of it.
class WindowUnderTest {
 public:
  virtual ~WindowUnderTest() = default;
  // Called before the backend is made: why its window cannot run here, "" when it can.
  virtual std::string prepare() = 0;
  // The ways the backend has to put the picture on the screen, each an environment setting
  // ("NAME=value", "" for none) that takes effect for a window made after useWay().
  virtual std::vector<std::string> waysToPresent() const { return {""}; }
  virtual void useWay(const std::string&) {}
  // What the window titled `title` shows now, read from its display (nothing on the screen:
  // 0 x 0); nothing at all for a backend whose window keeps no picture to read.
  virtual std::optional<Shown> shown(const char* title) = 0;
  // Makes the window titled `title` width x height, as a user drags its border; false for a
  // window that has no size of its own.
  virtual bool resize(const char* title, int width, int height) = 0;
  // Whether a wait for events takes real time (rather than the runtime's virtual time).
  virtual bool waitsInRealTime() const = 0;
  // Presses Enter in the window titled `title`; called from a thread of its own while the
  // test's thread waits for events. Only for a window that waits in real time.
  virtual void pressEnter(const char* title) = 0;
  // Makes the user end the run: closes the window, or (headless) has no more keys to give.
  virtual void userEnds() = 0;
};

// The headless window shows nothing and keeps no copy of what it is given: what a headless run
// shows is the runtime's picture itself, which --screenshot writes (the start-up tests read
// that back). So there is nothing of the window to read here; its cases check what it does do:
// take every present, open again after a close, and never wait in real time (its waits cost
// the runtime's virtual time).
class HeadlessInMemory final : public WindowUnderTest {
 public:
  std::string prepare() override { return ""; }
  std::optional<Shown> shown(const char*) override { return std::nullopt; }
  bool resize(const char*, int, int) override { return false; }
  bool waitsInRealTime() const override { return false; }
  void pressEnter(const char*) override {}
  void userEnds() override {}  // the key script "" has no key
};

// The SDL window on the X server of the xvfb fixture, seen from a second client of that
// server: its pixels as the server holds them, its size, and keys sent to it.
class SdlOnXvfb final : public WindowUnderTest {
 public:
  ~SdlOnXvfb() override {
    if (x_ != nullptr) XCloseDisplay(x_);
    ::unsetenv("SDL_RENDER_DRIVER");
  }
  std::string prepare() override {
    const std::string display = testing::fixtureDisplay();
    if (display.empty()) return "no X server from the xvfb fixture";
    ::setenv("DISPLAY", display.c_str(), 1);
    x_ = XOpenDisplay(display.c_str());
    if (x_ == nullptr) return "cannot connect to the X server " + display;
    return "";
  }
  // Straight into the window's framebuffer, or through SDL's software renderer when the
  // environment names a renderer.
  std::vector<std::string> waysToPresent() const override {
    return {"", "SDL_RENDER_DRIVER=software"};
  }
  void useWay(const std::string& way) override {
    ::unsetenv("SDL_RENDER_DRIVER");
    const std::size_t is = way.find('=');
    if (is != std::string::npos) ::setenv(way.substr(0, is).c_str(), way.substr(is + 1).c_str(), 1);
  }

  std::optional<Shown> shown(const char* title) override {
    Shown shown;
    const Window w = find(title);
    XWindowAttributes attributes;
    if (w == 0 || XGetWindowAttributes(x_, w, &attributes) == 0) return shown;
    XImage* image = wholeImage(w, attributes);
    if (image == nullptr) return shown;
    shown.width = attributes.width;
    shown.height = attributes.height;
    // The server's pixel values in colours, through the window's colour map (SDL may pick a
    // DirectColor visual): each value asked once.
    std::vector<unsigned long> values;
    values.reserve(static_cast<std::size_t>(shown.width) * static_cast<std::size_t>(shown.height));
    std::map<unsigned long, Pixel> colours;
    for (int y = 0; y < shown.height; ++y) {
      for (int x = 0; x < shown.width; ++x) {
        values.push_back(XGetPixel(image, x, y));
        colours.emplace(values.back(), 0);
      }
    }
    XDestroyImage(image);
    std::vector<XColor> asked;
    for (const auto& [value, colour] : colours) {
      asked.emplace_back();
      asked.back().pixel = value;
    }
    XQueryColors(x_, attributes.colormap, asked.data(), static_cast<int>(asked.size()));
    for (const XColor& c : asked) colours[c.pixel] = rgb(c.red >> 8, c.green >> 8, c.blue >> 8);
    for (unsigned long value : values) shown.pixels.push_back(colours[value]);
    return shown;
  }

  // At the top left of the screen, so that all of it stays on the screen to be read back (the
  // fixture's screen is larger than twice the picture).
  bool resize(const char* title, int width, int height) override {
    const Window w = find(title);
    if (w == 0) return false;
    XMoveResizeWindow(x_, w, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFlush(x_);
    return true;
  }

  bool waitsInRealTime() const override { return true; }

  // A key press and release sent to the window by another client of the server (the XTest
  // library is not among the build's packages): like a typed key, it wakes a wait through the
  // display connection.
  void pressEnter(const char* title) override {
    const Window w = find(title);
    XEvent event{};
    XKeyEvent& key = event.xkey;
    key.display = x_;
    key.window = w;
    key.root = DefaultRootWindow(x_);
    key.time = CurrentTime;
    key.same_screen = True;
    key.keycode = XKeysymToKeycode(x_, XK_Return);
    key.type = KeyPress;
    XSendEvent(x_, w, True, KeyPressMask, &event);
    key.type = KeyRelease;
    XSendEvent(x_, w, True, KeyReleaseMask, &event);
    XFlush(x_);
  }

  void userEnds() override {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }

 private:
  // The viewable window titled `title`, at any depth; 0 when there is none.
  Window find(const char* title) {
    return testing::findViewableWindow(x_, DefaultRootWindow(x_), title);
  }

  // The window's pixels; nullptr when the server cannot give them all (the window not all on
  // the screen, or gone meanwhile). SDL's error handler, which would end the process, stands
  // aside for that.
  XImage* wholeImage(Window w, const XWindowAttributes& attributes) {
    XSync(x_, False);
    const auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    XImage* image = XGetImage(x_, w, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    XSync(x_, False);
    XSetErrorHandler(previous);
    return image;
  }

  Display* x_ = nullptr;
};

// How each window backend of the table is put under test; one without a line here fails.
std::unique_ptr<WindowUnderTest> windowUnderTest(std::string_view backend) {
  if (backend == "headless") return std::make_unique<HeadlessInMemory>();
  if (backend == "sdl2") return std::make_unique<SdlOnXvfb>();
  return nullptr;
}

class WindowContract : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    under_ = windowUnderTest(GetParam());
    ASSERT_NE(under_, nullptr) << "no way to test the window of " << GetParam();
    const std::string cannot = under_->prepare();
    if (!cannot.empty()) CANNOT_RUN(cannot);
    window_ = makeWindow();
  }
  std::unique_ptr<WindowBackend> makeWindow() {
    Options muted;
    muted.mute = true;
    return backendNamed(GetParam()).makeWindow(muted);
  }

  std::unique_ptr<WindowUnderTest> under_;
  std::unique_ptr<WindowBackend> window_;
};

// ---- What a window shows --------------------------------------------------------------------

// A pixel of the picture (x to the right, y upward) and the colour that the window must show
// for it.
struct Dot {
  int x, y;
  Pixel colour;
};

// Colours of three different channels, none of them another's with its channels in another
// order.
constexpr Pixel kBottomLeft = 0xC01020, kBottomRight = 0x30B050, kTopLeft = 0x4070E0,
                kTopRight = 0xD0A060, kBottomEdge = 0x80F090, kTopEdge = 0x18C848,
                kLeftEdge = 0x5828B8, kRightEdge = 0x50A0F0, kBelowMiddle = 0xF05010,
                kMiddle = 0x30E070, kAboveMiddle = 0x9020D0;
// What the second present changes: the top row, rows 100..104 and the bottom row.
constexpr Pixel kNewTop = 0xE0D030, kNewRun = 0x2080E8, kNewBottom = 0x38D0A0;

// Each edge and each corner its own colour, and three rows of their own across the middle:
// a picture flipped, mirrored or shifted by a row or column shows other colours at them.
void drawPattern(Picture& p) {
  p.fill(kWhite);
  p.setRow(0, 0, 799, kBottomEdge);
  p.setRow(649, 0, 799, kTopEdge);
  p.setColumn(0, 0, 649, kLeftEdge);
  p.setColumn(799, 0, 649, kRightEdge);
  p.set(0, 0, kBottomLeft);
  p.set(799, 0, kBottomRight);
  p.set(0, 649, kTopLeft);
  p.set(799, 649, kTopRight);
  p.setRow(324, 1, 798, kBelowMiddle);
  p.setRow(325, 1, 798, kMiddle);
  p.setRow(326, 1, 798, kAboveMiddle);
}
constexpr Dot kPattern[] = {
    {0, 0, kBottomLeft},      {799, 0, kBottomRight}, {0, 649, kTopLeft},
    {799, 649, kTopRight},    {400, 0, kBottomEdge},  {400, 649, kTopEdge},
    {0, 200, kLeftEdge},      {799, 200, kRightEdge}, {400, 1, kWhite},
    {400, 648, kWhite},       {1, 200, kWhite},       {798, 200, kWhite},
    {400, 324, kBelowMiddle}, {400, 325, kMiddle},    {400, 326, kAboveMiddle},
    {400, 323, kWhite},       {400, 327, kWhite},     {400, 100, kWhite},
};

// Rows at both ends of the picture and a run in between, each changed whole.
void changeSomeRows(Picture& p) {
  p.setRow(649, 0, 799, kNewTop);
  p.fillRect(0, 100, 799, 104, kNewRun);
  p.setRow(0, 0, 799, kNewBottom);
}
// The changed rows at their first and last pixel, the run at its first and last row, and the
// rows beside them, which must show what they showed before.
constexpr Dot kChanged[] = {
    {0, 649, kNewTop},   {799, 649, kNewTop}, {0, 0, kNewBottom},  {799, 0, kNewBottom},
    {0, 100, kNewRun},   {799, 104, kNewRun}, {400, 100, kNewRun}, {400, 104, kNewRun},
    {400, 99, kWhite},   {400, 105, kWhite},  {0, 99, kLeftEdge},  {799, 105, kRightEdge},
    {400, 648, kWhite},  {0, 648, kLeftEdge}, {400, 1, kWhite},    {799, 1, kRightEdge},
    {400, 325, kMiddle}, {0, 325, kLeftEdge},
};

// The dots that `shown` does not show as it must with the picture at `scale` times its size in
// the middle of the window, a line each for the first 20; "" when it shows them all. Each dot
// is `scale` x `scale` window pixels, all of which must have its colour; where the window is
// larger than the picture, the bars around it are black.
std::string misses(const Shown& shown, std::span<const Dot> dots, int scale) {
  const int left = (shown.width - Picture::kWidth * scale) / 2;
  const int top = (shown.height - Picture::kHeight * scale) / 2;
  if (left < 0 || top < 0)
    return "the window shows " + std::to_string(shown.width) + " x " +
           std::to_string(shown.height) + " pixels\n";
  std::string out;
  int missed = 0;
  auto expect = [&](const char* what, int x, int y, Pixel want) {
    if (shown.at(x, y) == want || ++missed > 20) return;
    char line[128];
    std::snprintf(line, sizeof line, "%s at window (%d, %d): %06X, not %06X\n", what, x, y,
                  shown.at(x, y), want);
    out += line;
  };
  for (const Dot& d : dots) {
    char what[32];
    std::snprintf(what, sizeof what, "picture (%d, %d)", d.x, d.y);
    for (int i = 0; i < scale * scale; ++i)
      expect(what, left + d.x * scale + i % scale,
             top + (Picture::kHeight - 1 - d.y) * scale + i / scale, d.colour);
  }
  if (top > 0) {
    expect("the bar above", shown.width / 2, 0, kBlack);
    expect("the bar above", shown.width / 2, top - 1, kBlack);
    expect("the bar below", shown.width / 2, shown.height - top, kBlack);
    expect("the bar below", shown.width / 2, shown.height - 1, kBlack);
  }
  if (left > 0) {
    expect("the bar on the left", left - 1, shown.height / 2, kBlack);
    expect("the bar on the right", shown.width - left, shown.height / 2, kBlack);
  }
  if (missed > 20) out += "and " + std::to_string(missed - 20) + " more\n";
  return out;
}

// Generous: a loaded machine under the sanitizers is slow to map and redraw a window.
constexpr auto kPatience = std::chrono::seconds(10);

// Expects the window `title` to show the dots at `scale`, within kPatience. With `pump` the
// window handles its events meanwhile (a resize is drawn at one); without, only what presents
// sent can show.
void expectShows(WindowUnderTest& under, WindowBackend& window, const char* title,
                 std::span<const Dot> dots, int scale, bool pump) {
  const auto deadline = Clock::now() + kPatience;
  std::string missed;
  for (;;) {
    const std::optional<Shown> shown = under.shown(title);
    if (!shown) return;
    missed = misses(*shown, dots, scale);
    if (missed.empty() || Clock::now() > deadline) break;
    KeyQueue keys;
    if (pump) {
      window.pollEvents(keys, 20);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  EXPECT_EQ(missed, "") << "at scale " << scale;
}

// Each present shows on the screen: the whole picture first, then only the rows that changed
// with the others as they were. The same after the window was closed and opened again, and
// there with a window the user made twice the picture's size, where each pixel is 2 x 2 on the
// screen, and then a little taller, which keeps the picture's size but puts bars above and
// below it. For a window that has more than one way to the screen, each way.
TEST_P(WindowContract, ShowsWhatIsPresented) {
  constexpr const char* kTitle = "vertrag";
  for (const std::string& way : under_->waysToPresent()) {
    SCOPED_TRACE(way.empty() ? "as it is" : way);
    window_.reset();
    under_->useWay(way);
    window_ = makeWindow();
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round == 0 ? "first open" : "opened again");
      auto picture = std::make_unique<Picture>();
      drawPattern(*picture);
      ASSERT_TRUE(window_->open(kTitle));
      window_->present(*picture, picture->takeChangedRows());
      expectShows(*under_, *window_, kTitle, kPattern, 1, false);
      int scale = 1;
      if (round == 1 && under_->resize(kTitle, 2 * Picture::kWidth, 2 * Picture::kHeight)) {
        scale = 2;
        expectShows(*under_, *window_, kTitle, kPattern, scale, true);
        ASSERT_TRUE(under_->resize(kTitle, 2 * Picture::kWidth, 2 * Picture::kHeight + 60));
        expectShows(*under_, *window_, kTitle, kPattern, scale, true);
      }
      changeSomeRows(*picture);
      window_->present(*picture, picture->takeChangedRows());
      expectShows(*under_, *window_, kTitle, kChanged, scale, false);
      KeyQueue keys;
      EXPECT_EQ(window_->pollEvents(keys, 0), WindowEvent::kNone);
      window_->close();
      if (HasFailure()) return;
    }
  }
}

// ---- Waiting for events ---------------------------------------------------------------------

std::chrono::nanoseconds processCpuTime() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// A window that waits in real time waits out its timeout when nothing happens, asleep, and
// wakes at once for a key; the headless window never waits in real time, its waits are the
// runtime's virtual time.
TEST_P(WindowContract, AWaitForEventsLastsItsTimeoutUnlessAKeyComes) {
  using std::chrono::milliseconds;
  constexpr const char* kTitle = "vertrag";
  ASSERT_TRUE(window_->open(kTitle));
  KeyQueue keys;
  if (!under_->waitsInRealTime()) {
    const auto start = Clock::now();
    window_->pollEvents(keys, 200);
    EXPECT_LT(Clock::now() - start, milliseconds(50));
    window_->close();
    return;
  }
  // The window's first events (mapping, exposure, focus) are over once a wait finds none.
  bool quiet = false;
  for (int i = 0; i < 50 && !quiet; ++i) {
    const auto start = Clock::now();
    window_->pollEvents(keys, 100);
    quiet = Clock::now() - start >= milliseconds(90);
  }
  ASSERT_TRUE(quiet) << "the window's waits never lasted";
  while (!keys.empty()) keys.pop();

  const auto start = Clock::now();
  const auto startCpu = processCpuTime();
  EXPECT_EQ(window_->pollEvents(keys, 200), WindowEvent::kNone);
  const auto waited = Clock::now() - start;
  const auto cpu = processCpuTime() - startCpu;
  EXPECT_GE(waited, milliseconds(160)) << "a wait with no event ended early";
  EXPECT_LT(waited, milliseconds(1000)) << "a wait with no event went on past its timeout";
  EXPECT_LE(cpu * 20, waited) << "the wait cost "
                              << std::chrono::duration_cast<milliseconds>(cpu).count()
                              << " ms of CPU time";
  EXPECT_TRUE(keys.empty());

  std::thread presser([&] {
    std::this_thread::sleep_for(milliseconds(50));
    under_->pressEnter(kTitle);
  });
  const auto keyStart = Clock::now();
  window_->pollEvents(keys, 2000);
  const auto tookForKey = Clock::now() - keyStart;
  presser.join();
  EXPECT_LT(tookForKey, milliseconds(1000)) << "the wait went on after a key";
  ASSERT_FALSE(keys.empty()) << "the key did not arrive";
  EXPECT_EQ(keys.pop().code, key::kEnter);
  window_->close();
}

void waitForKeysForEver() {
  ColorPlane_Open();
  for (;;) ColorPlane_ReadKey();
}

TEST_P(WindowContract, TheUsersEndEndsTheProgramWithStatusZero) {
  ASSERT_TRUE(testing::startHeadless({"--keys", ""}));
  Runtime& rt = runtime();
  rt.output.window = std::move(window_);
  if (under_->waitsInRealTime()) rt.input.source = backendInput();  // keys from the window
  ASSERT_TRUE(rt.output.window->open("vertrag"));  // shown, so that the user can end it
  under_->userEnds();
  EXPECT_EQ(testing::runMain(waitForKeysForEver), 0);
  ColorPlane_Close();
}

INSTANTIATE_TEST_SUITE_P(Backends, WindowContract, ::testing::ValuesIn(backendsWith(true)),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace platform
