// png_writer.cpp - the picture as an 800 x 650 RGB PNG, top row first, through libpng.
//
// libpng's own error and warning output is replaced: its texts are English and its default
// write function does not keep errno. A failure is reported once, in German, with the reason.
// The web build has neither libpng nor files to write: the page shows the picture itself.
#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdio>

#include "platform/core/messages.h"
#include "platform/core/runtime.h"

#ifdef __EMSCRIPTEN__

namespace platform {

bool writeScreenshot(const std::string& path) {
  std::fprintf(stderr, "%s: Im Browser gibt es kein Bild %s.\n", runtime().programName.c_str(),
               shown(path).c_str());
  return false;
}

}  // namespace platform

#else

#include <png.h>

#include "platform/os/os.h"

namespace platform {
namespace {

struct Target {
  std::FILE* file;
  int errnum = 0;  // of the first failed write; 0 for a failure inside libpng
};

void writeBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* target = static_cast<Target*>(png_get_io_ptr(png));
  if (std::fwrite(data, 1, length, target->file) != length) {
    target->errnum = errno != 0 ? errno : EIO;
    png_error(png, "write");
  }
}

void flushBytes(png_structp png) {
  auto* target = static_cast<Target*>(png_get_io_ptr(png));
  if (std::fflush(target->file) != 0) {
    target->errnum = errno != 0 ? errno : EIO;
    png_error(png, "flush");
  }
}

// Pre: called by libpng only, which then never returns to its caller.
[[noreturn]] void onPngError(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// The rows of the picture, top first. False on any failure; target.errnum says why, if known.
bool encode(Target& target) {
  Runtime& rt = runtime();
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    target.errnum = ENOMEM;
    return false;
  }
  static std::array<png_byte, Picture::kWidth * 3> row;
  bool ok = true;
  if (setjmp(png_jmpbuf(png))) {
    ok = false;
  } else {
    png_set_write_fn(png, &target, writeBytes, flushBytes);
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
  png_destroy_write_struct(&png, &info);
  return ok;
}

}  // namespace

bool writeScreenshot(const std::string& path) {
  Runtime& rt = runtime();
  // A cut-off picture is no picture: until it is whole, the old file stays.
  Target target{os::beginWrite(path, os::OnSignal::kRemove)};
  bool ok = false;
  if (!target.file) {
    target.errnum = errno;
  } else if (encode(target)) {
    target.errnum = os::commitWrite(target.file);
    ok = target.errnum == 0;
  } else {
    os::abandonWrite(target.file);
  }
  if (!ok) {
    rt.outputFailed = true;
    std::fprintf(
        stderr, "%s: Das Bild %s lie\u00DF sich nicht schreiben: %s.\n", rt.programName.c_str(),
        shown(path).c_str(),
        target.errnum != 0 ? reasonText(target.errnum).c_str() : "Fehler beim Kodieren als PNG");
  }
  return ok;
}

}  // namespace platform

#endif
