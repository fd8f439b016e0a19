// window_ops.cpp - the graphics window operations (ColorPlane_*) as the programs call them.
#include <cstdio>

#include "platform/core/font.h"
#include "platform/core/messages.h"
#include "platform/core/raster.h"
#include "platform/core/runtime.h"
#include "platform/platform.h"

using platform::runtime;

namespace {

// Each channel is clamped to 0..255 before packing, so (-5, 300, 128) becomes (0, 255, 128).
platform::Pixel clampedColour(std::int16_t r, std::int16_t g, std::int16_t b) {
  auto c = [](std::int16_t v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
  return platform::rgb(c(r), c(g), c(b));
}

}  // namespace

// ---- Graphics window --------------------------------------------------------------------

void ColorPlane_Open() {
  platform::Runtime& rt = runtime();
  // Opening an open window does nothing.
  if (rt.output.windowOpen) return;
  if (!rt.output.window->open(rt.programName.c_str())) {
    // A program that uses the console carries on without the window: GetActiveWindow() then
    // reports none, and hanoi lists its moves instead.
    if (rt.output.consoleStarted) return;
    // With no console either, the program ends with kExitFailed after the message.
    std::fprintf(stderr, platform::kNoDisplay, rt.programName.c_str());
    platform::endProgram(platform::kExitFailed);
  }
  // The window state is reset before anything is drawn in the new window.
  rt.output.windowOpen = true;
  platform::resetWindowState();
  platform::touched();
  platform::presentNow();  // a window shown again must not show its last run's picture
  platform::logEvent("open");
}

void ColorPlane_Close() {
  platform::closeWindow();
}

void ColorPlane_Clear() {
  runtime().drawing.picture.fill(platform::kWhite);
  runtime().drawing.texts.clear();
  platform::touched();
  platform::logEvent("clear");
}

// The argument is ignored and nothing changes.
void ColorPlane_SetScreenUpdate(std::int16_t) {}

void ColorPlane_SetForeColor(std::int16_t r, std::int16_t g, std::int16_t b) {
  runtime().drawing.fore = clampedColour(r, g, b);
}

void ColorPlane_SetBackColor(std::int16_t r, std::int16_t g, std::int16_t b) {
  runtime().drawing.back = clampedColour(r, g, b);
}

// The third argument is ignored; the dot takes the foreground colour.
void ColorPlane_Dot(std::int16_t x, std::int16_t y, std::int16_t) {
  platform::drawDot(runtime().drawing.picture, x, y, runtime().drawing.fore);
  platform::touched();
}

void ColorPlane_Line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                     std::int16_t) {
  platform::drawLine(runtime().drawing.picture, x1, y1, x2, y2, runtime().drawing.fore);
  platform::touched();
}

void ColorPlane_Box(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                    std::int16_t mode) {
  // Mode 2 draws the outline in white; any other mode uses the foreground colour.
  platform::drawBox(runtime().drawing.picture, x1, y1, x2, y2,
                    mode == 2 ? platform::kWhite : runtime().drawing.fore);
  platform::touched();
}

void ColorPlane_Bar(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                    std::int16_t) {
  platform::Runtime& rt = runtime();
  platform::drawBar(rt.drawing.picture, x1, y1, x2, y2, rt.drawing.fore);
  // The bar's rectangle is also passed to the text record, since the bar paints over any glyphs
  // there.
  rt.drawing.texts.cover(x1, y1, x2, y2);
  platform::touched(rt);
}

void ColorPlane_GetDot(std::int16_t x, std::int16_t y, std::int16_t& r, std::int16_t& g,
                       std::int16_t& b) {
  // A point off the picture reads as white.
  platform::Pixel p =
      platform::Picture::inside(x, y) ? runtime().drawing.picture.at(x, y) : platform::kWhite;
  // The packed pixel is split into its channels: 0x123456 gives r 0x12, g 0x34, b 0x56.
  r = static_cast<std::int16_t>((p >> 16) & 0xFF);
  g = static_cast<std::int16_t>((p >> 8) & 0xFF);
  b = static_cast<std::int16_t>(p & 0xFF);
}

// The text position is used by writeWindowText and by the line editor.
void ColorPlane_GotoXY(std::int16_t x, std::int16_t y) {
  runtime().drawing.textX = x;
  runtime().drawing.textY = y;
}

void ColorPlane_WriteLn() {
  platform::Runtime& rt = runtime();
  rt.drawing.textX = 0;
  // The column returns to 0; below -1,000,000 the row stops moving, so repeated calls cannot
  // overflow it.
  if (rt.drawing.textY > -1'000'000) rt.drawing.textY -= platform::kLineHeight;
  platform::logEvent("ln");
}

bool ColorPlane_KeyPressed() {
  return platform::keyPressed();
}

unsigned char ColorPlane_ReadKey() {
  return platform::readKey().code;
}

namespace platform {

// The text is logged at its starting position before drawing. Each byte is then drawn as a glyph
// in the fore and back colours, recorded in the text record, and followed by a step of
// kGlyphAdvance.
void writeWindowText(const char* s, std::size_t n) {
  Runtime& rt = runtime();
  logText(rt.drawing.textX, rt.drawing.textY, s, n);
  for (std::size_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    drawChar(rt.drawing.picture, rt.drawing.textX, rt.drawing.textY, c, rt.drawing.fore,
             rt.drawing.back);
    rt.drawing.texts.put(rt.drawing.textX, rt.drawing.textY, c, rt.drawing.fore, rt.drawing.back);
    // Far off to the right nothing more shows; stop before the position could overflow.
    if (rt.drawing.textX < 1'000'000) rt.drawing.textX += kGlyphAdvance;
  }
  // One touched call covers the whole string.
  touched();
}

}  // namespace platform
