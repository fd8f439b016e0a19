// screen_signals.h - notes when the terminal's screen must be drawn again: after a resize
// (SIGWINCH) and after Ctrl+Z / fg (SIGCONT), when the shell has written over it.
//
// The handlers only set a flag; the console looks at it whenever it flushes or polls for keys
// and repaints its page then. SIGCONT belongs to raw mode when raw mode is on (raw_mode.h); its
// handler calls noteScreenChanged(). Otherwise (input from a pipe, output to the terminal) the
// handler here takes SIGCONT. Like raw mode, only where the disposition was the default.
#pragma once

namespace platform {

// Installs the handlers; a second call before unwatchScreen() is a no-op.
void watchScreen();
// Puts back the dispositions watchScreen() replaced, unless someone else has changed them since.
void unwatchScreen();

// True once after each resize or continue since the last call.
bool takeScreenChanged();

// Async-signal-safe: the screen must be drawn again.
void noteScreenChanged();

}  // namespace platform
