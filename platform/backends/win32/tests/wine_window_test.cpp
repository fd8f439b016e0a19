// wine_window_test.cpp - the Windows programs' window as a user meets it, under Wine on a
// private X server (the wine_xvfb fixture, its name in XVFB_DISPLAY_FILE) with a Wine prefix of
// the build's own (the wine_prefix fixture). Keys are pressed through XTest with xdotool and the
// screen is read back from the server.
//
// Wine runs without a window manager and draws the windows' frames itself (its prefix is set
// up so). The screen is 800 pixels wide: a maximised window's client area is then exactly as
// wide as the picture, which it shows at scale 1, below the title bar; the test finds it on the
// screen and compares it pixel for pixel with the Linux program's headless picture of the same
// keys.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/testing/child_program.h"
#include "platform/testing/key_rows.h"
#include "platform/testing/required.h"

// Xlib defines None, Bool and Status as macros, names gtest uses: it comes last.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Wine starts slowly, the more so on a loaded machine.
constexpr auto kPatience = 30s;

std::string fixtureDisplay() {
  std::ifstream in(XVFB_DISPLAY_FILE);
  std::string display;
  std::getline(in, display);
  return display;
}

std::string windowsProgram(const std::string& name) {
  return std::string(WINDOWS_BUILD_DIR) + "/" + name;
}

// A picture as 0xRRGGBB values, top row first.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

std::optional<Image> readPng(const std::string& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return std::nullopt;
  png.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) return std::nullopt;
  Image image{static_cast<int>(png.width), static_cast<int>(png.height), {}};
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
    image.pixels.push_back(std::uint32_t{rgb[i]} << 16 | std::uint32_t{rgb[i + 1]} << 8 |
                           rgb[i + 2]);
  return image;
}

bool writePng(const Image& image, const std::string& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb;
  for (std::uint32_t p : image.pixels) {
    rgb.push_back(static_cast<unsigned char>(p >> 16));
    rgb.push_back(static_cast<unsigned char>(p >> 8));
    rgb.push_back(static_cast<unsigned char>(p));
  }
  return png_image_write_to_file(&png, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

// Where `part` lies in `whole` pixel for pixel, if anywhere.
std::optional<std::pair<int, int>> find(const Image& whole, const Image& part) {
  for (int y = 0; y + part.height <= whole.height; ++y) {
    for (int x = 0; x + part.width <= whole.width; ++x) {
      bool same = true;
      for (int row = 0; row < part.height && same; ++row) {
        for (int column = 0; column < part.width && same; ++column)
          same = whole.at(x + column, y + row) == part.at(column, row);
      }
      if (same) return std::make_pair(x, y);
    }
  }
  return std::nullopt;
}

// A program under Wine on `display`, in the tests' Wine prefix. `settings` ("NAME=value")
// replace the variables of the same name.
class WineProgram : public platform::testing::ChildProgram {
 public:
  WineProgram(const std::string& display, const std::string& program,
              std::vector<std::string> arguments, std::vector<std::string> settings = {})
      : ChildProgram(command(program, std::move(arguments)), environment(display, settings),
                     ::testing::TempDir() + "wine_stderr.txt") {}
  std::string readLine(std::chrono::milliseconds patience = 10s) {
    return ChildProgram::readLine(patience);
  }
  std::optional<int> exitStatus() { return ChildProgram::exitStatus(kPatience); }

 private:
  static std::vector<std::string> command(const std::string& program,
                                          std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"wine", program});
    return arguments;
  }
  static std::vector<std::string> environment(const std::string& display,
                                              std::vector<std::string> settings) {
    settings.insert(settings.end(), {"DISPLAY=" + display, std::string("WINEPREFIX=") + WINE_PREFIX,
                                     "WINEDEBUG=-all"});
    return platform::testing::environmentWith(settings, {"WAYLAND_DISPLAY="});
  }
};

class WineWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display_ = fixtureDisplay();
    if (display_.empty()) CANNOT_RUN("no X server: the wine fixture could not start one");
    ASSERT_TRUE(std::filesystem::exists(windowsProgram("snake/snake.exe")))
        << "no Windows build in " << WINDOWS_BUILD_DIR << ": run make windows first";
    x_ = XOpenDisplay(display_.c_str());
    ASSERT_NE(x_, nullptr) << "cannot connect to " << display_;
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }
  void TearDown() override {
    if (x_ != nullptr) XCloseDisplay(x_);
  }

  Image screen() {
    const Window root = DefaultRootWindow(x_);
    XWindowAttributes attributes;
    XGetWindowAttributes(x_, root, &attributes);
    Image image{attributes.width, attributes.height, {}};
    XImage* shot = XGetImage(x_, root, 0, 0, static_cast<unsigned>(attributes.width),
                             static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (shot == nullptr) return {};
    image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x)
        image.pixels.push_back(static_cast<std::uint32_t>(XGetPixel(shot, x, y) & 0xFFFFFF));
    }
    XDestroyImage(shot);
    return image;
  }

  // The program's viewable top-level window titled `title`; 0 when none appears in time.
  Window findWindow(const std::string& title) {
    const auto deadline = Clock::now() + kPatience;
    while (Clock::now() < deadline) {
      Window root, up, *children = nullptr;
      unsigned int count = 0;
      Window found = 0;
      if (XQueryTree(x_, DefaultRootWindow(x_), &root, &up, &children, &count) != 0) {
        for (unsigned int i = 0; i < count && found == 0; ++i) {
          char* name = nullptr;
          XWindowAttributes attributes;
          if (XFetchName(x_, children[i], &name) != 0 && name != nullptr && title == name &&
              XGetWindowAttributes(x_, children[i], &attributes) &&
              attributes.map_state == IsViewable)
            found = children[i];
          if (name != nullptr) XFree(name);
        }
        if (children != nullptr) XFree(children);
      }
      if (found != 0) return found;
      std::this_thread::sleep_for(100ms);
    }
    return 0;
  }

  // Waits until window w has the title `title`.
  bool titleBecomes(Window w, const std::string& title) {
    const auto deadline = Clock::now() + kPatience;
    do {
      if (titleOf(w) == title) return true;
      std::this_thread::sleep_for(100ms);
    } while (Clock::now() < deadline);
    return false;
  }
  std::string titleOf(Window w) {
    char* name = nullptr;
    std::string title;
    if (XFetchName(x_, w, &name) != 0 && name != nullptr) title = name;
    if (name != nullptr) XFree(name);
    return title;
  }

  // Window w's place and size on the screen, its frame included (Wine draws it).
  XWindowAttributes placeOf(Window w) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(x_, w, &attributes);
    return attributes;
  }

  bool click(int x, int y, int times = 1) {
    return xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click --repeat " +
                   std::to_string(times) + " --delay 80 1");
  }

  bool xdotool(const std::string& arguments) {
    const std::string command = "DISPLAY=" + display_ + " xdotool " + arguments + " >/dev/null";
    return std::system(command.c_str()) == 0;
  }

  // Real key presses (XTest) with the keyboard focus on window w; no window manager runs, so
  // the focus is set directly.
  bool press(Window w, const std::string& keys) {
    return xdotool("windowfocus --sync " + std::to_string(w) + " key --clearmodifiers --delay 60 " +
                   keys);
  }

  // Waits until the screen shows `want` somewhere; on failure the last screen is kept beside
  // the test's files for a look.
  void expectOnScreen(const Image& want, const std::string& name) {
    const auto deadline = Clock::now() + kPatience;
    Image seen;
    while (Clock::now() < deadline) {
      seen = screen();
      if (find(seen, want)) {
        if (const char* keep = std::getenv("WINE_SCREENSHOT_DIR"))
          writePng(seen, std::string(keep) + "/" + name + ".png");
        return;
      }
      std::this_thread::sleep_for(250ms);
    }
    const std::string path = ::testing::TempDir() + "wine-" + name + "-screen.png";
    writePng(seen, path);
    ADD_FAILURE() << "the headless picture is not on the screen; the screen is in " << path;
  }

  std::string display_;
  Display* x_ = nullptr;
};

