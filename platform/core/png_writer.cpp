// png_writer.cpp - the picture as an 800 x 650 RGB PNG, top row first, through libpng.
#include <png.h>

#include <array>
#include <cstdio>

#include "platform/core/runtime.h"

namespace platform {

bool writeScreenshot(const std::string& path) {
  Runtime& rt = runtime();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  png_structp png =
      file ? png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr) : nullptr;
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = info != nullptr;
  static std::array<png_byte, Picture::kWidth * 3> row;
  if (ok && setjmp(png_jmpbuf(png))) ok = false;
  if (ok) {
    png_init_io(png, file);
    png_set_IHDR(png, info, Picture::kWidth, Picture::kHeight, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = Picture::kHeight - 1; y >= 0; --y) {
      for (int x = 0; x < Picture::kWidth; ++x) {
        Pixel p = rt.picture.at(x, y);
        row[3 * x] = static_cast<png_byte>(p >> 16);
        row[3 * x + 1] = static_cast<png_byte>(p >> 8);
        row[3 * x + 2] = static_cast<png_byte>(p);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
  }
  if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
  if (file && std::fclose(file) != 0) ok = false;
  if (!ok) {
    std::fprintf(stderr, "%s: Das Bild \u201E%s\u201C lie\u00DF sich nicht schreiben.\n",
                 rt.programName.c_str(), path.c_str());
  }
  return ok;
}

}  // namespace platform
