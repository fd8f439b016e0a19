// iconcrop.cpp - cuts a program icon out of one of its own headless pictures.
//
//   iconcrop PICTURE.png X Y W H SIZE ICON.png [disc]
//
// Takes the rectangle of W x H pixels whose top-left corner is (X, Y) (PNG rows, top row first),
// scales it to fit SIZE x SIZE with its aspect ratio kept, centred, and writes an RGBA PNG. The
// white background becomes transparent. Each icon pixel covers a box of picture pixels; its
// colour is the mean of the box's non-white pixels and its opacity grows with their number, so
// one-pixel strokes of the pictures stay visible in a 16-pixel icon.
//
// With "disc" the picture goes onto a light disc with a dark rim, inside it: dark strokes on
// nothing would vanish on a dark panel, and a light disc alone on a light one.
//
// Called by the build (dist/CMakeLists.txt) once per program and size.
#include <png.h>

#include <algorithm>
#include <cmath>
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

// The disc: light inside, a dark rim, smooth edges (each pixel sampled 4 x 4 times).
void drawDisc(std::vector<unsigned char>& icon, int size, double rim) {
  const double radius = size / 2.0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      int inner = 0;
      int ring = 0;
      for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
          const double dx = x + (sx + 0.5) / 4 - radius;
          const double dy = y + (sy + 0.5) / 4 - radius;
          const double d = std::sqrt(dx * dx + dy * dy);
          if (d <= radius - rim) {
            ++inner;
          } else if (d <= radius) {
            ++ring;
          }
        }
      }
      if (inner + ring == 0) continue;
      unsigned char* q = &icon[(static_cast<std::size_t>(y) * size + x) * 4];
      const int grey = (inner * 0xF2 + ring * 0x30) / (inner + ring);
      q[0] = q[1] = q[2] = static_cast<unsigned char>(grey);
      q[3] = static_cast<unsigned char>((inner + ring) * 255 / 16);
    }
  }
}

// Puts the colour c with opacity a over the icon pixel q.
void blend(unsigned char* q, const long* c, double a) {
  const double below = q[3] / 255.0;
  const double out = a + below * (1 - a);
  for (int i = 0; i < 3; ++i) {
    q[i] = static_cast<unsigned char>((c[i] * a + q[i] * below * (1 - a)) / out + 0.5);
  }
  q[3] = static_cast<unsigned char>(out * 255 + 0.5);
}

// Pre: the crop lies inside the picture; size > 0.
std::vector<unsigned char> makeIcon(const Picture& picture, int x0, int y0, int w, int h, int size,
                                    bool disc) {
  std::vector<unsigned char> icon(static_cast<std::size_t>(size) * size * 4, 0);
  // On a disc the picture fills the square inside its rim.
  const double rim = std::max(1.0, size / 16.0);
  const int side = disc ? static_cast<int>((size - 2 * rim) / std::sqrt(2.0)) : size;
  if (disc) drawDisc(icon, size, rim);
  // One scale for both axes; the shorter side is centred.
  double scale = static_cast<double>(std::max(w, h)) / side;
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
      const long colour[3] = {sum[0] / ink, sum[1] / ink, sum[2] / ink};
      blend(q, colour, opacity);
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
  const bool disc = argc == 9 && std::string(argv[8]) == "disc";
  if ((argc != 8 && !disc) || !parseInt(argv[2], x) || !parseInt(argv[3], y) ||
      !parseInt(argv[4], w) || !parseInt(argv[5], h) || !parseInt(argv[6], size) || w == 0 ||
      h == 0 || size == 0) {
    std::fprintf(stderr, "usage: iconcrop PICTURE.png X Y W H SIZE ICON.png [disc]\n");
    return 2;
  }
  Picture picture;
  if (!readPicture(argv[1], picture)) return 1;
  if (x + w > picture.width || y + h > picture.height) {
    std::fprintf(stderr, "iconcrop: the rectangle leaves the %dx%d picture\n", picture.width,
                 picture.height);
    return 1;
  }
  return writeIcon(argv[7], size, makeIcon(picture, x, y, w, h, size, disc)) ? 0 : 1;
}