// The Linux program's headless picture for a key script.
std::optional<Image> headlessPicture(const std::string& program, const std::string& keys) {
  const std::string path = ::testing::TempDir() + "wine-headless.png";
  const std::string command = std::string("'") + program +
                              "' --headless --mute --clock 10:00:00 --keys '" + keys +
                              "' --screenshot '" + path + "' >/dev/null";
  if (std::system(command.c_str()) != 0) return std::nullopt;
  return readPng(path);
}

struct PictureCase {
  const char* name;
  const char* program;   // in the Windows build
  const char* onLinux;   // the same program's Linux build
  const char* title;     // of its window
  const char* xdotool;   // keys pressed in the window, as xdotool names them
  const char* typed;     // typed into the program's standard input (hanoi's console)
  const char* headless;  // the same keys as a key script
};

const PictureCase kPictureCases[] = {
    {"snake-menu", "snake/snake.exe", SNAKE, "snake", "", "", ""},
    // The first key after Enter sets the snake going, up into the frame: the game ends the
    // same way whenever the keys come, and its picture stays.
    {"snake-spiel", "snake/snake.exe", SNAKE, "snake", "Return Up", "", "enter up"},
    {"strahlbild", "strahlbild/strahlbild.exe", STRAHLBILD, "strahlbild",
     "Return 5 Return 1 0 0 Return", "", "enter text:5 enter text:100 enter"},
    // A run of 3 discs without a pause; its last frame stays while hanoi waits for a key.
    {"hanoi-animation", "hanoi/hanoi.exe", HANOI, "hanoi", "",
     "--------------------------------------------------\r",
     "- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - "
     "- - - - - enter"},
};

TEST_F(WineWindowTest, PicturesAreTheHeadlessOnes) {
  for (const PictureCase& c : kPictureCases) {
    SCOPED_TRACE(c.name);
    const std::optional<Image> want = headlessPicture(c.onLinux, c.headless);
    ASSERT_TRUE(want) << "no headless picture from " << c.onLinux;
    WineProgram program(display_, windowsProgram(c.program), {"--clock", "10:00:00", "--mute"});
    ASSERT_TRUE(program.running());
    if (*c.typed != '\0') {
      ASSERT_TRUE(program.type(c.typed));
    }
    const Window w = findWindow(c.title);
    ASSERT_NE(w, 0u) << program.errors();
    if (*c.xdotool != '\0') {
      ASSERT_TRUE(press(w, c.xdotool));
    }
    expectOnScreen(*want, c.name);
  }
}

// xdotool's name for each of the named keys of the shared table.
const std::pair<std::string_view, const char*> kXdotoolKeys[] = {
    {"enter", "Return"}, {"enter", "KP_Enter"}, {"esc", "Escape"}, {"bs", "BackSpace"},
    {"tab", "Tab"},      {"pgup", "Prior"},     {"pgdn", "Next"},  {"end", "End"},
    {"home", "Home"},    {"left", "Left"},      {"up", "Up"},      {"right", "Right"},
    {"down", "Down"},    {"f1", "F1"},          {"f2", "F2"},
};

// Typed characters of the shared table, as xdotool names their keys.
const std::pair<char32_t, const char*> kXdotoolCharacters[] = {
    {U'+', "plus"},
    {U'-', "minus"},
    {U' ', "space"},
    {U'5', "5"},
    {U'A', "A"},
    {U'%', "percent"},
    {U'\u00E4', "adiaeresis"},
    {U'\u00DF', "ssharp"},
    {U'\u00AF', "macron"},
    {U'\u20AC', "EuroSign"},
};

