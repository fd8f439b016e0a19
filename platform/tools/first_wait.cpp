// first_wait.cpp - for the benchmarks: starts a program and prints the microseconds from the
// launch until it first blocks waiting for input with a finite timeout (the platform's key wait:
// a poll of the display connection or the terminal, which comes only after the first picture
// was presented), and the CPU time of all its threads until then, in microseconds; then ends
// it with SIGTERM.
//
//   first_wait PROGRAM [ARGUMENT...]
//
// The program's current system call is read from /proc/PID/syscall every 0.5 ms by this
// process. It neither stops the program (a tracer would stop it at each of its hundreds of
// display round trips before its window shows, and double the time) nor takes the CPU the
// program and the display server need. Exit status 1 when the program ended or did not wait
// within 10 s.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <string>

extern char** environ;

namespace {

std::int64_t nowUs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::int64_t{ts.tv_sec} * 1'000'000 + ts.tv_nsec / 1000;
}

// Whether the syscall line shows a poll with a timeout of 1 ms .. 24 days ("-1" waits for
// ever: the display library's round trips).
bool inTimedWait(const char* line) {
  long number = -1;
  unsigned long fds = 0, count = 0, timeout = 0;
  if (std::sscanf(line, "%ld %lx %lx %lx", &number, &fds, &count, &timeout) != 4) return false;
  return number == SYS_poll && timeout > 0 && timeout <= 0x7fffffff;
}

// CPU time of all threads of `pid` so far, from the scheduler's count.
std::int64_t cpuUs(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = ::opendir(tasks.c_str());
  if (dir == nullptr) return -1;
  std::int64_t ns = 0;
  while (const dirent* task = ::readdir(dir)) {
    if (task->d_name[0] == '.') continue;
    const std::string stat = tasks + "/" + task->d_name + "/schedstat";
    if (std::FILE* f = std::fopen(stat.c_str(), "r")) {
      long long running = 0;
      if (std::fscanf(f, "%lld", &running) == 1) ns += running;
      std::fclose(f);
    }
  }
  ::closedir(dir);
  return ns / 1000;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: first_wait PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  const std::int64_t start = nowUs();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[1], nullptr, nullptr, argv + 1, environ) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  const std::string path = "/proc/" + std::to_string(pid) + "/syscall";
  int fd = -1;
  std::int64_t waited = -1, cpu = -1;
  const timespec nap{0, 500'000};
  while (nowUs() - start < 10'000'000) {
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    char line[256];
    const ssize_t n = fd >= 0 ? ::pread(fd, line, sizeof line - 1, 0) : -1;
    if (n > 0) {
      line[n] = '\0';
      if (inTimedWait(line)) {
        waited = nowUs() - start;
        cpu = cpuUs(pid);
        break;
      }
    }
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      std::fprintf(stderr, "first_wait: %s ended before it waited\n", argv[1]);
      return 1;
    }
    nanosleep(&nap, nullptr);
  }
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
  if (waited < 0) {
    std::fprintf(stderr, "first_wait: %s did not wait within 10 s\n", argv[1]);
    return 1;
  }
  std::printf("%" PRId64 " %" PRId64 "\n", waited, cpu);
  return 0;
}
