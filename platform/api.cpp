// api.cpp - the window, console, maths and clock operations as the programs call them.
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/core/font.h"
#include "platform/core/raster.h"
#include "platform/core/runtime.h"
#include "platform/entry.h"
#include "platform/platform.h"

using platform::runtime;

namespace {

// Each channel is clamped to 0..255 before packing, so (300, -5, 128) becomes (255, 0, 128).
platform::Pixel clampedColour(std::int16_t r, std::int16_t g, std::int16_t b) {
  auto c = [](std::int16_t v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
  return platform::rgb(c(r), c(g), c(b));
}

}  // namespace

// ---- Graphics window --------------------------------------------------------------------

void ColorPlane_Open() {
  platform::Runtime& rt = runtime();
  // Opening an open window does nothing; it is not reset or redrawn.
  if (rt.windowOpen) return;
  // Without a display the program ends with status 1 after one German line on standard error.
  if (!rt.window->open(rt.programName.c_str())) {
    std::fprintf(stderr,
                 "%s: Kein Bildschirm f\u00FCr das Grafikfenster gefunden (ist DISPLAY gesetzt?). "
                 "Ohne Fenster l\u00E4uft das Programm mit --headless.\n",
                 rt.programName.c_str());
    platform::endProgram(1);
  }
  rt.windowOpen = true;
  // The picture state is reset and marked changed, then presented at once.
  platform::resetWindowState();
  platform::touched(true);
  platform::presentNow();  // a window shown again must not show its last run's picture
  platform::logEvent("open");
}

void ColorPlane_Close() {
  platform::Runtime& rt = runtime();
  if (!rt.windowOpen) return;
  rt.window->close();
  rt.windowOpen = false;
  platform::logEvent("close");
}

void ColorPlane_Clear() {
  runtime().picture.fill(platform::kWhite);
  platform::touched(true);
  platform::logEvent("clear");
}

// The setting is ignored: changes are presented through the `touched` marks instead.
void ColorPlane_SetScreenUpdate(std::int16_t) {}

void ColorPlane_SetForeColor(std::int16_t r, std::int16_t g, std::int16_t b) {
  runtime().fore = clampedColour(r, g, b);
}

void ColorPlane_SetBackColor(std::int16_t r, std::int16_t g, std::int16_t b) {
  runtime().back = clampedColour(r, g, b);
}

void ColorPlane_Dot(std::int16_t x, std::int16_t y, std::int16_t) {
  platform::drawDot(runtime().picture, x, y, runtime().fore);
  platform::touched(true);
}

void ColorPlane_Line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                     std::int16_t) {
  platform::drawLine(runtime().picture, x1, y1, x2, y2, runtime().fore);
  platform::touched(true);
}

void ColorPlane_Box(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                    std::int16_t mode) {
  // Mode 2 draws the box in white, which erases it; any other mode uses the foreground colour.
  platform::drawBox(runtime().picture, x1, y1, x2, y2,
                    mode == 2 ? platform::kWhite : runtime().fore);
  platform::touched(true);
}

void ColorPlane_Bar(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                    std::int16_t) {
  platform::drawBar(runtime().picture, x1, y1, x2, y2, runtime().fore);
  platform::touched(true);
}

void ColorPlane_GetDot(std::int16_t x, std::int16_t y, std::int16_t& r, std::int16_t& g,
                       std::int16_t& b) {
  // Points outside the picture read as white. Pixels are packed 0xRRGGBB.
  platform::Pixel p =
      platform::Picture::inside(x, y) ? runtime().picture.at(x, y) : platform::kWhite;
  r = static_cast<std::int16_t>((p >> 16) & 0xFF);
  g = static_cast<std::int16_t>((p >> 8) & 0xFF);
  b = static_cast<std::int16_t>(p & 0xFF);
}

void ColorPlane_GotoXY(std::int16_t x, std::int16_t y) {
  runtime().textX = x;
  runtime().textY = y;
}

void ColorPlane_WriteLn() {
  platform::Runtime& rt = runtime();
  rt.textX = 0;
  // The text position moves down one line, toward smaller y, and stops moving near -1,000,000 so
  // that it cannot overflow.
  if (rt.textY > -1'000'000) rt.textY -= platform::kLineHeight;
  platform::logEvent("ln");
}

bool ColorPlane_KeyPressed() {
  return platform::keyPressed();
}

unsigned char ColorPlane_ReadKey() {
  return platform::readKey().code;
}

