// png_encode.cpp - see png_encode.h. The encoder is stb_image_write (Debian's libstb-dev,
// header only); its own deflate is replaced by zlib's, which packs tighter and faster.
#include "platform/core/png_encode.h"

#include <zlib.h>

#include <cstdlib>
#include <vector>

namespace {

// stb's zlib hook: a zlib stream of `data`, in a buffer the encoder frees with free().
unsigned char* zlibCompress(unsigned char* data, int length, int* outLength, int quality) {
  uLongf size = compressBound(static_cast<uLong>(length));
  auto* out = static_cast<unsigned char*>(std::malloc(size));
  if (out == nullptr) return nullptr;
  const int level = quality < 1 ? Z_DEFAULT_COMPRESSION : (quality > 9 ? 9 : quality);
  if (compress2(out, &size, data, static_cast<uLong>(length), level) != Z_OK) {
    std::free(out);
    return nullptr;
  }
  *outLength = static_cast<int>(size);
  return out;
}

}  // namespace

#define STBIW_ZLIB_COMPRESS zlibCompress
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace platform {
namespace {

struct Sink {
  PngSink write;
  void* context;
};

void forward(void* context, void* bytes, int n) {
  const Sink* sink = static_cast<const Sink*>(context);
  sink->write(sink->context, bytes, static_cast<std::size_t>(n));
}

}  // namespace

bool encodePng(const Picture& picture, PngSink write, void* context) {
  std::vector<unsigned char> rgb(static_cast<std::size_t>(Picture::kWidth) * Picture::kHeight * 3);
  std::size_t i = 0;
  for (int y = Picture::kHeight - 1; y >= 0; --y) {
    for (int x = 0; x < Picture::kWidth; ++x) {
      const Pixel p = picture.at(x, y);
      rgb[i++] = static_cast<unsigned char>(p >> 16);
      rgb[i++] = static_cast<unsigned char>(p >> 8);
      rgb[i++] = static_cast<unsigned char>(p);
    }
  }
  Sink sink{write, context};
  return stbi_write_png_to_func(forward, &sink, Picture::kWidth, Picture::kHeight, 3, rgb.data(),
                                Picture::kWidth * 3) != 0;
}

}  // namespace platform
