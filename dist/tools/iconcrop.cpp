// iconcrop.cpp - cuts a program icon out of one of its own headless pictures.
//
//   iconcrop PICTURE.png X Y W H SIZE ICON.png
//
// Takes the rectangle of W x H pixels whose top-left corner is (X, Y) (PNG rows, top row first),
// scales it to fit SIZE x SIZE with its aspect ratio kept, centred, and writes an RGBA PNG. The
// white background becomes transparent. Each icon pixel covers a box of picture pixels; its
// colour is the mean of the box's non-white pixels and its opacity grows with their number, so
// one-pixel strokes of the pictures stay visible in a 48-pixel icon.
//
// Called by the build (dist/CMakeLists.txt) once per program and size.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;  // top row first

  const unsigned char* at(int x, int y) const {
    return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  }
};

bool readPicture(const char* path, Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) {
    std::fprintf(stderr, "iconcrop: %s: %s\n", path, image.message);
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
    std::fprintf(stderr, "iconcrop: %s: %s\n", path, image.message);
    return false;
  }
  return true;
}

bool writeIcon(const char* path, int size, const std::vector<unsigned char>& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&image, path, 0, rgba.data(), 0, nullptr)) {
    std::fprintf(stderr, "iconcrop: %s: %s\n", path, image.message);
    return false;
  }
  return true;
}

bool isBackground(const unsigned char* p) {
  return p[0] == 255 && p[1] == 255 && p[2] == 255;
}

// Pre: the crop lies inside the picture; size > 0.
std::vector<unsigned char> makeIcon(const Picture& picture, int x0, int y0, int w, int h,
                                    int size) {
  std::vector<unsigned char> icon(static_cast<std::size_t>(size) * size * 4, 0);
  // One scale for both axes; the shorter side is centred.
  double scale = static_cast<double>(std::max(w, h)) / size;
  int drawnW = std::max(1, static_cast<int>(w / scale + 0.5));
  int drawnH = std::max(1, static_cast<int>(h / scale + 0.5));
  int offX = (size - drawnW) / 2;
  int offY = (size - drawnH) / 2;
  for (int iy = 0; iy < drawnH; ++iy) {
    int sy0 = y0 + static_cast<int>(iy * scale);
    int sy1 = std::max(sy0 + 1, std::min(y0 + h, y0 + static_cast<int>((iy + 1) * scale)));
    for (int ix = 0; ix < drawnW; ++ix) {
      int sx0 = x0 + static_cast<int>(ix * scale);
      int sx1 = std::max(sx0 + 1, std::min(x0 + w, x0 + static_cast<int>((ix + 1) * scale)));
      long sum[3] = {0, 0, 0};
      int ink = 0;
      for (int sy = sy0; sy < sy1; ++sy)
        for (int sx = sx0; sx < sx1; ++sx) {
          const unsigned char* p = picture.at(sx, sy);
          if (isBackground(p)) continue;
          for (int c = 0; c < 3; ++c) sum[c] += p[c];
          ++ink;
        }
      if (ink == 0) continue;
      // A one-pixel stroke right across the box is fully opaque.
      double opacity = std::min(1.0, static_cast<double>(ink) / std::max(sx1 - sx0, sy1 - sy0));
      unsigned char* q = &icon[(static_cast<std::size_t>(offY + iy) * size + offX + ix) * 4];
      for (int c = 0; c < 3; ++c) q[c] = static_cast<unsigned char>(sum[c] / ink);
      q[3] = static_cast<unsigned char>(opacity * 255 + 0.5);
    }
  }
  return icon;
}

bool parseInt(const char* text, int& value) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (*text == 0 || *end != 0 || v < 0 || v > 100000) return false;
  value = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int x, y, w, h, size;
  if (argc != 8 || !parseInt(argv[2], x) || !parseInt(argv[3], y) || !parseInt(argv[4], w) ||
      !parseInt(argv[5], h) || !parseInt(argv[6], size) || w == 0 || h == 0 || size == 0) {
    std::fprintf(stderr, "usage: iconcrop PICTURE.png X Y W H SIZE ICON.png\n");
    return 2;
  }
  Picture picture;
  if (!readPicture(argv[1], picture)) return 1;
  if (x + w > picture.width || y + h > picture.height) {
    std::fprintf(stderr, "iconcrop: the rectangle leaves the %dx%d picture\n", picture.width,
                 picture.height);
    return 1;
  }
  return writeIcon(argv[7], size, makeIcon(picture, x, y, w, h, size)) ? 0 : 1;
}
