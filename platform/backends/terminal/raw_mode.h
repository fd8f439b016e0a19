// raw_mode.h - the terminal's raw input mode, and its restoration on every way out.
//
// Raw here means: keys arrive one at a time (no line buffering) and are not echoed. Ctrl+C,
// Ctrl+Z and Ctrl+\ stay signals, Ctrl+S / Ctrl+Q keep pausing output, and output processing
// stays on ("\n" still starts a new line); nothing else of the terminal's state is touched.
//
// The settings found are restored by leaveRawMode(), at exit(), and from signal handlers:
// - SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGALRM, SIGUSR1/2, SIGXCPU, SIGXFSZ: restore,
//   then the signal again with its default action, so the process ends as killed by it
//   (status 128 + signal). Only where the disposition was the default: an ignored signal stays
//   ignored, and one that has a handler belongs to its owner. The os layer's one handler for
//   these (os::atEndSignal) calls the restore; it stays after leaveRawMode(), which makes the
//   restore do nothing.
// - SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS: restore, then the handler that
//   was there before (a sanitizer's), then the default action. On an alternate stack, so that
//   a stack overflow is caught too.
// - SIGTSTP (Ctrl+Z): restore, stop. SIGCONT (fg): raw again, if the process is then in the
//   foreground (after bg it is not; the terminal is the shell's until fg), and the screen is
//   noted for a repaint (screen_signals.h).
// Each way out first ends the line the cursor stands on, if it stands after text
// (noteCursorMidLine; after a signal, whenever there was output), so that the shell's prompt
// starts on a line of its own.
// All handlers are async-signal-safe: tcsetattr, tcgetpgrp, sigaction, raise, write.
//
// One terminal per process: the state is global, as signal handlers need it.
#pragma once

namespace platform {

// Puts the terminal on `fd` in raw input mode and installs the handlers above. False, with
// nothing changed, when `fd` is not a terminal. A second call before leaveRawMode() is a no-op.
bool enterRawMode(int fd);

// Restores the settings enterRawMode() found and the signal dispositions it replaced (those of
// the signals that end the process stay the os layer's, see above); safe to call more than
// once, and without enterRawMode().
void leaveRawMode();

// Whether the cursor of the terminal written through `fd` now stands after text on its line.
void noteCursorMidLine(int fd, bool midLine);
// Ends the cursor's line if it stands after text; called on the way out.
void endCursorLine();

}  // namespace platform
