// png_writer.cpp - the picture as an 800 x 650 RGB PNG, top row first (png_encode.h).
//
// A failure is reported once, in German, with the reason. The web build has no files to
// write: the page shows the picture itself.
#include <cerrno>
#include <cstdio>

#include "platform/core/messages.h"
#include "platform/core/runtime.h"

#ifdef __EMSCRIPTEN__

namespace platform {

bool writeScreenshot(const std::string& path) {
  std::fprintf(stderr, kNoPictureInBrowser, runtime().programName.c_str(), shown(path).c_str());
  return false;
}

}  // namespace platform

#else

#include "platform/core/png_encode.h"
#include "platform/os/os.h"

namespace platform {
namespace {

struct Target {
  std::FILE* file;
  int errnum = 0;  // of the first failed write; 0 for a failure inside the encoder
};

void writeBytes(void* context, const void* bytes, std::size_t length) {
  auto* target = static_cast<Target*>(context);
  if (target->errnum == 0 && std::fwrite(bytes, 1, length, target->file) != length)
    target->errnum = errno != 0 ? errno : EIO;
}

// The rows of the picture, top first. False on any failure; target.errnum says why, if known.
bool encode(Target& target) {
  const bool encoded = encodePng(runtime().drawing.picture, writeBytes, &target);
  if (encoded && target.errnum == 0 && std::fflush(target.file) != 0)
    target.errnum = errno != 0 ? errno : EIO;
  return encoded && target.errnum == 0;
}

}  // namespace

bool writeScreenshot(const std::string& path) {
  Runtime& rt = runtime();
  // A cut-off picture is no picture: until it is whole, the old file stays.
  Target target{os::beginWrite(path, os::OnSignal::kRemove)};
  // A picture into the console's own output comes after the text shown so far.
  if (target.file == stdout && rt.output.consoleStarted) console().flush();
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
    rt.output.outputFailed = true;
    std::fprintf(stderr, kPictureFailed, rt.programName.c_str(), shown(path).c_str(),
                 target.errnum != 0 ? reasonText(target.errnum).c_str() : kPngEncodingFailed);
  }
  return ok;
}

}  // namespace platform

#endif
