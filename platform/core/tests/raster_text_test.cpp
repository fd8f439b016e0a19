// raster_text_test.cpp - the picture as the programs draw it: dots, lines, boxes and bars with
// clipping far outside the picture, colour clamping, text cells and their positions, the window
// events in the text log.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/raster.h"
#include "platform/core/tests/support.h"

namespace {

using namespace core_test;

// The ColorPlane calls take std::int16_t coordinates, so these two ends of that type are the
// farthest points a program can name; the picture itself spans x 0..799 and y 0..649.
constexpr std::int16_t kMin = -32768, kMax = 32767;

// ---- Dots and colours ----------------------------------------------------------------------

using Dots = Headless;

TEST_F(Dots, NewWindowIsWhiteAndDotsLandExactlyClippedOffThePicture) {
  EXPECT_TRUE(inked().empty());
  ColorPlane_SetForeColor(10, 20, 30);
  // Besides the two opposite corners of the picture, the list holds one point just past each of
  // its four edges and the extreme corner of the 16-bit range, none of which may be inked.
  for (auto [x, y] : Points{{0, 0}, {799, 649}, {-1, 0}, {800, 0}, {0, 650}, {0, -1}, {kMin, kMax}})
    ColorPlane_Dot(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 1);
  EXPECT_EQ(inked(), (Points{{0, 0}, {799, 649}}));
  EXPECT_EQ(dotAt(799, 649), (Rgb{10, 20, 30}));
  // Off the picture reads as white.
  EXPECT_EQ(dotAt(-1, 0), kWhite);
  // Reading also clips: a point far outside the picture reads as white rather than wrapping onto a
  // pixel inside it.
  EXPECT_EQ(dotAt(kMax, kMin), kWhite);
}

TEST_F(Dots, ColourComponentsAreClampedTo0To255) {
  struct Case {
    std::int16_t r, g, b;
    Rgb shown;
  };
  // Each component is clamped on its own: 300 becomes 255, -5 becomes 0, 256 becomes 255 and -1
  // becomes 0, while in-range values such as 1, 2, 3 pass unchanged.
  for (const Case& c : {Case{300, -5, 128, {255, 0, 128}}, Case{kMax, kMin, 255, {255, 0, 255}},
                        Case{0, 256, -1, {0, 255, 0}}, Case{1, 2, 3, {1, 2, 3}}}) {
    ColorPlane_SetForeColor(c.r, c.g, c.b);
    // Every case paints the same pixel, so each read sees only the colour just set.
    ColorPlane_Dot(5, 5, 1);
    EXPECT_EQ(dotAt(5, 5), c.shown) << c.r << " " << c.g << " " << c.b;
  }
}

// ---- Lines ---------------------------------------------------------------------------------

struct LineCase {
  const char* name;
  std::int16_t x1, y1, x2, y2;
  // Written in ascending (x, y) order, so that they compare equal to inked() element by element.
  Points pixels;
};

// Lets gtest print the case by its name alone in failure messages.
void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.name;
}

// The points (0, 0) to (n - 1, n - 1); a slope-1 line clipped to the picture's bottom-left corner,
// e.g. (-10, -10) to (10, 10), leaves diagonal(11).
Points diagonal(int n) {
  Points p;
  for (int i = 0; i < n; ++i) p.emplace_back(i, i);
  return p;
}

// Both ends are included: row(100, 0, 799) is the full 800-pixel width.
Points row(int y, int from, int to) {
  Points p;
  for (int x = from; x <= to; ++x) p.emplace_back(x, y);
  return p;
}

class Lines : public Headless, public ::testing::WithParamInterface<LineCase> {};

// Drawing the same line from the other end must give exactly the same pixels; the Clear in between
// puts the picture back to white so the second drawing is checked alone.
TEST_P(Lines, BresenhamPixelsWithBothEndsInEitherOrder) {
  const LineCase& c = GetParam();
  ColorPlane_Line(c.x1, c.y1, c.x2, c.y2, 1);
  EXPECT_EQ(inked(), c.pixels) << "forward";
  ColorPlane_Clear();
  ColorPlane_Line(c.x2, c.y2, c.x1, c.y1, 1);
  EXPECT_EQ(inked(), c.pixels) << "backward";
}

