// presentation.cpp - see presentation.h.
//
// The scale is separable: across each source row first, then down. Weights are the lengths
// each source pixel covers of an output pixel, in 8-bit fixed point; colours mix per channel.
#include "platform/core/presentation.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/core/font.h"
#include "platform/core/messages.h"

namespace platform {
namespace {

constexpr int kWidth = Picture::kWidth;
constexpr int kHeight = Picture::kHeight;

// Red and blue, and green, of a pixel times a weight of up to 256: no channel spills into the
// next.
inline std::uint32_t redBlue(std::uint32_t p, int w) {
  return (p & 0xFF00FF) * static_cast<std::uint32_t>(w);
}
inline std::uint32_t green(std::uint32_t p, int w) {
  return (p & 0x00FF00) * static_cast<std::uint32_t>(w);
}
inline std::uint32_t mixed(std::uint32_t rb, std::uint32_t g) {
  return (((rb + 0x800080) >> 8) & 0xFF00FF) | (((g + 0x008000) >> 8) & 0x00FF00);
}

}  // namespace

Fitted fitPicture(int width, int height) {
  const long long w = std::max(width, 1), h = std::max(height, 1);
  if (w * kHeight <= h * kWidth) {
    return {static_cast<int>(w),
            static_cast<int>(std::max(1LL, (w * kHeight + kWidth / 2) / kWidth))};
  }
  return {static_cast<int>(std::max(1LL, (h * kWidth + kHeight / 2) / kHeight)),
          static_cast<int>(h)};
}

Fitted firstWindowSize(int width, int height) {
  if (width <= 0 || height <= 0 || (width >= kWidth && height >= kHeight)) return {kWidth, kHeight};
  return fitPicture(width, height);
}

// Measured in 1 / to of a source pixel, source pixel i spans [i * to, (i + 1) * to) and output
// pixel d covers [d * from, (d + 1) * from).
void SharpScaler::taps(int from, int to, std::vector<Tap>& out) {
  out.resize(static_cast<std::size_t>(to));
  for (int d = 0; d < to; ++d) {
    const long long begin = static_cast<long long>(d) * from, end = begin + from;
    Tap& t = out[static_cast<std::size_t>(d)];
    t.index = static_cast<int>(begin / to);
    int total = 0, largest = 0;
    for (int k = 0; k < 3; ++k) {
      const long long i = t.index + k;
      const long long covered =
          i < from ? std::max(0LL, std::min(end, (i + 1) * to) - std::max(begin, i * to)) : 0;
      t.weight[k] = static_cast<int>((covered * 256 + from / 2) / from);
      total += t.weight[k];
      if (t.weight[k] > t.weight[largest]) largest = k;
    }
    t.weight[largest] += 256 - total;  // rounding: the weights always add up to 256
  }
}

void SharpScaler::resize(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  taps(kWidth, width, columns_);
  taps(kHeight, height, rows_);
  redo_.assign(static_cast<std::size_t>(height), 1);
  for (int k = 0; k < 3; ++k) {
    cache_[k].assign(static_cast<std::size_t>(width), 0);
    cached_[k] = -1;
  }
}

void SharpScaler::scaleRow(const Pixel* row, std::uint32_t* out) const {
  for (int x = 0; x < width_; ++x) {
    const Tap& t = columns_[static_cast<std::size_t>(x)];
    const Pixel* p = row + t.index;
    if (t.weight[0] == 256) {
      out[x] = p[0];
      continue;
    }
    std::uint32_t rb = redBlue(p[0], t.weight[0]) + redBlue(p[1], t.weight[1]);
    std::uint32_t g = green(p[0], t.weight[0]) + green(p[1], t.weight[1]);
    if (t.weight[2] != 0) {
      rb += redBlue(p[2], t.weight[2]);
      g += green(p[2], t.weight[2]);
    }
    out[x] = mixed(rb, g);
  }
}

// Source row `fromTop` scaled across, from the cache when it is there.
const std::uint32_t* SharpScaler::across(const Picture& picture, int fromTop) {
  for (int k = 0; k < 3; ++k) {
    if (cached_[k] == fromTop) return cache_[k].data();
  }
  const int slot = nextSlot_;
  nextSlot_ = (nextSlot_ + 1) % 3;
  // Picture rows are stored bottom row first.
  scaleRow(picture.data() + static_cast<std::ptrdiff_t>(kHeight - 1 - fromTop) * kWidth,
           cache_[slot].data());
  cached_[slot] = fromTop;
  return cache_[slot].data();
}

const std::vector<char>& SharpScaler::rowsToRedo(const ChangedRows& rows, bool all) {
  // Source rows counted from the top; a picture stores the bottom row first.
  auto changed = [&](int fromTop) {
    return all || (fromTop < kHeight && rows[static_cast<std::size_t>(kHeight - 1 - fromTop)]);
  };
  for (int y = 0; y < height_; ++y) {
    const Tap& t = rows_[static_cast<std::size_t>(y)];
    redo_[static_cast<std::size_t>(y)] = changed(t.index) ||
                                         (t.weight[1] != 0 && changed(t.index + 1)) ||
                                         (t.weight[2] != 0 && changed(t.index + 2));
  }
  return redo_;
}

void SharpScaler::scaleRows(const Picture& picture, int first, int last, std::uint32_t* out,
                            int pitchBytes) {
  auto outRow = [&](int y) {
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(out) +
                                            static_cast<std::ptrdiff_t>(y - first) * pitchBytes);
  };
  if (width_ == kWidth && height_ == kHeight) {
    for (int y = first; y <= last; ++y) {
      std::memcpy(outRow(y), picture.data() + static_cast<std::ptrdiff_t>(kHeight - 1 - y) * kWidth,
                  kWidth * sizeof(Pixel));
    }
    return;
  }
  for (int k = 0; k < 3; ++k) cached_[k] = -1;  // a new picture
  const std::size_t rowBytes = static_cast<std::size_t>(width_) * sizeof(std::uint32_t);
  for (int y = first; y <= last; ++y) {
    const Tap& t = rows_[static_cast<std::size_t>(y)];
    std::uint32_t* to = outRow(y);
    const std::uint32_t* a = across(picture, t.index);
    if (t.weight[0] == 256) {
      std::memcpy(to, a, rowBytes);
      continue;
    }
    const std::uint32_t* b = across(picture, t.index + 1);
    const std::uint32_t* c = t.weight[2] != 0 ? across(picture, t.index + 2) : nullptr;
    for (int x = 0; x < width_; ++x) {
      std::uint32_t rb = redBlue(a[x], t.weight[0]) + redBlue(b[x], t.weight[1]);
      std::uint32_t g = green(a[x], t.weight[0]) + green(b[x], t.weight[1]);
      if (c != nullptr) {
        rb += redBlue(c[x], t.weight[2]);
        g += green(c[x], t.weight[2]);
      }
      to[x] = mixed(rb, g);
    }
  }
}

