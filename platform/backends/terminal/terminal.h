// terminal.h - the console on the user's terminal, or plain streams when standard
// input or output is not a terminal.
//
// Input and output are judged apart:
// - Keys from a terminal: raw input mode from start() to stop() (raw_mode.h), keys decoded
//   as they are typed. Keys from a pipe or file: read as they come, decoded the same way;
//   pollKeys reports false once the input has ended and every key is delivered.
// - Output to a terminal: an 80-column console page (console_page.h). Text wraps at column 80
//   whatever the terminal's width; Display_ClrScr clears the screen and homes the cursor
//   (ESC [ H ESC [ 2 J). The last 80 x 25 page is drawn anew after a resize and after Ctrl+Z /
//   fg; a terminal smaller than 80 x 25 shows one German notice with the size needed instead,
//   until it is large enough.
// - Output to a pipe or file: the text as it comes, a form feed "\f" for each clear, as in
//   headless mode, so that no escape sequences end up in files.
// So `hanoi > listing.txt` still takes single keys from the terminal, and
// `printf '\r\033' | hanoi` shows its pages on the terminal. Text is Windows-1252, written as
// UTF-8 through a fixed buffer that goes out on flush(), on stop() and when full.
#pragma once

#include <memory>

#include "platform/core/backend.h"
#include "platform/core/options.h"

namespace platform {

// The console on standard input and output.
std::unique_ptr<ConsoleBackend> makeTerminalConsole(const Options& options);

// The same on other descriptors (tests: pipes, a pty). Neither is closed by the console.
std::unique_ptr<ConsoleBackend> makeTerminalConsole(int inputFd, int outputFd);

}  // namespace platform