// The 16-bit cases are clipped to the picture: a horizontal line from kMin to kMax keeps row 100
// from 0 to 799, a slope-1 line through the origin keeps (0, 0) to (649, 649), and a line with x
// always negative keeps nothing.
INSTANTIATE_TEST_SUITE_P(
    Core, Lines,
    ::testing::Values(
        LineCase{"flat", 0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        LineCase{"steep", 0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
        LineCase{"falling", 0, 2, 5, 0, {{0, 2}, {1, 2}, {2, 1}, {3, 1}, {4, 0}, {5, 0}}},
        LineCase{"one point", 3, 7, 3, 7, {{3, 7}}},
        LineCase{"vertical", 10, 5, 10, 1, {{10, 1}, {10, 2}, {10, 3}, {10, 4}, {10, 5}}},
        LineCase{"enters at the corner", -10, -10, 10, 10, diagonal(11)},
        LineCase{"across the 16-bit range", kMin, 100, kMax, 100, row(100, 0, 799)},
        LineCase{"diagonal over the 16-bit range", kMin, kMin, kMax, kMax, diagonal(650)},
        LineCase{"wholly off the picture", -5000, kMax, -4000, kMin, {}}),
    [](const auto& info) {
      // gtest test names may hold only letters, digits and underscores, so spaces and hyphens
      // become underscores.
      std::string name = info.param.name;
      std::replace(name.begin(), name.end(), ' ', '_');
      std::replace(name.begin(), name.end(), '-', '_');
      return name;
    });

// The pixels of the plain Bresenham walk from the left end, on the picture.
Points walked(long long x1, long long y1, long long x2, long long y2) {
  // Walking always from the left end (the lower end for a vertical line) makes the reference
  // independent of which end was given first.
  if (x2 < x1 || (x2 == x1 && y2 < y1)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  // long long keeps dx, dy and 2 * err exact for any pair of int ends.
  const long long dx = x2 - x1, dy = -std::llabs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  // All-octant Bresenham with dy negative. For (0, 0) to (5, 2): dx 5, dy -2, err 3; the first
  // step gives e2 6, so x goes to 1 with err 1; the next gives e2 2, so x 2 and y 1 with err 4,
  // matching the "flat" case.
  long long err = dx + dy;
  Points out;
  for (long long x = x1, y = y1;;) {
    // Only pixels on the picture are recorded; the walk still steps through the part outside it.
    if (x >= 0 && x < 800 && y >= 0 && y < 650) out.emplace_back(x, y);
    // The test follows the recording, so both ends appear in the output.
    if (x == x2 && y == y2) break;
    const long long e2 = 2 * err;
    if (e2 >= dy) err += dy, ++x;
    if (e2 <= dx) err += dx, y += sy;
  }
  // Sorted into the same x-then-y order that drawnOn scans in.
  std::sort(out.begin(), out.end());
  return out;
}

// Every non-white pixel, scanned column by column, so the result comes out in ascending (x, y)
// order.
Points drawnOn(platform::Picture& picture) {
  Points out;
  for (int x = 0; x < 800; ++x)
    for (int y = 0; y < 650; ++y)
      if (picture.at(x, y) != platform::kWhite) out.emplace_back(x, y);
  return out;
}

// Lines are clipped before they are walked (so that ends anywhere in the int range cost only the
// visible part); the clipped line has exactly the pixels of the whole walk.
TEST(ClippedLines, HaveThePixelsOfTheWholeWalk) {
  // Static storage, so the picture does not live on the stack.
  static platform::Picture picture;
  // A fixed seed gives the same 400 lines on every run.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> near(-3000, 3800), far(-200000, 200000);
  for (int i = 0; i < 400; ++i) {
    // Every fourth line takes x1 and y2 from the far range, up to 200000 away, so its clipping has
    // to cut long stretches off.
    const bool wide = i % 4 == 3;
    const int x1 = wide ? far(random) : near(random), y1 = near(random);
    const int x2 = near(random), y2 = wide ? far(random) : near(random);
    // Cleared to white before each line, so drawnOn sees only the line just drawn.
    picture.fill(platform::kWhite);
    platform::drawLine(picture, x1, y1, x2, y2, platform::kBlack);
    ASSERT_EQ(drawnOn(picture), walked(x1, y1, x2, y2))
        << "(" << x1 << ", " << y1 << ") to (" << x2 << ", " << y2 << ")";
  }
  // Ends at the far edges of int: only the visible part is walked.
  struct Far {
    int x1, y1, x2, y2;
    Points pixels;
  };
  // The expected pixels for the far ends are given directly: a reference walk across the whole int
  // range would take about 2^32 steps.
  Points column1;
  for (int y = 0; y < 650; ++y) column1.emplace_back(1, y);
  // From (0, INT_MIN) to (1, INT_MAX) the single x step falls around y -0.5, the middle of the int
  // range, so every visible pixel is in column 1; the last line runs through the origin falling to
  // the right and stays below y 0 for every x of 0 or more, so nothing is drawn.
  for (const Far& f :
       {Far{INT_MIN, 100, INT_MAX, 100, row(100, 0, 799)},
        Far{INT_MAX, INT_MAX, INT_MIN, INT_MIN, diagonal(650)},
        Far{0, INT_MIN, 1, INT_MAX, column1}, Far{INT_MIN, INT_MAX, INT_MAX, INT_MIN, {}}}) {
    picture.fill(platform::kWhite);
    platform::drawLine(picture, f.x1, f.y1, f.x2, f.y2, platform::kBlack);
    EXPECT_EQ(drawnOn(picture), f.pixels) << f.x1 << " " << f.y1 << " " << f.x2 << " " << f.y2;
  }
}

// ---- Boxes and bars -------------------------------------------------------------------------

using Shapes = Headless;

// All points of the inclusive rectangle that lie on its border, in x-then-y order; (10, 20, 13,
// 22) is 4 by 3 and gives 12 - 2 = 10 points.
Points outline(int left, int bottom, int right, int top) {
  Points p;
  for (int x = left; x <= right; ++x)
    for (int y = bottom; y <= top; ++y)
      if (x == left || x == right || y == bottom || y == top) p.emplace_back(x, y);
  return p;
}

TEST_F(Shapes, BoxIsAOnePixelOutlineWithCornersInEitherOrder) {
  const Points expected = outline(10, 20, 13, 22);
  for (auto [x1, y1, x2, y2] : std::array<std::array<std::int16_t, 4>, 4>{
           {{10, 20, 13, 22}, {13, 22, 10, 20}, {10, 22, 13, 20}, {13, 20, 10, 22}}}) {
    ColorPlane_Clear();
    ColorPlane_Box(x1, y1, x2, y2, 1);
    EXPECT_EQ(inked(), expected) << x1 << "," << y1 << " " << x2 << "," << y2;
  }
}

// The bar with its edges is 31 by 31 = 961 black pixels; mode 2 turns the 16 by 16 outline, 256 -
// 196 = 60 pixels, white, leaving 901 inked.
TEST_F(Shapes, BoxMode2IsWhiteWhateverTheDrawingColour) {
  ColorPlane_Bar(0, 0, 30, 30, 1);
  ColorPlane_SetForeColor(255, 0, 0);
  ColorPlane_Box(5, 5, 20, 20, 2);
  EXPECT_EQ(dotAt(5, 5), kWhite);
  EXPECT_EQ(dotAt(20, 12), kWhite);
  EXPECT_EQ(dotAt(12, 12), (Rgb{0, 0, 0})) << "inside stays";
  EXPECT_EQ(dotAt(4, 4), (Rgb{0, 0, 0})) << "outside stays";
  EXPECT_EQ(inked().size(), 31u * 31u - outline(5, 5, 20, 20).size());
}

TEST_F(Shapes, ClippedBoxesDrawOnlyTheirVisibleEdges) {
  // Only the right edge x 10 and the top edge y 10, each from 0 to 10, fall on the picture; the
  // left and bottom edges at -10 are dropped.
  ColorPlane_Box(-10, -10, 10, 10, 1);
  Points expected = outline(-10, -10, 10, 10);
  std::erase_if(expected, [](auto p) { return p.first < 0 || p.second < 0; });
  EXPECT_EQ(inked(), expected);
  ColorPlane_Clear();
  // All four edges of the full-range box lie off the picture, so it adds nothing; the second box
  // shows only its left edge x 790 and bottom edge y 640, 19 pixels in all.
  ColorPlane_Box(kMin, kMin, kMax, kMax, 1);
  ColorPlane_Box(790, 640, kMax, kMax, 1);
  EXPECT_EQ(inked(), (Points{{790, 640},
                             {790, 641},
                             {790, 642},
                             {790, 643},
                             {790, 644},
                             {790, 645},
                             {790, 646},
                             {790, 647},
                             {790, 648},
                             {790, 649},
                             {791, 640},
                             {792, 640},
                             {793, 640},
                             {794, 640},
                             {795, 640},
                             {796, 640},
                             {797, 640},
                             {798, 640},
                             {799, 640}}));
}

TEST_F(Shapes, BarIsFilledWithEdgesAndClipped) {
  // Corners in reverse order, both edges included: x 5..7 by y 5..6 makes 6 pixels.
  ColorPlane_Bar(7, 6, 5, 5, 1);
  EXPECT_EQ(inked(), (Points{{5, 5}, {5, 6}, {6, 5}, {6, 6}, {7, 5}, {7, 6}}));
  ColorPlane_SetForeColor(0, 128, 0);
  // A bar over the whole 16-bit range fills all 800 x 650 pixels and nothing wraps.
  ColorPlane_Bar(kMax, kMax, kMin, kMin, 1);
  for (auto [x, y] : Points{{0, 0}, {799, 0}, {0, 649}, {799, 649}, {400, 300}})
    EXPECT_EQ(dotAt(x, y), (Rgb{0, 128, 0}));
  EXPECT_EQ(inked().size(), 800u * 650u);
}

// A window redoes only the rows the picture reports changed: a drawing repeated in its colours
// (snake's frame and score on every step) reports none, and one pixel put back reports its row
// and no other.
TEST(ChangedRows, RepeatedDrawingReportsOnlyWhatItChanged) {
  using platform::Picture;
  struct Case {
    const char* what;
    void (*draw)(Picture&);
    int x, y;  // a pixel the drawing paints
  };
  const Case cases[] = {
      {"row", [](Picture& p) { platform::drawLine(p, 20, 500, 780, 500, platform::kBlack); }, 400,
       500},
      {"column", [](Picture& p) { platform::drawLine(p, 780, 17, 780, 503, platform::kBlack); },
       780, 300},
      {"text", [](Picture& p) { platform::drawChar(p, 0, 550, 'S', 0xFF0000, 0x00FF00); }, 0, 549},
      {"dot", [](Picture& p) { platform::drawDot(p, 5, 5, platform::kBlack); }, 5, 5},
      // hanoi's clearing bar, 151 pixels wide: the pixel put back is the last of its row
      {"bar", [](Picture& p) { platform::drawBar(p, 73, 100, 223, 109, 0x00C80D00); }, 223, 105},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto picture = std::make_unique<Picture>();
    // Taking the changed rows also empties them in the picture, so each call reports only what
    // changed since the previous one.
    auto changedRows = [&] {
      std::vector<int> rows;
      const platform::ChangedRows changed = picture->takeChangedRows();
      for (int y = 0; y < Picture::kHeight; ++y)
        if (changed[static_cast<std::size_t>(y)]) rows.push_back(y);
      return rows;
    };
    c.draw(*picture);
    EXPECT_FALSE(changedRows().empty());
    c.draw(*picture);
    EXPECT_EQ(changedRows(), std::vector<int>{});
    const platform::Pixel was = picture->at(c.x, c.y);
    picture->set(c.x, c.y, 0x123456);
    // Discards the row the set marked, so the next report shows only what the redrawing changed.
    picture->takeChangedRows();
    c.draw(*picture);
    EXPECT_EQ(changedRows(), std::vector<int>{c.y});
    EXPECT_EQ(picture->at(c.x, c.y), was);
  }
}

// ---- Text ----------------------------------------------------------------------------------

using Text = Headless;

// The glyph pixels of the cell whose top-left corner is (x, y): row 0 is the top row.
std::string cellInk(int x, int y, Rgb fore) {
  std::string mask;
  for (int row = 0; row < 20; ++row) {
    for (int column = 0; column < 10; ++column)
      mask += dotAt(x + column, y - 1 - row) == fore ? '#' : '.';
    mask += '\n';
  }
  return mask;
}

// Writes one Windows-1252 character at (x, y).
void writeAt(int x, int y, unsigned char c) {
  // One character plus its terminator.
  const char s[2] = {static_cast<char>(c), 0};
  ColorPlane_GotoXY(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
  ColorPlane_WriteStr(s);
}

TEST_F(Text, CellCoversXToXPlus9AndTheTwentyRowsBelowY) {
  ColorPlane_SetForeColor(255, 0, 0);
  ColorPlane_SetBackColor(0, 0, 255);
  // The cell at (100, 300) spans x 100..109 and y 280..299; every one of its 200 pixels is either
  // the foreground or the background colour, and the background counts as inked because it is not
  // white.
  writeAt(100, 300, 0xC4);  // Ä
  int fore = 0;
  for (int x = 100; x <= 109; ++x) {
    for (int y = 280; y <= 299; ++y) {
      const Rgb c = dotAt(x, y);
      EXPECT_TRUE(c == (Rgb{255, 0, 0}) || c == (Rgb{0, 0, 255})) << x << "," << y;
      fore += c == (Rgb{255, 0, 0});
    }
  }
  // More than ten foreground pixels show that a glyph was drawn, not just the background.
  EXPECT_GT(fore, 10);
  EXPECT_EQ(inked().size(), 200u) << "nothing outside the cell";
  // A blank paints the whole cell in the background colour: it erases what it covers.
  writeAt(100, 300, ' ');
  for (int x = 100; x <= 109; ++x)
    for (int y = 280; y <= 299; ++y) ASSERT_EQ(dotAt(x, y), (Rgb{0, 0, 255})) << x << "," << y;
}

TEST_F(Text, GlyphsStandUprightAndTheFirstLineIsWhollyVisible) {
  // A new window writes at (0, 650), black on white: the top line of the picture.
  ColorPlane_WriteStr("_\xAF");
  const Points ink = inked();
  ASSERT_FALSE(ink.empty());
  for (auto [x, y] : ink) {
    EXPECT_TRUE(x >= 0 && x <= 19 && y >= 630 && y <= 649) << x << "," << y;
    // The underscore sits low in its cell, the macron high.
    if (x < 10) {
      // y grows upwards, so low in the cell means below 640.
      EXPECT_LT(y, 640) << "_ at " << x << "," << y;
    } else {
      EXPECT_GE(y, 640) << "macron at " << x << "," << y;
    }
  }
  EXPECT_TRUE(std::any_of(ink.begin(), ink.end(), [](auto p) { return p.first >= 10; }));
}

TEST_F(Text, UmlautsSharpSAndMacronHaveTheirOwnGlyphs) {
  const Rgb black{0, 0, 0};
  // The glyph drawn for '?' is the baseline: a character without a glyph of its own would look
  // like it.
  writeAt(0, 400, '?');
  const std::string unknown = cellInk(0, 400, black);
  struct Pair {
    unsigned char c, base;
  };
  int x = 20;
  for (const Pair& p : {Pair{0xE4, 'a'}, Pair{0xF6, 'o'}, Pair{0xFC, 'u'}, Pair{0xC4, 'A'},
                        Pair{0xD6, 'O'}, Pair{0xDC, 'U'}, Pair{0xDF, 's'}, Pair{0xAF, '-'}}) {
    // Each character goes 20 points right of the last at y 400, with its base letter in the same
    // column at y 300, so both can be read back and compared.
    writeAt(x, 400, p.c);
    writeAt(x, 300, p.base);
    const std::string glyph = cellInk(x, 400, black);
    EXPECT_NE(glyph.find('#'), std::string::npos) << "blank glyph for 0x" << std::hex << +p.c;
    EXPECT_NE(glyph, unknown) << "0x" << std::hex << +p.c << " drawn as ?";
    EXPECT_NE(glyph, cellInk(x, 300, black)) << "0x" << std::hex << +p.c << " drawn as " << p.base;
    x += 20;
  }
}

TEST_F(Text, WriteStrAdvancesTenPerCharacterAndWriteLnStartsTheNextLine) {
  ColorPlane_WriteStr("ab");
  ColorPlane_WriteStr("c");
  ColorPlane_WriteLn();
  ColorPlane_WriteStr("d");
  ColorPlane_GotoXY(50, 100);
  ColorPlane_WriteStr(
      "Gr\xFC\xDF"
      "e \xAF");
  const char unterminated[3] = {'x', 'y', 'z'};
  ColorPlane_WriteStr(unterminated);
  // Each write logs kind, x and y, tab-separated, and its text as UTF-8: after "ab" at x 0, "c"
  // starts at 20; WriteLn returns to x 0 twenty points lower (630); "Grüße ¯" is 7 characters from
  // 50, so the next write starts at 120.
  EXPECT_EQ(platform::testing::textLog(),
            "open\n"
            "text\t0\t650\tab\n"
            "text\t20\t650\tc\n"
            "ln\n"
            "text\t0\t630\td\n"
            "text\t50\t100\tGrüße ¯\n"
            "text\t120\t100\txyz\n");
  EXPECT_NE(cellInk(20, 650, Rgb{0, 0, 0}).find('#'), std::string::npos) << "c at x 20..29";
  EXPECT_NE(cellInk(0, 630, Rgb{0, 0, 0}).find('#'), std::string::npos) << "d on the second line";
}

TEST_F(Text, TextFarOffThePictureIsClipped) {
  ColorPlane_GotoXY(795, 10);
  ColorPlane_SetBackColor(0, 0, 255);
  ColorPlane_WriteStr("  ");
  // The first blank covers x 795..799 and the rows just below y 10, 0..9; the second blank lies
  // wholly past the right edge.
  EXPECT_EQ(inked().size(), 5u * 10u) << "columns 795..799, rows 0..9";
  ColorPlane_Clear();
  char longText[200];
  std::fill(std::begin(longText), std::end(longText), 'W');
  longText[199] = 0;
  // Far to the right, above and below: however much is written, the position never wraps
  // round into the picture.
  for (auto [x, y] : Points{{kMax, kMax}, {300, kMin}, {kMax - 5, 20}}) {
    ColorPlane_GotoXY(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
    for (int i = 0; i < 1000; ++i) ColorPlane_WriteStr(longText);
    for (int i = 0; i < 4000; ++i) ColorPlane_WriteLn();
  }
  ColorPlane_GotoXY(kMin, 300);
  ColorPlane_WriteStr(longText);
  EXPECT_TRUE(inked().empty());
}

TEST_F(Text, WindowEventsAreLogged) {
  // Each of these calls adds one word to the text log after the window's "open" entry.
  ShowWindow(GetActiveWindow(), SW_MAXIMIZE);
  ColorPlane_Clear();
  MessageBeep(MB_ICONEXCLAMATION);
  ColorPlane_Close();
  EXPECT_EQ(platform::testing::textLog(), "open\nmaximize\nclear\nbeep\nclose\n");
}

}  // namespace
