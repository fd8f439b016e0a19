// posix.cpp - the operating-system interface (os.h) on POSIX: Linux, and the browser through
// Emscripten's POSIX layer (whose sleeping and coarse clock differ, see below).
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>

#include "platform/os/end_of_run.h"
#include "platform/os/file_system.h"
#include "platform/os/os.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform::os {
namespace {

#ifdef __EMSCRIPTEN__
// Until the first animation frame `ms` or more from now; a hidden page, which has no frames,
// and a worker without them, by its timers. A long sleep waits by a timer until a little
// before its end: each frame asked for wakes the page, which an idle tab would feel.
// clang-format off
EM_ASYNC_JS(void, pageSleep, (int ms), {
  await new Promise((done) => {
    const until = performance.now() + ms;
    const frames = typeof requestAnimationFrame === "function";
    const timer = setTimeout(done, frames ? ms + 50 : ms);
    if (!frames) return;
    const frame = (now) => {
      if (now < until) return requestAnimationFrame(frame);
      clearTimeout(timer);
      done();
    };
    if (ms > 25) setTimeout(() => requestAnimationFrame(frame), ms - 25);
    else requestAnimationFrame(frame);
  });
});
// clang-format on
#endif

std::int64_t nanoseconds(const timespec& ts) {
  return std::int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

// ---- Signals that end the process ----

constexpr std::array kEndSignals = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGPIPE,
                                    SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ};

EndCleanups g_cleanups;

// The other end signals are blocked meanwhile, and this one too: raised again with the default
// action, it ends the process as soon as the handler returns.
void onEndSignal(int sig) {
  g_cleanups.run(sig);
  signal(sig, SIG_DFL);
  raise(sig);
}

void takeEndSignals() {
  struct sigaction ours {};
  ours.sa_handler = onEndSignal;
  sigemptyset(&ours.sa_mask);
  for (int sig : kEndSignals) sigaddset(&ours.sa_mask, sig);
  ours.sa_flags = SA_RESTART;
  for (int sig : kEndSignals) {
    struct sigaction before {};
    if (sigaction(sig, nullptr, &before) != 0) continue;
    if ((before.sa_flags & SA_SIGINFO) == 0 && before.sa_handler == SIG_DFL)
      sigaction(sig, &ours, nullptr);
  }
}

}  // namespace

void atEndSignal(void (*cleanup)(int signal)) {
  g_cleanups.add(cleanup, takeEndSignals);
}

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
  // hands the page back to the browser until the display frame at which the deadline has
  // passed (pageSleep). The screen shows nothing between its frames: a game makes the steps of
  // a frame at once, the pacing clock making up what was overslept by working without sleeps,
  // and the page wakes once a frame, not at every step.
  const std::int64_t left = (deadlineNs - monotonicNs()) / 1'000'000;
  pageSleep(static_cast<int>(std::clamp<std::int64_t>(left, 0, 1'000'000)));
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
  return files::keepRead(text, length, limit);
}

}  // namespace platform::os

// ---- The file calls of file_write.cpp ----

namespace platform::os::files {
namespace {

// Where a rename puts the file written for `path`: `path` with the links of its last part
// followed (a relative link from its own folder), so that the file a link points to is replaced
// and the link stays. Empty for an open file of the process reached through /proc (/dev/fd/3 is
// a link to /proc/self/fd/3): that is no name in a folder.
std::string renameTarget(std::string path) {
  for (int links = 0; links < 40; ++links) {
    if (path.rfind("/proc/", 0) == 0) return {};
    char to[PATH_MAX];
    const ssize_t n = readlink(path.c_str(), to, sizeof to);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof to) break;  // not a link
    std::string next(to, static_cast<std::size_t>(n));
    const std::string::size_type slash = path.rfind('/');
    if (next[0] != '/' && slash != std::string::npos) next.insert(0, path, 0, slash + 1);
    path = std::move(next);
  }
  return path;
}

// The permission bits a new file gets; umask() is read only by setting it.
mode_t newFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// A new file of no one else beside `target`, hidden, the name cut so that it is never too long:
// its descriptor, or -1 with errno set.
int makeBeside(const std::string& target, std::string& temp) {
  const std::string::size_type slash = target.rfind('/');
  const std::string::size_type nameAt = slash == std::string::npos ? 0 : slash + 1;
  temp = target.substr(0, nameAt) + "." + target.substr(nameAt, 200) + ".XXXXXX";
  return mkostemp(temp.data(), O_CLOEXEC);
}

}  // namespace

Facts lookAt(const std::string& path) {
  Facts facts;
  facts.target = renameTarget(path);
  struct stat found {};
  if (stat(path.c_str(), &found) != 0) {
    facts.kind = errno == ENOENT ? Facts::kMissing : Facts::kOther;
    facts.error = errno == ENOENT ? 0 : errno;
    return facts;
  }
  facts.kind = S_ISDIR(found.st_mode)   ? Facts::kFolder
               : S_ISREG(found.st_mode) ? Facts::kRegular
                                        : Facts::kOther;
  facts.writable = access(path.c_str(), W_OK) == 0;
  for (int fd : {1, 2}) {
    struct stat stream {};
    if (fstat(fd, &stream) == 0 && stream.st_dev == found.st_dev && stream.st_ino == found.st_ino) {
      facts.standardStream = fd;
      break;
    }
  }
  facts.renameKeepsIt = S_ISREG(found.st_mode) && found.st_nlink == 1 &&
                        found.st_uid == geteuid() && found.st_gid == getegid();
  return facts;
}

// Tried, not asked: access() lets root write where the file system will not (/sys, /proc).
int folderProblem(const std::string& target) {
  std::string probe;
  const int fd = makeBeside(target, probe);
  if (fd < 0) return errno;
  close(fd);
  unlink(probe.c_str());
  return 0;
}

std::FILE* createBeside(const Facts& facts, std::string& temp) {
  const int fd = makeBeside(facts.target, temp);
  if (fd < 0) return nullptr;
  struct stat old {};
  const bool exists = facts.kind == Facts::kRegular && stat(facts.target.c_str(), &old) == 0;
  const mode_t mode = exists ? old.st_mode & 0777 : newFileMode();
  std::FILE* stream = fchmod(fd, mode) == 0 ? fdopen(fd, "wb") : nullptr;
  if (!stream) {
    const int error = errno;
    close(fd);
    unlink(temp.c_str());
    errno = error;
  }
  return stream;
}

std::FILE* createScratch() {
  return std::tmpfile();
}

int syncToDisk(std::FILE* stream) {
  return fsync(fileno(stream)) == 0 ? 0 : errno;
}

int replace(const std::string& temp, const std::string& target) {
  return rename(temp.c_str(), target.c_str()) == 0 ? 0 : errno;
}

void remove(const std::string& temp) {
  unlink(temp.c_str());
}

int copyInPlace(std::FILE* scratch, const std::string& path) {
  const int from = fileno(scratch);
  const int to = open(path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
  if (to < 0) return errno;
  char buffer[1 << 14];
  int error = 0;
  for (off_t at = 0; error == 0;) {
    const ssize_t n = pread(from, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : 0;
      break;
    }
    for (ssize_t done = 0; done < n && error == 0;) {
      const ssize_t w = write(to, buffer + done, static_cast<std::size_t>(n - done));
      if (w > 0) done += w;
      if (w < 0 && errno != EINTR) error = errno;
    }
    at += n;
  }
  if (error == 0 && fsync(to) != 0 && errno != EINVAL) error = errno;
  if (close(to) != 0 && error == 0) error = errno;
  return error;
}

}  // namespace platform::os::files
