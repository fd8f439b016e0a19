// text_layer_test.cpp - the characters on the picture as text: what covers what, reading order,
// the room, and the window operations that keep the layer beside the picture.
#include "platform/core/text_layer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/core/font.h"
#include "platform/core/runtime.h"
#include "platform/core/tests/support.h"

namespace {

using platform::kBlack;
using platform::kWhite;
using platform::Pixel;
using platform::TextLayer;

// One step of a case: text drawn at (x, y), or a bar (text empty, the corners in x..y2).
struct Step {
  // For a bar, (x, y) is one corner and (x2, y2) the other; for text, x2 and y2 stay unused.
  int x, y;
  std::string text;
  Pixel fore = kBlack;
  int x2 = 0, y2 = 0;
};

// The empty text is what makes apply treat the step as a bar.
Step bar(int x1, int y1, int x2, int y2) {
  return Step{x1, y1, "", kBlack, x2, y2};
}

// Each character goes one glyph advance right of the last; the cast to unsigned char keeps
// Windows-1252 bytes above 0x7F from turning negative.
void apply(TextLayer& layer, const Step& step) {
  if (step.text.empty()) {
    layer.cover(step.x, step.y, step.x2, step.y2);
    return;
  }
  int x = step.x;
  for (char c : step.text) {
    layer.put(x, step.y, static_cast<unsigned char>(c), step.fore, kWhite);
    x += platform::kGlyphAdvance;
  }
}

// Fills a buffer of `capacity` bytes, then shrinks it to the count read returns. Because read
// writes whole lines only, a small capacity yields fewer lines, not a cut one.
std::string read(const TextLayer& layer, std::size_t capacity = 8192) {
  std::string text(capacity, '\0');
  text.resize(layer.read(text.data(), capacity));
  return text;
}

struct Case {
  const char* what;
  std::vector<Step> steps;
  const char* expected;
};

// The off-picture case keeps only cells that still touch the picture: "e" at (-9, 669) and "f" at
// (795, 1) lie just inside the limits put checks.
TEST(TextLayer, ReadsWhatStandsOnThePicture) {
  const Case cases[] = {
      {"pieces of one line, a gap as one blank",
       {{0, 550, "Score:"}, {100, 550, "10"}},
       "Score: 10\n"},
      {"blanks written inside a text leave a gap", {{0, 550, "Score:    10"}}, "Score: 10\n"},
      {"top line first, each left to right",
       {{0, 400, "unten"}, {300, 600, "rechts"}, {0, 600, "links"}},
       "links rechts\nunten\n"},
      {"blanks take a text away", {{260, 550, "Pause"}, {260, 550, "     "}}, ""},
      {"a text over another replaces it",
       {{260, 550, "Pause"}, {260, 550, "Game Over!"}},
       "Game Over!\n"},
      {"a cell half over two others covers both", {{0, 600, "abc"}, {15, 610, "X"}}, "X\na\n"},
      {"drawn in the background's colour: covers, shows nothing",
       {{0, 600, "sichtbar"}, {0, 600, "unsicht", kWhite}},
       "r\n"},
      {"a bar takes the characters whose centres it covers",
       {{0, 600, "12345"}, bar(30, 580, 799, 599), {0, 400, "bleibt"}, bar(0, 381, 799, 381)},
       "123\nbleibt\n"},
      {"an underline of one repeated sign is left out",
       {{0, 650, "Titel"}, {0, 630, "\xAF\xAF\xAF\xAF\xAF"}, {0, 610, "---"}, {0, 590, "-+"}},
       "Titel\n-+\n"},
      {"German letters stay as they are (Windows-1252)",
       {{0, 600,
         "Zur\xFC"
         "ck"}},
       "Zur\xFC"
       "ck\n"},
      {"cells off the picture are not there",
       {{800, 600, "a"},
        {-10, 600, "b"},
        {0, 670, "c"},
        {0, 0, "d"},
        {-9, 669, "e"},
        {795, 1, "f"}},
       "e\nf\n"},
  };
  // A fresh layer per case, so no case sees cells left by another.
  for (const Case& c : cases) {
    TextLayer layer;
    for (const Step& step : c.steps) apply(layer, step);
    EXPECT_EQ(read(layer), c.expected) << c.what;
  }
}

TEST(TextLayer, ChangesAreReportedOnlyWhenTheTextChanged) {
  TextLayer layer;
  EXPECT_FALSE(layer.takeChanged());
  apply(layer, {0, 550, "Score: 10"});
  EXPECT_TRUE(layer.takeChanged());
  // Redrawing identical text and covering empty space remove nothing, so neither sets the changed
  // flag.
  apply(layer, {0, 550, "Score: 10"});  // a score redrawn at each step, the same
  layer.cover(0, 0, 799, 100);          // a bar where no text stands
  layer.clear();
  layer.clear();
  // The first clear removed the score; the second found an empty layer and added nothing to
  // report.
  EXPECT_TRUE(layer.takeChanged()) << "the clear took the score away";
  layer.clear();
  apply(layer, {0, 550, "   "});
  EXPECT_FALSE(layer.takeChanged());
}

// Trace for capacity 9: "eins\n" takes 5 bytes; at "i" of "zwei", n is 8 and 8 + 1 + 1 > 9, so
// read returns 5. With capacity 4, "i" of "eins" already fails (3 + 2 > 4), giving 0.
TEST(TextLayer, ReadingGivesWholeLinesWithinTheRoom) {
  TextLayer layer;
  apply(layer, {0, 600, "eins"});
  apply(layer, {0, 580, "zwei"});
  EXPECT_EQ(read(layer, 9), "eins\n");
  EXPECT_EQ(read(layer, 10), "eins\nzwei\n");
  EXPECT_EQ(read(layer, 4), "");
}

// Characters anywhere, a great many: no two cells overlap, so the room never runs out.
TEST(TextLayer, TheRoomHoldsAnyPicture) {
  TextLayer layer;
  std::mt19937 random(22);
  std::uniform_int_distribution<int> x(-20, 820), y(-10, 680), c('!', '~');
  for (int i = 0; i < 50000; ++i) {
    layer.put(x(random), y(random), static_cast<unsigned char>(c(random)), kBlack, kWhite);
    // Checked after every put, so a single overflowing step would fail at once.
    ASSERT_LE(layer.size(), TextLayer::kCapacity);
  }
  // A full page on the text grid.
  layer.clear();
  // Rows one line height apart and characters one advance apart never overlap, so every cell
  // stays: 80 per row.
  for (int row = 650; row > 0; row -= platform::kLineHeight)
    apply(layer, {0, row, std::string(80, 'x')});
  EXPECT_EQ(layer.size(), 80u * 33u);
}

// The window operations keep the layer beside the picture.
using WindowTexts = core_test::Headless;

// The trailing blank of "Wert: " shows no ink, so it reads as "Wert:". The white one-pixel bar at
// y 640 covers the centres of the first line's cells, which removes that line. Clear then empties
// the layer.
TEST_F(WindowTexts, OperationsKeepTheLayer) {
  platform::Runtime& rt = platform::runtime();
  ColorPlane_GotoXY(0, 650);
  ColorPlane_WriteStr("Start: [ENTER]");
  ColorPlane_WriteLn();
  ColorPlane_WriteStr("Wert: ");
  EXPECT_EQ(read(rt.drawing.texts), "Start: [ENTER]\nWert:\n");
  ColorPlane_SetForeColor(255, 255, 255);
  ColorPlane_Bar(0, 640, 799, 640, 1);
  EXPECT_EQ(read(rt.drawing.texts), "Wert:\n");
  ColorPlane_SetForeColor(0, 0, 0);
  ColorPlane_GotoXY(0, 400);
  ColorPlane_WriteStr("Game Over!");
  ColorPlane_Clear();
  EXPECT_EQ(read(rt.drawing.texts), "");
}

}  // namespace