TEST_F(WineWindowTest, KeysArriveAsOnLinux) {
  WineProgram probe(display_, windowsProgram("platform/window_probe.exe"), {});
  ASSERT_TRUE(probe.running());
  const Window w = findWindow("fensterprobe");
  ASSERT_NE(w, 0u) << probe.errors();
  platform::testing::forEachEncoding(kXdotoolKeys, [&](const char* name, platform::Key key) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(press(w, name));
    EXPECT_EQ(probe.readLine(), std::to_string(key.code));
  });
  for (const platform::testing::TypedCharacter& t : platform::testing::kTypedCharacters) {
    for (const auto& [character, name] : kXdotoolCharacters) {
      if (character != t.character) continue;
      SCOPED_TRACE(name);
      ASSERT_TRUE(press(w, name));
      EXPECT_EQ(probe.readLine(), std::to_string(t.code));
    }
  }
  // F11 and Alt+Enter are the window's own (fullscreen), no key for the program: the next
  // line answers the key after them.
  ASSERT_TRUE(press(w, "F11 F11 alt+Return alt+Return x"));
  EXPECT_EQ(probe.readLine(), "120");
}

// A paste types into a line input: Ctrl+V and Shift+Insert the clipboard's first line (Wine's
// clipboard is the X display's), cut at the field's length. Outside an input a paste types
// nothing.
TEST_F(WineWindowTest, PasteTypesTheFirstLineIntoALineInput) {
  WineProgram probe(display_, windowsProgram("platform/window_probe.exe"), {});
  const Window w = findWindow("fensterprobe");
  ASSERT_NE(w, 0u) << probe.errors();
  const auto offer = [&](const char* text) {
    const std::string command = "printf '" + std::string(text) + "' | DISPLAY=" + display_ +
                                " xclip -selection clipboard >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
  };
  ASSERT_TRUE(offer("12,5\\n400"));
  ASSERT_TRUE(press(w, "ctrl+v x"));
  EXPECT_EQ(probe.readLine(), "120") << "a paste outside an input typed something";

  ASSERT_TRUE(press(w, "l"));
  ASSERT_EQ(probe.readLine(), "108");
  ASSERT_TRUE(press(w, "ctrl+v Return"));
  EXPECT_EQ(probe.readLine(), "line:12,5");

  ASSERT_TRUE(offer("abcdefghijkl"));
  ASSERT_TRUE(press(w, "l"));
  ASSERT_EQ(probe.readLine(), "108");
  ASSERT_TRUE(press(w, "shift+Insert Return"));
  EXPECT_EQ(probe.readLine(), "line:abcdefgh");
}

// A window whose focus goes to another window, or that is minimised, holds its program and says
// so in its title; back, it stays held until a key. Without a window manager Wine gives the
// focus back only on a click in the window, as a user would give it; the frame's buttons are
// where Wine draws them: a maximised window's minimise button 49 points left of its right
// edge, and a minimised window is a short title bar at the screen's bottom that a double click
// restores.
TEST_F(WineWindowTest, AwayHoldsTheProgramUntilAKeyOnceItIsBack) {
  WineProgram snake(display_, windowsProgram("snake/snake.exe"), {"--mute"});
  const Window w = findWindow("snake");
  ASSERT_NE(w, 0u) << snake.errors();
  const auto expectHeldUntilAKey = [&](const char* why) {
    SCOPED_TRACE(why);
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(titleOf(w), "snake - Angehalten") << "the hold ended without a key";
    ASSERT_TRUE(press(w, "Return"));
    EXPECT_TRUE(titleBecomes(w, "snake")) << titleOf(w);
  };
  {
    WineProgram probe(display_, windowsProgram("platform/window_probe.exe"), {});
    ASSERT_NE(findWindow("fensterprobe"), 0u) << probe.errors();
    EXPECT_TRUE(titleBecomes(w, "snake - Angehalten")) << titleOf(w);
  }  // the other window goes
  ASSERT_TRUE(click(400, 300));
  expectHeldUntilAKey("focus back");

  const XWindowAttributes maximised = placeOf(w);
  ASSERT_TRUE(click(maximised.x + maximised.width - 49, maximised.y + 12));
  EXPECT_TRUE(titleBecomes(w, "snake - Angehalten")) << titleOf(w);
  const XWindowAttributes minimised = placeOf(w);
  EXPECT_LT(minimised.width, maximised.width / 2) << "not minimised";
  ASSERT_TRUE(click(minimised.x + 40, minimised.y + 12, 2));
  expectHeldUntilAKey("restored");
  EXPECT_EQ(placeOf(w).width, maximised.width) << "not maximised again";
}

