// screen_signals.cpp - see screen_signals.h.
#include "platform/backends/terminal/screen_signals.h"

#include <signal.h>

namespace platform {
namespace {

// Set from signal handlers and by noteScreenChanged(), cleared only by takeScreenChanged(); hence
// volatile sig_atomic_t.
volatile sig_atomic_t g_changed = 0;
bool g_watching = false;
// Whether take() succeeded for each signal, so that unwatchScreen() gives back only what was
// replaced.
bool g_ownResize = false;
bool g_ownContinue = false;
struct sigaction g_resizeBefore {};
struct sigaction g_continueBefore {};

void onScreenSignal(int) {
  g_changed = 1;
}

// Takes `sig` when nobody else handles it; true when it did.
bool take(int sig, struct sigaction& before) {
  if (sigaction(sig, nullptr, &before) != 0) return false;
  // A siginfo handler, an ignored signal or any plain handler keeps its disposition; only SIG_DFL
  // is replaced.
  if ((before.sa_flags & SA_SIGINFO) != 0 || before.sa_handler != SIG_DFL) return false;
  struct sigaction a {};
  a.sa_handler = onScreenSignal;
  sigemptyset(&a.sa_mask);
  a.sa_flags = SA_RESTART;
  return sigaction(sig, &a, nullptr) == 0;
}

void giveBack(int sig, const struct sigaction& before) {
  struct sigaction now {};
  if (sigaction(sig, nullptr, &now) != 0) return;
  // Only while our handler is still installed: one put there later stays, and `before` is not
  // restored over it.
  if ((now.sa_flags & SA_SIGINFO) == 0 && now.sa_handler == onScreenSignal)
    sigaction(sig, &before, nullptr);
}

}  // namespace

void watchScreen() {
  if (g_watching) return;
  g_watching = true;
  g_ownResize = take(SIGWINCH, g_resizeBefore);
  g_ownContinue = take(SIGCONT, g_continueBefore);
}

void unwatchScreen() {
  if (!g_watching) return;
  if (g_ownResize) giveBack(SIGWINCH, g_resizeBefore);
  if (g_ownContinue) giveBack(SIGCONT, g_continueBefore);
  // Reset so that a later watchScreen() takes the signals afresh.
  g_ownResize = g_ownContinue = false;
  g_watching = false;
}

bool takeScreenChanged() {
  if (g_changed == 0) return false;
  g_changed = 0;
  return true;
}

void noteScreenChanged() {
  g_changed = 1;
}

}  // namespace platform
