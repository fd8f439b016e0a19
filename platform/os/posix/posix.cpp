// posix.cpp - the operating-system interface (os.h) on POSIX: Linux, and the browser through
// Emscripten's POSIX layer (whose sleeping and coarse clock differ, see below).
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "platform/os/os.h"

#ifdef __EMSCRIPTEN__
// From <emscripten.h>: suspends the program (ASYNCIFY) and hands the page back to the browser
// for `ms`.
extern "C" void emscripten_sleep(unsigned int ms);
#endif

namespace platform::os {
namespace {

std::int64_t nanoseconds(const timespec& ts) {
  return std::int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

}  // namespace

std::int64_t monotonicNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return nanoseconds(ts);
}

// The browser knows no coarse clock (its clock_gettime refuses the id and leaves the time
// unset), and its monotonic clock is cheap there anyway.
std::int64_t coarseMonotonicNs() {
#ifdef __EMSCRIPTEN__
  return monotonicNs();
#else
  timespec ts;
  if (clock_gettime(CLOCK_MONOTONIC_COARSE, &ts) != 0) return monotonicNs();
  return nanoseconds(ts);
#endif
}

void sleepUntil(std::int64_t deadlineNs) {
#ifdef __EMSCRIPTEN__
  // The browser's clock_nanosleep spins (and reads an absolute time as a duration); this sleep
  // hands the page back to the browser until its timer fires.
  const std::int64_t left = deadlineNs - monotonicNs();
  emscripten_sleep(left > 0 ? static_cast<unsigned>(left / 1'000'000) : 0);
#else
  const timespec ts{static_cast<time_t>(deadlineNs / 1'000'000'000),
                    static_cast<long>(deadlineNs % 1'000'000'000)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
#endif
}

int secondsSinceMidnight() {
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

// Output opened read-only fails as the closed stream would, and is reported as such.
void holdStandardStreams() {
  for (int fd : {0, 1, 2}) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int standIn = open("/dev/null", O_RDONLY);
    if (standIn >= 0 && standIn != fd) {
      dup2(standIn, fd);
      close(standIn);
    }
  }
}

bool isTerminal(std::FILE* stream) {
  return isatty(fileno(stream)) == 1;
}

std::string standardOutputName() {
  char path[512];
  const ssize_t n = readlink("/proc/self/fd/1", path, sizeof path);
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof path || path[0] != '/') return {};
  return std::string(path, static_cast<std::size_t>(n));
}

int writeProblem(const std::string& path) {
  if (path.empty()) return ENOENT;
  struct stat found {};
  if (stat(path.c_str(), &found) == 0) {
    if (S_ISDIR(found.st_mode)) return EISDIR;
    return access(path.c_str(), W_OK) == 0 ? 0 : errno;
  }
  if (errno != ENOENT) return errno;
  const std::string::size_type slash = path.rfind('/');
  const std::string folder =
      slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  return access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

int readRegularFile(const std::string& path, std::size_t limit, std::string& text) {
  text.clear();
  // Not blocking: a FIFO or a terminal is refused below, never waited for.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{fd};
  struct stat found {};
  if (fstat(fd, &found) != 0) return errno;
  if (S_ISDIR(found.st_mode)) return EISDIR;
  if (!S_ISREG(found.st_mode)) return kNotRegularFile;
  if (static_cast<unsigned long long>(found.st_size) > limit) return kFileTooLarge;
  // Read one byte past the limit: a file that grows meanwhile is still caught.
  text.assign(limit + 1, '\0');
  std::size_t length = 0;
  while (length < text.size()) {
    const ssize_t n = read(fd, text.data() + length, text.size() - length);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      text.clear();
      return errno;
    }
    length += static_cast<std::size_t>(n);
  }
  text.resize(length);
  if (length > limit) {
    text.clear();
    return kFileTooLarge;
  }
  return 0;
}

bool writesRegularFile(std::FILE* stream) {
  struct stat found {};
  return fstat(fileno(stream), &found) == 0 && S_ISREG(found.st_mode);
}

}  // namespace platform::os
