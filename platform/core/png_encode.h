// png_encode.h - a picture as PNG bytes: stb_image_write's encoder with zlib's deflate, the
// same on every system that writes files (Linux, Windows).
#pragma once

#include <cstddef>

#include "platform/core/picture.h"

namespace platform {

// Hands the PNG of `picture` (800 x 650 RGB, top row first) to `write` in pieces, in order.
// False when the encoder ran out of memory; a failing write is the caller's to note.
using PngSink = void (*)(void* context, const void* bytes, std::size_t n);
bool encodePng(const Picture& picture, PngSink write, void* context);

}  // namespace platform
