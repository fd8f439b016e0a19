// presentation.h - what a window backend does to the picture on its way to the screen, never
// to the picture itself: scaling with even strokes, and the held look.
//
// Portable, so that every backend that scales (the SDL window, the browser) shows the same
// pixels. Allocates only when the output size changes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/picture.h"

namespace platform {

// The smallest window area a window backend allows: half the picture's size, in which its text
// can still be read.
inline constexpr int kMinWindowWidth = Picture::kWidth / 2;
inline constexpr int kMinWindowHeight = Picture::kHeight / 2;

// The largest size of the picture's aspect that fits an area of width x height.
struct Fitted {
  int width;
  int height;
};
Fitted fitPicture(int width, int height);

// A new window's size in a room of width x height (the screen's work area, the window's frame
// taken off): the picture at 1:1 unless the room is smaller, then as large as fits. A room that
// is not known (0 or less) takes 1:1.
Fitted firstWindowSize(int width, int height);

// Scales the picture to an output size, upright (top row first), so that every line of the
// picture keeps the same width and weight on the screen: each output pixel shows the source
// pixels under it, weighed by how much of it each covers. That is nearest-neighbour scaling to
// the next integer multiple, smoothed down to the output size, without the detour:
// - at an integer factor (1x, 2x, ...) each pixel is copied k x k times;
// - between integers only the seams between two pixels blend;
// - below 1x (a window smaller than the picture) no line is dropped.
class SharpScaler {
 public:
  // Pre: width, height > 0.
  void resize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  // For a window that keeps what it showed: the output rows under the changed picture rows (all
  // of them with `all`).
  const std::vector<char>& rowsToRedo(const ChangedRows& changed, bool all);
  // Writes output rows first..last of the scaled picture, the first at `out`.
  void scaleRows(const Picture& picture, int first, int last, std::uint32_t* out, int pitchBytes);

 private:
  // One output pixel along an axis: the first source pixel under it and the weights (out of
  // 256) of it and the next two. Up to 1x an output pixel covers at most two source pixels;
  // down to 0.5x, three.
  struct Tap {
    int index;
    int weight[3];
  };
  static void taps(int from, int to, std::vector<Tap>& out);
  void scaleRow(const Pixel* row, std::uint32_t* out) const;
  const std::uint32_t* across(const Picture& picture, int fromTop);

  int width_ = 0;
  int height_ = 0;
  std::vector<Tap> columns_;
  std::vector<Tap> rows_;  // source rows counted from the top
  // The last three source rows scaled across, by source row.
  std::vector<std::uint32_t> cache_[3];
  int cached_[3] = {-1, -1, -1};
  std::vector<char> redo_;  // by output row
  int nextSlot_ = 0;
};

// The held look of a picture (the program is stopped while its window is away, until a key):
// dimmed, with "Angehalten – weiter mit einer Taste" in the middle. Writes into `out`;
// `picture` stays as it is.
void drawHeld(const Picture& picture, Picture& out);

}  // namespace platform
