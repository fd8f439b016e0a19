// presentation_test.cpp - the picture on its way to the screen: fitting, scaling with even
// strokes at any size, and the held look.
#include "platform/core/presentation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "platform/core/raster.h"
#include "platform/core/window_view.h"

namespace {

using platform::Picture;
using platform::SharpScaler;

TEST(Fit, KeepsTheAspectInsideTheArea) {
  struct Case {
    int w, h, fitW, fitH;
  };
  for (const Case& c :
       {Case{800, 650, 800, 650}, Case{1600, 1300, 1600, 1300}, Case{1920, 1080, 1329, 1080},
        Case{400, 650, 400, 325}, Case{1000, 650, 800, 650}, Case{1, 1, 1, 1}}) {
    const platform::Fitted f = platform::fitPicture(c.w, c.h);
    EXPECT_EQ(f.width, c.fitW) << c.w << " x " << c.h;
    EXPECT_EQ(f.height, c.fitH) << c.w << " x " << c.h;
  }
}

// A new window is the picture at 1:1 where it fits, and never larger than its room.
TEST(Fit, ANewWindowIsOneToOneUnlessTheRoomIsSmaller) {
  struct Case {
    int w, h, fitW, fitH;
  };
  for (const Case& c :
       {Case{1920, 1040, 800, 650}, Case{800, 650, 800, 650}, Case{1024, 560, 689, 560},
        Case{790, 1000, 790, 642}, Case{0, 0, 800, 650}, Case{-8, 500, 800, 650}}) {
    const platform::Fitted f = platform::firstWindowSize(c.w, c.h);
    EXPECT_EQ(f.width, c.fitW) << c.w << " x " << c.h;
    EXPECT_EQ(f.height, c.fitH) << c.w << " x " << c.h;
  }
}

// The scaled picture of `picture` at w x h, top row first.
std::vector<std::uint32_t> scaled(const Picture& picture, int w, int h) {
  SharpScaler scaler;
  scaler.resize(w, h);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
  scaler.scaleRows(picture, 0, h - 1, out.data(), w * 4);
  return out;
}

// Darkness of an output row (sum over its pixels of 255 minus the blue channel).
int darkness(const std::vector<std::uint32_t>& out, int w, int row, int from, int to) {
  int sum = 0;
  for (int x = from; x < to; ++x) sum += 255 - static_cast<int>(out[row * w + x] & 0xFF);
  return sum;
}

// A window keeps what it showed and scales again only the rows under changed ones: after
// bars, dots and a line, at sizes up, down and 1:1, what it holds is the whole picture scaled
// afresh; then nothing is left to redo.
TEST(SharpScale, OnlyTheChangedRowsMakeTheSameImage) {
  for (auto [w, h] : {std::pair{800, 650}, std::pair{1329, 1080}, std::pair{560, 455}}) {
    auto picture = std::make_unique<Picture>();
    SharpScaler scaler;
    scaler.resize(w, h);
    std::vector<std::uint32_t> kept(static_cast<std::size_t>(w) * h);
    picture->takeChangedRows();
    scaler.scaleRows(*picture, 0, h - 1, kept.data(), w * 4);
    platform::drawBar(*picture, 100, 600, 140, 604, 0x0000FF);
    picture->set(5, 0, 0xFF0000);
    platform::drawLine(*picture, 300, 300, 310, 301, 0x00FF00);
    const std::vector<char> redo = scaler.rowsToRedo(picture->takeChangedRows(), false);
    EXPECT_LT(std::count(redo.begin(), redo.end(), 1), h / 10) << w << " x " << h;
    for (int y = 0; y < h; ++y)
      if (redo[static_cast<std::size_t>(y)]) scaler.scaleRows(*picture, y, y, &kept[y * w], w * 4);
    EXPECT_EQ(kept, scaled(*picture, w, h)) << w << " x " << h;
    const std::vector<char>& none = scaler.rowsToRedo(picture->takeChangedRows(), false);
    EXPECT_EQ(std::count(none.begin(), none.end(), 1), 0) << "nothing changed since";
  }
}

// A window keeps what it showed and redoes only the rows the picture hands it as changed. After
// random drawing (lines, bars, boxes, dots, text, clears) presented at random steps, what it
// holds is, at every presentation, the picture drawn afresh and scaled whole: at 1:1, scaled up
// (two source rows under an output row) and down (three).
TEST(SharpScale, RandomDrawingPresentedAtRandomStepsIsTheWholePictureScaledAfresh) {
  using Step = std::array<int, 6>;  // what, x1, y1, x2, y2, colour
  auto draw = [](Picture& p, const Step& s) {
    const auto colour = static_cast<platform::Pixel>(s[5]);
    switch (s[0]) {
      case 0:
        platform::drawLine(p, s[1], s[2], s[3], s[4], colour);
        break;
      case 1:
        platform::drawBar(p, s[1], s[2], s[3], s[4], colour);
        break;
      case 2:
        platform::drawBox(p, s[1], s[2], s[3], s[4], colour);
        break;
      case 3:
        platform::drawDot(p, s[1], s[2], colour);
        break;
      case 4:
        platform::drawChar(p, s[1], s[2], static_cast<unsigned char>(s[3]), colour, s[4]);
        break;
      default:
        p.fill(colour);
        break;
    }
  };
  for (auto [w, h] : {std::pair{800, 650}, std::pair{1329, 1080}, std::pair{560, 455}}) {
    SCOPED_TRACE(testing::Message() << w << " x " << h);
    std::mt19937 random(static_cast<unsigned>(w));
    auto number = [&](int from, int to) {
      return std::uniform_int_distribution<int>(from, to)(random);
    };
    // Few colours, so that drawing often repeats what is there (and changes no row).
    const platform::Pixel colours[] = {platform::kWhite, platform::kBlack, 0xFF0000, 0x00FF00};
    std::vector<Step> steps;
    auto picture = std::make_unique<Picture>();
    SharpScaler scaler;
    scaler.resize(w, h);
    std::vector<std::uint32_t> kept(static_cast<std::size_t>(w) * h);
    bool first = true;
    for (int presentation = 0; presentation < 25; ++presentation) {
      for (int n = number(0, 12); n > 0; --n) {
        const int what = number(0, 40) == 0 ? 5 : number(0, 4);
        steps.push_back({what, number(-20, 820), number(-20, 670), number(-20, 820),
                         what == 4 ? static_cast<int>(colours[number(0, 3)]) : number(-20, 670),
                         static_cast<int>(colours[number(0, 3)])});
        draw(*picture, steps.back());
      }
      const std::vector<char>& redo = scaler.rowsToRedo(picture->takeChangedRows(), first);
      first = false;
      for (int y = 0; y < h; ++y)
        if (redo[static_cast<std::size_t>(y)])
          scaler.scaleRows(*picture, y, y, &kept[static_cast<std::size_t>(y) * w], w * 4);
      auto afresh = std::make_unique<Picture>();
      for (const Step& step : steps) draw(*afresh, step);
      ASSERT_EQ(kept, scaled(*afresh, w, h))
          << "presentation " << presentation << " after " << steps.size() << " drawings";
    }
  }
}

TEST(SharpScale, OneToOneAndIntegerFactorsCopyPixels) {
  auto picture = std::make_unique<Picture>();
  picture->set(0, 649, 0x112233);  // top-left
  picture->set(799, 0, 0x445566);  // bottom-right
  const auto one = scaled(*picture, 800, 650);
  EXPECT_EQ(one[0], 0x112233u);
  EXPECT_EQ(one[649 * 800 + 799], 0x445566u);
  const auto two = scaled(*picture, 1600, 1300);
  for (int y : {0, 1})
    for (int x : {0, 1}) EXPECT_EQ(two[y * 1600 + x], 0x112233u);
  EXPECT_EQ(two[2], 0xFFFFFFu);
  EXPECT_EQ(two[1299 * 1600 + 1599], 0x445566u);
  EXPECT_EQ(two[1297 * 1600 + 1599], 0xFFFFFFu);
}

// A one-pixel black line shows with the same weight wherever it stands, at sizes between the
// integer factors and below 1x: nearest-neighbour scaling would make some lines twice as thick
// as others, or drop them, and a plain bilinear filter would make some a third lighter.
TEST(SharpScale, EveryLineKeepsTheSameWeight) {
  // Forty lines, four pixels apart, so that no output pixel shows two of them.
  auto picture = std::make_unique<Picture>();
  for (int j = 0; j < 40; ++j) platform::drawLine(*picture, 100 + 4 * j, 0, 100 + 4 * j, 649, 0);
  for (const int w : {400, 560, 1000, 1200, 1329, 1700}) {
    const int h = platform::fitPicture(w, 10'000).height;
    const auto out = scaled(*picture, w, h);
    const int row = h / 2;
    const double scale = w / 800.0;
    for (int j = 0; j < 40; ++j) {
      const int x = 100 + 4 * j;
      // The output columns whose middle lies within 1.5 pixels of the line.
      const int from = static_cast<int>((x - 1.5) * scale),
                to = static_cast<int>((x + 2.5) * scale);
      int darkest = 0;
      for (int c = from; c < to; ++c)
        darkest = std::max(darkest, 255 - int(out[row * w + c] & 0xFF));
      EXPECT_NEAR(darkness(out, w, row, from, to), 255 * scale, 4) << w << ", line at x " << x;
      // Below 1x a line shares its output pixels with its neighbours, at worst half and half.
      EXPECT_GE(darkest, 255 * std::min(scale, 1.0) / 2 - 2) << w << ", line at x " << x;
    }
  }
}

TEST(SharpScale, BlendsOnlyAtTheSeamsBetweenPixels) {
  // Two colour halves: at 1.5x every output pixel is one of them except at the single seam.
  auto picture = std::make_unique<Picture>();
  platform::drawBar(*picture, 0, 0, 399, 649, 0x0000FF);
  platform::drawBar(*picture, 400, 0, 799, 649, 0xFF0000);
  const auto out = scaled(*picture, 1200, 975);
  int mixed = 0;
  for (int x = 0; x < 1200; ++x) {
    const std::uint32_t p = out[500 * 1200 + x];
    mixed += p != 0x0000FFu && p != 0xFF0000u;
  }
  EXPECT_LE(mixed, 1);
}

TEST(Held, DimsACopyAndWritesItsCaptionInTheMiddle) {
  auto picture = std::make_unique<Picture>();
  platform::drawBar(*picture, 0, 0, 99, 99, 0xFF0000);
  auto held = std::make_unique<Picture>();
  platform::drawHeld(*picture, *held);
  EXPECT_EQ(picture->at(10, 10), 0xFF0000u) << "the program's picture is untouched";
  EXPECT_EQ(held->at(10, 10), 0x7F0000u);
  EXPECT_EQ(held->at(700, 600), 0x7F7F7Fu);
  EXPECT_EQ(held->at(10, 325), 0x7F7F7Fu) << "the band ends 20 points from the edge";
  EXPECT_EQ(held->at(30, 295), platform::kBlack) << "the band behind the text";
  // "Angehalten – weiter mit einer Taste": 35 cells of 20 points from x 50. Each cell but
  // the blanks has some white, the dash too (cell 11).
  for (int cell = 0; cell < 35; ++cell) {
    int white = 0;
    for (int y = 300; y < 350; ++y)
      for (int x = 50 + cell * 20; x < 70 + cell * 20; ++x)
        white += held->at(x, y) == platform::kWhite;
    const bool blank = cell == 10 || cell == 12 || cell == 19 || cell == 23 || cell == 29;
    EXPECT_EQ(white > 0, !blank) << "cell " << cell;
  }
}

// What a window shows, as its backends ask for it: which rows go out again, the held look and
// title, and whether the window is away.
class View : public ::testing::Test {
 protected:
  using Runs = std::vector<std::pair<int, int>>;
  Runs runs(bool whole = false) {
    Runs out;
    for (const platform::WindowView::Run& r : view.runs(whole)) out.emplace_back(r.first, r.last);
    return out;
  }
  // Output pixel (x, row from the top) after the runs are scaled into a frame of the fit's size.
  std::uint32_t shownAt(int x, int row) {
    for (const platform::WindowView::Run& r : view.runs(true))
      view.scaleRows(r.first, r.last, frame.data() + r.first * width, width * 4);
    return frame[static_cast<std::size_t>(row * width + x)];
  }
  void fit(int w, int h) {
    width = view.fit(w, h).width;
    frame.assign(static_cast<std::size_t>(width) * 1300, 0);
  }

  std::unique_ptr<Picture> picture = std::make_unique<Picture>();
  platform::WindowView view;
  std::vector<std::uint32_t> frame;
  int width = 0;
};

TEST_F(View, SendsTheRowsUnderWhatChangedAtAnyScale) {
  view.opened("snake");
  EXPECT_TRUE(runs().empty()) << "nothing presented yet";
  fit(800, 650);
  platform::ChangedRows changed;
  view.present(*picture, changed);
  EXPECT_EQ(runs(), (Runs{{0, 649}})) << "the first picture goes out whole";
  struct Case {
    int outW, outH;
    std::vector<int> rows;  // picture rows changed, the bottom row 0
    Runs expected;          // output rows, the top row 0
  };
  for (const Case& c :
       {Case{800, 650, {0, 1, 649}, {{0, 0}, {648, 649}}},
        Case{1600, 1300, {0, 10}, {{1278, 1279}, {1298, 1299}}}, Case{800, 650, {}, {}}}) {
    fit(c.outW, c.outH);
    runs();  // a new size goes out whole first
    changed.reset();
    for (int row : c.rows) changed.set(static_cast<std::size_t>(row));
    view.present(*picture, changed);
    EXPECT_EQ(runs(), c.expected) << c.outW << " x " << c.outH;
    EXPECT_EQ(runs(true), (Runs{{0, c.outH - 1}})) << "a frame that lost its pixels";
  }
  const platform::WindowView::Place place = view.fit(2000, 1300);
  EXPECT_EQ(place.left, 200);
  EXPECT_EQ(place.top, 0);
  EXPECT_TRUE(place.resized);
}

TEST_F(View, AHeldPictureIsDimmedAndTitledUntilLetGo) {
  view.opened("snake");
  fit(1600, 1300);
  platform::drawBar(*picture, 0, 0, 799, 649, 0x00FF00);
  view.present(*picture, platform::ChangedRows().set());
  runs();
  EXPECT_EQ(view.title(), "snake");
  ASSERT_TRUE(view.hold(true));
  EXPECT_FALSE(view.hold(true)) << "no change, nothing to redraw";
  EXPECT_EQ(view.title(), "snake - Angehalten");
  EXPECT_EQ(runs(), (Runs{{0, 1299}})) << "the held look goes out whole";
  EXPECT_EQ(shownAt(10, 10), 0x007F00u);
  EXPECT_EQ(*picture->row(0), 0x00FF00u) << "the program's picture is untouched";
  ASSERT_TRUE(view.hold(false));
  EXPECT_EQ(view.title(), "snake");
  EXPECT_EQ(runs(), (Runs{{0, 1299}}));
  EXPECT_EQ(shownAt(10, 10), 0x00FF00u);
}

TEST_F(View, OnlyAShownWindowIsAwayOrHeld) {
  view.opened("hanoi");
  view.setMinimised(true);
  EXPECT_TRUE(view.away());
  view.opened("hanoi");
  EXPECT_FALSE(view.away()) << "shown again";
  view.setUnfocused(true);
  EXPECT_TRUE(view.away());
  ASSERT_TRUE(view.hold(true));
  view.closed();
  EXPECT_FALSE(view.away());
  EXPECT_FALSE(view.held());
  EXPECT_EQ(view.title(), "hanoi");
  EXPECT_FALSE(view.hold(true)) << "a hidden window is not held";
  EXPECT_FALSE(view.showing());
}

}  // namespace