// F11 makes the window the whole screen, without frame: the picture at scale 1 between black
// bars above and below; F11 again brings the maximised window back.
TEST_F(WineWindowTest, FullscreenIsTheWholeScreen) {
  const std::optional<Image> menu = headlessPicture(SNAKE, "");
  ASSERT_TRUE(menu);
  WineProgram snake(display_, windowsProgram("snake/snake.exe"), {"--mute"});
  const Window w = findWindow("snake");
  ASSERT_NE(w, 0u) << snake.errors();
  const XWindowAttributes maximised = placeOf(w);
  ASSERT_TRUE(press(w, "F11"));
  const Image whole = screen();
  const auto deadline = Clock::now() + kPatience;
  while (placeOf(w).y != 0 && Clock::now() < deadline) std::this_thread::sleep_for(100ms);
  const XWindowAttributes full = placeOf(w);
  EXPECT_EQ(std::make_pair(full.x, full.y), std::make_pair(0, 0));
  EXPECT_EQ(std::make_pair(full.width, full.height), std::make_pair(whole.width, whole.height));
  const int bar = (whole.height - menu->height) / 2;
  Image framed{whole.width, whole.height, std::vector<std::uint32_t>(whole.pixels.size(), 0)};
  for (int y = 0; y < menu->height; ++y) {
    std::copy_n(menu->pixels.begin() + static_cast<std::ptrdiff_t>(y) * menu->width, menu->width,
                framed.pixels.begin() + static_cast<std::ptrdiff_t>(y + bar) * framed.width);
  }
  expectOnScreen(framed, "snake-vollbild");
  ASSERT_TRUE(press(w, "F11"));
  EXPECT_TRUE(titleBecomes(w, "snake"));
  const auto back = Clock::now() + kPatience;
  while (placeOf(w).y != maximised.y && Clock::now() < back) std::this_thread::sleep_for(100ms);
  EXPECT_EQ(placeOf(w).width, maximised.width);
  EXPECT_EQ(placeOf(w).height, maximised.height);
}

// Logoff and shutdown end a program as SIGTERM does on Linux: status 143, and its text log in
// place of the old one up to then (wineboot --end-session sends the windows what Windows sends
// at logoff).
TEST_F(WineWindowTest, LogoffEndsTheProgramWithItsTextLogInPlace) {
  const std::string folder = ::testing::TempDir() + "wine-logoff";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string log = folder + "/log.txt";
  std::ofstream(log) << "old log\n";
  WineProgram snake(display_, windowsProgram("snake/snake.exe"), {"--mute", "--text-log", log});
  const Window w = findWindow("snake");
  ASSERT_NE(w, 0u) << snake.errors();
  const std::string command = "DISPLAY=" + display_ + " WINEPREFIX=" + WINE_PREFIX +
                              " WINEDEBUG=-all wine wineboot --end-session >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(snake.exitStatus(), 143);
  std::ifstream in(log);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first, "open");
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    files.push_back(entry.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{"log.txt"});
}

