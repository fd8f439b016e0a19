// terminal_pty_test.cpp - raw mode on a pseudo-terminal: set by start(), and the terminal's
// settings exactly as before (what `stty -a` shows) after each way out of the program.
//
// The processes stand as they would under a shell: the test holds the pty master; a session
// leader (the "shell") has the pty as its controlling terminal and waits; the job, in its own
// process group in the foreground, runs the console. Only a job whose group has a parent in
// the session can really be stopped by Ctrl+Z: the kernel discards stops of orphaned groups.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

#include "platform/backends/terminal/terminal.h"
#include "platform/os/os.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

int g_report = -1;

// The job: console on the pty, raw mode, a line of output, a clear and a page of one line;
// ends normally on cursor up. Reports its pid, then 'r' once raw mode is set, and 'e' when a
// signal ends it. It asks for that report before the console starts, as a run with a text log
// does: the os layer then has the signals first, and raw mode must still be undone.
[[noreturn]] void runJob(int report) {
  setpgid(0, 0);
  signal(SIGTTOU, SIG_IGN);
  tcsetpgrp(0, getpgrp());
  signal(SIGTTOU, SIG_DFL);
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  const pid_t self = getpid();
  (void)!write(report, &self, sizeof self);
  g_report = report;
  os::atEndSignal([](int) { (void)!write(g_report, "e", 1); });

  auto console = makeTerminalConsole(Options{});
  console->start();
  console->write(
      "Gr\xfc\xdf"
      "e\n",
      6);
  console->clearScreen();
  console->write("Seite", 5);
  console->flush();
  (void)!write(report, "r", 1);
  KeyQueue keys;
  const auto deadline = Clock::now() + 10s;
  while (Clock::now() < deadline) {
    console->pollKeys(keys, 10);
    while (!keys.empty()) {
      if (keys.pop().code != key::kUp) continue;
      console->stop();
      _exit(0);
    }
  }
  _exit(99);
}

// The "shell": exits with the job's status as a shell reports it (128 + signal).
[[noreturn]] void runLeader(int master, int slave, int report) {
  close(master);
  setsid();
  ioctl(slave, TIOCSCTTY, 0);
  dup2(slave, 0);
  dup2(slave, 1);
  close(slave);
  const pid_t job = fork();
  if (job == 0) runJob(report);
  close(report);
  int status = 0;
  while (waitpid(job, &status, 0) < 0 && errno == EINTR) {
  }
  _exit(WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status));
}

bool readWithin(int fd, void* data, std::size_t n, std::chrono::milliseconds limit) {
  auto* p = static_cast<char*>(data);
  const auto deadline = Clock::now() + limit;
  while (n > 0 && Clock::now() < deadline) {
    pollfd pfd{fd, POLLIN, 0};
    if (poll(&pfd, 1, 10) <= 0) continue;
    const ssize_t got = read(fd, p, n);
    if (got <= 0) return false;
    p += got;
    n -= static_cast<std::size_t>(got);
  }
  return n == 0;
}

