// quiet_stderr.h - sends this process's stderr to /dev/null for the lifetime of a scope.
//
// Libraries that SDL tries on its way to a sound card or a display (ALSA, libwayland) print
// their complaints there, in English; the program says what matters itself, once, in German.
#pragma once

#include <fcntl.h>
#include <unistd.h>

namespace platform::sdl {

class QuietStderr {
 public:
  QuietStderr() : saved_(::dup(STDERR_FILENO)) {
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

}  // namespace platform::sdl
