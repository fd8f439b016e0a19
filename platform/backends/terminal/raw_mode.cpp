// raw_mode.cpp - termios settings and the signal handlers that put them back.
#include "platform/backends/terminal/raw_mode.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>

#include "platform/backends/terminal/screen_signals.h"
#include "platform/os/os.h"

namespace platform {
namespace {

constexpr std::array kFaultSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

// Set before the handlers are installed; read by them.
int g_fd = -1;
termios g_found{};
termios g_raw{};
volatile sig_atomic_t g_active = 0;
volatile sig_atomic_t g_midLine = 0;
volatile sig_atomic_t g_outputFd = -1;

std::array<struct sigaction, NSIG> g_previous{};
std::array<bool, NSIG> g_installed{};

alignas(16) char g_altStack[64 * 1024];
bool g_altStackOurs = false;

termios rawFrom(termios t) {
  t.c_iflag &= ~(ICRNL | INLCR | IGNCR | ISTRIP);  // CR and LF arrive as typed, UTF-8 whole
  t.c_lflag &= ~(ICANON | ECHO | ECHONL | IEXTEN);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

// False when the terminal is our controlling terminal and another process group has it
// (after Ctrl+Z and bg): its settings are then the shell's, not ours to change.
bool mayChangeTerminal() {
  const pid_t owner = tcgetpgrp(g_fd);
  return owner == -1 || owner == getpgrp();
}

void setTerminal(const termios& t) {
  if (!g_active || !mayChangeTerminal()) return;
  while (tcsetattr(g_fd, TCSANOW, &t) != 0 && errno == EINTR) {
  }
}

void setAction(int sig, void (*handler)(int)) {
  struct sigaction a {};
  a.sa_handler = handler;
  sigemptyset(&a.sa_mask);
  a.sa_flags = SA_RESTART;
  sigaction(sig, &a, nullptr);
}

// The signal is blocked while its handler runs: raised again with the default action, it ends
// the process as soon as the handler returns.
void endByDefault(int sig) {
  setAction(sig, SIG_DFL);
  raise(sig);
}

// A signal may have made the terminal drop output that was still on its way (Ctrl+C does), so
// the cursor may stand after text whatever was noted: a line is ended whenever there was output.
void endLineOnSignal() {
  g_midLine = g_outputFd >= 0 ? 1 : 0;
  endCursorLine();
}

// Called by the os layer's handler of the signals that end the process (os::atEndSignal): it
// has the one handler for them, which also puts the files being written in order.
void restoreOnEndSignal(int) {
  if (!g_active) return;
  setTerminal(g_found);
  endLineOnSignal();
}

void onFault(int sig, siginfo_t* info, void* context) {
  setTerminal(g_found);
  endLineOnSignal();
  const struct sigaction& before = g_previous[sig];
  if ((before.sa_flags & SA_SIGINFO) != 0) {
    if (before.sa_sigaction != nullptr) before.sa_sigaction(sig, info, context);
  } else if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
    before.sa_handler(sig);
  }
  endByDefault(sig);
}

// The shell has written on the screen meanwhile: the console repaints it.
void onContinue(int) {
  const int savedErrno = errno;
  setTerminal(g_raw);
  noteScreenChanged();
  errno = savedErrno;
}

void onSuspend(int sig) {
  const int savedErrno = errno;
  setTerminal(g_found);
  setAction(sig, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(sig);  // stops here until SIGCONT (unless the kernel discards it: orphaned group)
  setAction(sig, onSuspend);
  setTerminal(g_raw);
  errno = savedErrno;
}

bool isOurs(const struct sigaction& a) {
  if ((a.sa_flags & SA_SIGINFO) != 0) return a.sa_sigaction == onFault;
  return a.sa_handler == onSuspend || a.sa_handler == onContinue;
}

// Replaces the default disposition of `sig`, or (overHandler) any but "ignored".
void install(int sig, const struct sigaction& action, bool overHandler) {
  struct sigaction before {};
  if (sigaction(sig, nullptr, &before) != 0) return;
  const bool plain = (before.sa_flags & SA_SIGINFO) == 0;
  if (plain && before.sa_handler == SIG_IGN) return;
  if (!overHandler && !(plain && before.sa_handler == SIG_DFL)) return;
  g_previous[sig] = before;
  g_installed[sig] = sigaction(sig, &action, nullptr) == 0;
}

void installHandlers() {
  static const bool endSignalsTaken = (os::atEndSignal(restoreOnEndSignal), true);
  (void)endSignalsTaken;
  struct sigaction a {};
  sigemptyset(&a.sa_mask);
  a.sa_flags = SA_RESTART;
  a.sa_handler = onSuspend;
  install(SIGTSTP, a, false);
  a.sa_handler = onContinue;
  install(SIGCONT, a, false);
  struct sigaction fault {};
  sigemptyset(&fault.sa_mask);
  fault.sa_flags = SA_SIGINFO | SA_ONSTACK;
  fault.sa_sigaction = onFault;
  for (int sig : kFaultSignals) install(sig, fault, true);
}

// A handler someone installed after us stays.
void uninstallHandlers() {
  for (int sig = 1; sig < NSIG; ++sig) {
    if (!g_installed[sig]) continue;
    struct sigaction now {};
    if (sigaction(sig, nullptr, &now) == 0 && isOurs(now))
      sigaction(sig, &g_previous[sig], nullptr);
    g_installed[sig] = false;
  }
}

// A fault handler needs a stack of its own to run after a stack overflow.
void useAltStack() {
  stack_t current{};
  if (sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0) return;
  stack_t ours{};
  ours.ss_sp = g_altStack;
  ours.ss_size = sizeof g_altStack;
  g_altStackOurs = sigaltstack(&ours, nullptr) == 0;
}

void dropAltStack() {
  if (!g_altStackOurs) return;
  stack_t off{};
  off.ss_flags = SS_DISABLE;
  sigaltstack(&off, nullptr);
  g_altStackOurs = false;
}

}  // namespace

bool enterRawMode(int fd) {
  if (g_active) return true;
  termios found{};
  if (tcgetattr(fd, &found) != 0) return false;
  g_fd = fd;
  g_found = found;
  g_raw = rawFrom(found);
  static const bool leaveAtExit = std::atexit(leaveRawMode) == 0;
  (void)leaveAtExit;
  useAltStack();
  installHandlers();
  g_active = 1;
  // In a background job this stops the process (SIGTTOU) until fg, like any full-screen program.
  int result;
  while ((result = tcsetattr(fd, TCSANOW, &g_raw)) != 0 && errno == EINTR) {
  }
  if (result != 0) leaveRawMode();
  return result == 0;
}

void noteCursorMidLine(int fd, bool midLine) {
  g_outputFd = fd;
  g_midLine = midLine ? 1 : 0;
}

void endCursorLine() {
  if (!g_midLine) return;
  g_midLine = 0;
  const int savedErrno = errno;
  const ssize_t written = ::write(g_outputFd, "\r\n", 2);
  (void)written;  // on the way out: nothing left to tell
  errno = savedErrno;
}

void leaveRawMode() {
  if (!g_active) return;
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  setTerminal(g_found);
  g_active = 0;
  uninstallHandlers();
  dropAltStack();
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace platform