void drawHeld(const Picture& picture, Picture& out) {
  for (int y = 0; y < kHeight; ++y) {
    const Pixel* from = picture.data() + static_cast<std::ptrdiff_t>(y) * kWidth;
    Pixel* to = out.row(y);
    for (int x = 0; x < kWidth; ++x) to[x] = (from[x] >> 1) & 0x7F7F7F;
  }
  // The caption at twice the font's size on a black band across the middle (Windows-1252).
  constexpr std::string_view kText = kHeldCaption;
  constexpr int kScale = 2;
  constexpr int textWidth = static_cast<int>(kText.size()) * kGlyphWidth * kScale;
  constexpr int left = (kWidth - textWidth) / 2;
  constexpr int top = (kHeight + kGlyphHeight * kScale) / 2;  // y of the text's top edge
  for (int y = top - kGlyphHeight * kScale - 15; y < top + 15; ++y) {
    std::fill_n(out.row(y) + left - 30, textWidth + 60, kBlack);
  }
  for (std::size_t i = 0; i < kText.size(); ++i) {
    const auto c = static_cast<unsigned char>(kText[i]);
    const int x0 = left + static_cast<int>(i) * kGlyphWidth * kScale;
    for (int row = 0; row < kGlyphHeight; ++row) {
      for (int column = 0; column < kGlyphWidth; ++column) {
        if (!glyphPixel(c, column, row)) continue;
        for (int dy = 0; dy < kScale; ++dy) {
          for (int dx = 0; dx < kScale; ++dx) {
            out.set(x0 + column * kScale + dx, top - 1 - row * kScale - dy, kWhite);
          }
        }
      }
    }
  }
}

}  // namespace platform