template <typename Predicate>
bool within(std::chrono::milliseconds limit, Predicate done) {
  const auto deadline = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

termios settingsOf(int fd) {
  termios t{};
  EXPECT_EQ(tcgetattr(fd, &t), 0);
  return t;
}

bool isRaw(const termios& t) {
  return (t.c_lflag & (ICANON | ECHO)) == 0 && (t.c_lflag & ISIG) != 0 &&
         (t.c_oflag & OPOST) != 0 && t.c_cc[VMIN] == 1;
}

void expectSame(const termios& before, const termios& after) {
  EXPECT_EQ(before.c_iflag, after.c_iflag);
  EXPECT_EQ(before.c_oflag, after.c_oflag);
  EXPECT_EQ(before.c_cflag, after.c_cflag);
  EXPECT_EQ(before.c_lflag, after.c_lflag);
  EXPECT_EQ(cfgetispeed(&before), cfgetispeed(&after));
  EXPECT_EQ(cfgetospeed(&before), cfgetospeed(&after));
  EXPECT_EQ(std::memcmp(before.c_cc, after.c_cc, sizeof before.c_cc), 0);
}

bool isStopped(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const auto end = line.rfind(')');
  return end != std::string::npos && line.size() > end + 2 && line[end + 2] == 'T';
}

// A pty with a shell and a job on it; whatever is still running at the end is killed.
struct Session {
  int master = -1;
  int slave = -1;
  termios before{};  // the settings of a new terminal, as the job finds them
  pid_t leader = -1;
  pid_t job = -1;
  int report = -1;

  Session() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    if (slave >= 0) tcgetattr(slave, &before);
  }
  ~Session() {
    if (leader > 0) {
      kill(job, SIGKILL);
      kill(leader, SIGKILL);
      waitpid(leader, nullptr, 0);
    }
    for (int fd : {master, slave, report}) {
      if (fd >= 0) close(fd);
    }
  }
  bool start() {
    int fds[2];
    if (slave < 0 || pipe(fds) != 0) return false;
    leader = fork();
    if (leader == 0) {
      close(fds[0]);
      runLeader(master, slave, fds[1]);
    }
    close(fds[1]);
    report = fds[0];
    char ready = 0;
    return readWithin(report, &job, sizeof job, 5s) && readWithin(report, &ready, 1, 5s) &&
           ready == 'r';
  }
  void type(std::string_view bytes) const {
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // The job's status as the shell reports it, or -1 when it does not end in time.
  int status() {
    int status = 0;
    const bool ended = within(5s, [&] { return waitpid(leader, &status, WNOHANG) == leader; });
    if (!ended) return -1;
    leader = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  std::string shown() const {
    std::string out;
    char buffer[1024];
    pollfd pfd{master, POLLIN, 0};
    while (poll(&pfd, 1, 0) > 0 && (pfd.revents & POLLIN) != 0) {
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
  }
};

struct WayOut {
  const char* name;
  void (*act)(Session&);
  int status;
  bool endSignal;  // ended by a signal that ends the process (not a fault), the job reports 'e'
};

void PrintTo(const WayOut& w, std::ostream* os) {
  *os << w.name;
}

void ctrlZThenFgThenCtrlC(Session& s) {
  const termios raw = settingsOf(s.slave);
  s.type("\x1a");
  ASSERT_TRUE(within(5s, [&] { return isStopped(s.job); }));
  expectSame(s.before, settingsOf(s.slave));
  kill(s.job, SIGCONT);
  ASSERT_TRUE(within(5s, [&] { return isRaw(settingsOf(s.slave)); }));
  expectSame(raw, settingsOf(s.slave));
  s.type("\x03");
}

// clang-format off
const WayOut kWaysOut[] = {
    {"NormalEnd", [](Session& s) { s.type("\x1b[A"); }, 0, false},
    {"CtrlC", [](Session& s) { s.type("\x03"); }, 128 + SIGINT, true},
    {"Sigterm", [](Session& s) { kill(s.job, SIGTERM); }, 128 + SIGTERM, true},
    {"Sighup", [](Session& s) { kill(s.job, SIGHUP); }, 128 + SIGHUP, true},
    {"Abort", [](Session& s) { kill(s.job, SIGABRT); }, 128 + SIGABRT, false},
    {"CtrlZThenFg", ctrlZThenFgThenCtrlC, 128 + SIGINT, true},
};
// clang-format on

class PtyTest : public testing::TestWithParam<WayOut> {};

TEST_P(PtyTest, RawWhileRunningThenAsBefore) {
  Session s;
  ASSERT_GE(s.slave, 0) << "no pseudo-terminal: " << std::strerror(errno);
  ASSERT_TRUE(s.start());
  EXPECT_TRUE(isRaw(settingsOf(s.slave)));
  GetParam().act(s);
  EXPECT_EQ(s.status(), GetParam().status);
  expectSame(s.before, settingsOf(s.slave));
  char ended = 0;
  EXPECT_EQ(readWithin(s.report, &ended, 1, 100ms) && ended == 'e', GetParam().endSignal);
  const std::string shown = s.shown();
  EXPECT_NE(shown.find("Grüße\r\n\x1b[H\x1b[2J"), std::string::npos) << shown;
}

// The terminal's size as the kernel reports it to the job; the job gets a SIGWINCH.
void resize(const Session& s, unsigned short columns, unsigned short rows) {
  winsize size{};
  size.ws_col = columns;
  size.ws_row = rows;
  ASSERT_EQ(ioctl(s.master, TIOCSWINSZ, &size), 0);
}

// What the job shows from now on, until it shows `text` (false when it does not in time).
bool showsWithin(const Session& s, std::string_view text, std::string& shown) {
  return within(5s, [&] {
    shown += s.shown();
    return shown.find(text) != std::string::npos;
  });
}

// The page comes back after a resize and after Ctrl+Z / fg; in between, a terminal too small
// for it shows the notice instead.
TEST(PtyScreen, RepaintsThePageAndSaysWhenTheTerminalIsTooSmall) {
  Session s;
  ASSERT_GE(s.slave, 0) << "no pseudo-terminal: " << std::strerror(errno);
  resize(s, 100, 30);
  ASSERT_TRUE(s.start());
  std::string shown;
  ASSERT_TRUE(showsWithin(s, "Seite", shown)) << shown;
  constexpr std::string_view kPage = "\x1b[H\x1b[2J\x1b[1;1HSeite\x1b[1;6H";

  resize(s, 60, 20);
  shown.clear();
  EXPECT_TRUE(showsWithin(s, "mindestens 80 × 24 Zeichen vergrößern (jetzt 60 × 20)", shown))
      << shown;
  EXPECT_EQ(shown.find("Seite"), std::string::npos) << shown;

  resize(s, 90, 30);
  shown.clear();
  EXPECT_TRUE(showsWithin(s, kPage, shown)) << shown;

  s.type("\x1a");
  ASSERT_TRUE(within(5s, [&] { return isStopped(s.job); }));
  s.shown();
  kill(s.job, SIGCONT);
  shown.clear();
  EXPECT_TRUE(showsWithin(s, kPage, shown)) << shown;

  s.type("\x1b[A");
  EXPECT_EQ(s.status(), 0);
}

INSTANTIATE_TEST_SUITE_P(WaysOut, PtyTest, testing::ValuesIn(kWaysOut),
                         [](const testing::TestParamInfo<WayOut>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace platform