// The sound as ALSA's file device records it: Wine plays through ALSA, and a configuration in
// the program's home folder makes the default device a file of 16-bit mono samples at 48 kHz.
class RecordedSound {
 public:
  static constexpr int kRate = 48000;
  RecordedSound() : home_(::testing::TempDir() + "wine-sound-home") {
    std::filesystem::create_directories(home_);
    std::filesystem::remove(file());
    std::ofstream(home_ + "/.asoundrc")
        << "pcm.!default { type plug slave { pcm \"recorded\" format S16_LE rate " << kRate
        << " channels 1 } }\n"
        << "pcm.recorded { type file slave.pcm \"null\" file \"" << file()
        << "\" format \"raw\" }\n";
  }
  std::string home() const { return home_; }
  std::string file() const { return home_ + "/sound.raw"; }

  // Each run of loud samples apart by more than 5 ms of quiet (a sine passes zero every half
  // period): its length in ms and its pitch in Hz from its zero crossings.
  struct Tone {
    double ms;
    double hz;
  };
  std::vector<Tone> tones() const {
    std::ifstream in(file(), std::ios::binary);
    std::vector<std::int16_t> samples;
    std::int16_t s;
    while (in.read(reinterpret_cast<char*>(&s), sizeof s)) samples.push_back(s);
    std::vector<Tone> found;
    std::size_t first = 0, last = 0;
    int quiet = kRate;
    const auto close = [&] {
      if (quiet >= kRate) return;
      int crossings = 0;
      for (std::size_t i = first + 1; i <= last; ++i)
        crossings += (samples[i - 1] < 0) != (samples[i] < 0);
      const double seconds = static_cast<double>(last - first + 1) / kRate;
      found.push_back({seconds * 1000, crossings / 2.0 / seconds});
    };
    for (std::size_t i = 0; i < samples.size(); ++i) {
      if (std::abs(samples[i]) <= 300) {
        ++quiet;
        continue;
      }
      if (quiet > kRate / 200) {
        close();
        first = i;
      }
      last = i;
      quiet = 0;
    }
    close();
    return found;
  }

 private:
  std::string home_;
};

// Game over: seven beeps, the same as on Linux (80 ms of 880 Hz each); with --mute, none.
TEST_F(WineWindowTest, BeepsSoundAsOnLinux) {
  for (const bool mute : {false, true}) {
    SCOPED_TRACE(mute ? "--mute" : "with sound");
    RecordedSound sound;
    std::vector<std::string> arguments{"--clock", "10:00:00"};
    if (mute) arguments.push_back("--mute");
    WineProgram snake(display_, windowsProgram("snake/snake.exe"), arguments,
                      {"HOME=" + sound.home()});
    ASSERT_TRUE(snake.running());
    const Window w = findWindow("snake");
    ASSERT_NE(w, 0u) << snake.errors();
    ASSERT_TRUE(press(w, "Return Up"));
    // Muted, the game over picture says when the beeps would have sounded.
    const std::optional<Image> over = headlessPicture(SNAKE, "enter up");
    ASSERT_TRUE(over);
    expectOnScreen(*over, "snake-spiel");
    const auto deadline = Clock::now() + (mute ? 2s : kPatience);
    while (sound.tones().size() < 7 && Clock::now() < deadline) std::this_thread::sleep_for(250ms);
    std::this_thread::sleep_for(500ms);  // nothing more comes
    const std::vector<RecordedSound::Tone> tones = sound.tones();
    ASSERT_EQ(tones.size(), mute ? 0u : 7u) << snake.errors();
    for (const RecordedSound::Tone& t : tones) {
      // The soft start and end fall below the threshold for a fraction of a period each.
      EXPECT_NEAR(t.ms, 80, 3);
      EXPECT_NEAR(t.hz, 880, 880 * 0.01);
    }
  }
}

}  // namespace