namespace platform {

// The text is logged once at its starting position, then each character is drawn in the foreground
// colour on the background colour.
void writeWindowText(const char* s, std::size_t n) {
  Runtime& rt = runtime();
  logText(rt.textX, rt.textY, s, n);
  for (std::size_t i = 0; i < n; ++i) {
    drawChar(rt.picture, rt.textX, rt.textY, static_cast<unsigned char>(s[i]), rt.fore, rt.back);
    // Far off to the right nothing more shows; stop before the position could overflow.
    if (rt.textX < 1'000'000) rt.textX += kGlyphAdvance;
  }
  touched(true);
}

// At most min(limit, capacity − 1) characters are kept, so capacity 10 with limit 20 keeps 9. A
// negative limit keeps none. `res` is always 0.
void readWindowLine(char* s, std::size_t capacity, int limit, std::uint8_t& res) {
  Runtime& rt = runtime();
  res = 0;
  if (capacity == 0) return;
  std::size_t max = limit < 0 ? 0 : static_cast<std::size_t>(limit);
  if (max > capacity - 1) max = capacity - 1;
  const int startX = rt.textX, startY = rt.textY;
  std::size_t length = 0;
  s[0] = 0;
  for (;;) {
    // The picture is presented before each key wait, so every typed or erased character shows.
    presentNow();
    Key k = readKey();
    if (k.code == key::kEnter && !k.special) break;
    // Backspace steps back one glyph and draws a blank over it; at an empty line it does nothing.
    if (k.code == key::kBackspace && !k.special) {
      if (length > 0) {
        --length;
        rt.textX -= kGlyphAdvance;
        drawChar(rt.picture, rt.textX, rt.textY, ' ', rt.fore, rt.back);
        touched(true);
      }
      continue;
    }
    // Special keys, control characters, DEL and keys past the limit are dropped without an echo.
    if (k.special || k.code < 0x20 || k.code == 0x7F || length == max) continue;
    s[length++] = static_cast<char>(k.code);
    drawChar(rt.picture, rt.textX, rt.textY, k.code, rt.fore, rt.back);
    rt.textX += kGlyphAdvance;
    touched(true);
  }
  s[length] = 0;
  logText(startX, startY, s, length);
}

}  // namespace platform

// ---- Text console -------------------------------------------------------------------------

void Display_ClrScr() {
  platform::console().clearScreen();
  // Console output passes false to `touched`, where the window calls pass true.
  platform::touched(false);
}

namespace platform {
void writeConsoleText(const char* s, std::size_t n) {
  console().write(s, n);
  touched(false);
}
}  // namespace platform

void Display_WriteChar(char c) {
  platform::writeConsoleText(&c, 1);
}

void Display_WriteLn() {
  platform::writeConsoleText("\n", 1);
}

// Formatted by hand, right to left: a listing writes a number on each of a million lines.
void Display_WriteInt(std::int32_t v, std::int16_t w) {
  char text[48];
  const int width = w < 0 ? 0 : w > 32 ? 32 : w;
  std::uint32_t magnitude = v < 0 ? 0u - static_cast<std::uint32_t>(v) : v;
  int at = sizeof text;
  do {
    text[--at] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (v < 0) text[--at] = '-';
  while (static_cast<int>(sizeof text) - at < width) text[--at] = ' ';
  platform::writeConsoleText(text + at, sizeof text - static_cast<std::size_t>(at));
}

bool Display_KeyPressed() {
  platform::console();
  return platform::keyPressed();
}

unsigned char Display_ReadKey() {
  platform::console();
  return platform::readKey().code;
}

void Display_FlushKeyBuffer() {
  platform::flushKeys();
}

// ---- Maths and clock ----------------------------------------------------------------------

double Float_Sin(float a) {
  return std::sin(static_cast<double>(a));
}
double Float_Cos(float a) {
  return std::cos(static_cast<double>(a));
}

float Float_Sqrt(float x) {
  // Of the maths calls, only this one advances the virtual clock.
  runtime().clock.tick();
  return std::sqrt(x);
}

double Float_SqrtL(double x) {
  return std::sqrt(x);
}
double Float_TanL(double a) {
  return std::tan(a);
}
double Float_ArcTanL(double t) {
  return std::atan(t);
}

void Utils_GetTime(std::int16_t& sec, std::int16_t& min, std::int16_t& hour) {
  platform::Runtime& rt = runtime();
  // The time of day is the clock base plus whole virtual seconds. Outside a headless run the
  // virtual clock first catches up and the time is read again.
  long long seconds = rt.clockBaseSeconds + rt.clock.virtualNs() / 1'000'000'000;
  if (!rt.options.headless) {
    rt.clock.catchUp();
    seconds = rt.clockBaseSeconds + rt.clock.virtualNs() / 1'000'000'000;
  }
  // This wraps past midnight: a base of 86395 s plus 12 s gives 7 s, shown as 0:00:07.
  seconds %= 86400;
  hour = static_cast<std::int16_t>(seconds / 3600);
  min = static_cast<std::int16_t>(seconds / 60 % 60);
  sec = static_cast<std::int16_t>(seconds % 60);
}

// ---- Window-system calls ----------------------------------------------------------------

HWND GetActiveWindow() {
  // The runtime's address serves as the only window handle, and only while the window is open.
  return runtime().windowOpen ? &runtime() : nullptr;
}

BOOL ShowWindow(HWND window, int command) {
  platform::Runtime& rt = runtime();
  // Any other handle, or a closed window, gets 0. Only SW_MAXIMIZE acts; other commands return 1
  // without doing anything.
  if (window != &rt || !rt.windowOpen) return 0;
  if (command == SW_MAXIMIZE) {
    rt.window->maximize();
    platform::logEvent("maximize");
  }
  return 1;
}

BOOL MessageBeep(UINT) {
  platform::Runtime& rt = runtime();
  // The beep sounds only in an open, unmuted window, but it is logged every time.
  if (rt.windowOpen && !rt.options.mute) rt.window->beep();
  platform::logEvent("beep");
  return 1;
}
