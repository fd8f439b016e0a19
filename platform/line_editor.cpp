// line_editor.cpp - ColorPlane_ReadStr: a typed line at the window's text position, echoed in
// the window, ended by Enter.
#include "platform/core/font.h"
#include "platform/core/raster.h"
#include "platform/core/runtime.h"
#include "platform/platform.h"

namespace platform {

// Sets res to 0 and returns at once, writing nothing, when capacity is 0. Otherwise the usable
// length is limit clamped to 0..capacity-1, leaving a byte for the terminator: limit 80 with
// capacity 41 gives 40, and a negative limit accepts no characters.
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
    presentNow();
    Key k = readKey();
    if (k.code == key::kEnter && !k.special) break;
    // Backspace steps back one glyph advance and paints a space there, only if a character has
    // been typed.
    if (k.code == key::kBackspace && !k.special) {
      if (length > 0) {
        --length;
        rt.textX -= kGlyphAdvance;
        drawChar(rt.picture, rt.textX, rt.textY, ' ', rt.fore, rt.back);
        touched(true);
      }
      continue;
    }
    // Special keys, control codes, DEL and keys after a full line are dropped.
    if (k.special || k.code < 0x20 || k.code == 0x7F || length == max) continue;
    s[length++] = static_cast<char>(k.code);
    drawChar(rt.picture, rt.textX, rt.textY, k.code, rt.fore, rt.back);
    rt.textX += kGlyphAdvance;
    touched(true);
  }
  s[length] = 0;
  // The whole line is logged at the position where typing began.
  logText(startX, startY, s, length);
}

}  // namespace platform
