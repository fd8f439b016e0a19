// line_editor.cpp - ColorPlane_ReadStr: a typed line at the window's text position, echoed in
// the window, ended by Enter.
//
// While it waits for a key the line editor shows a text cursor at the input position, drawn
// into the picture, so that every backend (window, browser, headless screenshot) shows the same
// pixels; it is gone, and the pixels under it are back, when the line is taken.
#include <array>

#include "platform/core/font.h"
#include "platform/core/raster.h"
#include "platform/core/runtime.h"
#include "platform/platform.h"

namespace platform {
namespace {

// An underline of two rows in the cell at the input position, below the glyphs' base line.
class TextCursor {
 public:
  static constexpr int kFirstRow = 17;  // glyph rows, 0 at the top of the cell
  static constexpr int kRows = 2;

  void show(Picture& picture, int x, int y, Pixel colour) {
    x_ = x;
    y_ = y;
    forEachPixel([&](int px, int py, Pixel& saved) {
      saved = picture.at(px, py);
      picture.set(px, py, colour);
    });
    touched();
  }
  void hide(Picture& picture) {
    forEachPixel([&](int px, int py, Pixel& saved) { picture.set(px, py, saved); });
    touched();
  }

 private:
  // The cursor's pixels that lie on the picture, each with its saved pixel.
  template <typename F>
  void forEachPixel(F f) {
    for (int row = 0; row < kRows; ++row) {
      const long long py = static_cast<long long>(y_) - 1 - kFirstRow - row;
      for (int column = 0; column < kGlyphWidth; ++column) {
        const long long px = static_cast<long long>(x_) + column;
        if (!Picture::inside(px, py)) continue;
        f(static_cast<int>(px), static_cast<int>(py), saved_[row * kGlyphWidth + column]);
      }
    }
  }

  std::array<Pixel, kRows * kGlyphWidth> saved_{};
  int x_ = 0;
  int y_ = 0;
};

}  // namespace

void readWindowLine(char* s, std::size_t capacity, int limit, std::uint8_t& res) {
  Runtime& rt = runtime();
  res = 0;
  if (capacity == 0) return;
  std::size_t max = limit < 0 ? 0 : static_cast<std::size_t>(limit);
  if (max > capacity - 1) max = capacity - 1;
  const int startX = rt.drawing.textX, startY = rt.drawing.textY;
  std::size_t length = 0;
  s[0] = 0;
  TextCursor cursor;
  if (rt.output.windowOpen) rt.output.window->setLineInput(true);
  for (;;) {
    cursor.show(rt.drawing.picture, rt.drawing.textX, rt.drawing.textY, rt.drawing.fore);
    presentNow();
    Key k = readKey();
    cursor.hide(rt.drawing.picture);
    if (k.code == key::kEnter && !k.special) break;
    if (k.code == key::kBackspace && !k.special) {
      if (length > 0) {
        --length;
        rt.drawing.textX -= kGlyphAdvance;
        drawChar(rt.drawing.picture, rt.drawing.textX, rt.drawing.textY, ' ', rt.drawing.fore,
                 rt.drawing.back);
        rt.drawing.texts.put(rt.drawing.textX, rt.drawing.textY, ' ', rt.drawing.fore,
                             rt.drawing.back);
        touched();
      }
      continue;
    }
    if (k.special || k.code < 0x20 || k.code == 0x7F || length == max) continue;
    s[length++] = static_cast<char>(k.code);
    drawChar(rt.drawing.picture, rt.drawing.textX, rt.drawing.textY, k.code, rt.drawing.fore,
             rt.drawing.back);
    rt.drawing.texts.put(rt.drawing.textX, rt.drawing.textY, k.code, rt.drawing.fore,
                         rt.drawing.back);
    rt.drawing.textX += kGlyphAdvance;
    touched();
  }
  if (rt.output.windowOpen) rt.output.window->setLineInput(false);
  s[length] = 0;
  logText(startX, startY, s, length);
}

}  // namespace platform
