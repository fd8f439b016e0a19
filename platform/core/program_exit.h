// program_exit.h - the one way the platform leaves a running program.
#pragma once

namespace platform {

// The exit statuses of a program (also listed by --help and in the README):
inline constexpr int kExitOk = 0;      // normal end; also when the reader of a pipe has gone
inline constexpr int kExitFailed = 1;  // no display for the window, or an output the user asked
                                       // for (screenshot, text log, console) was not written
inline constexpr int kExitUsage = 2;   // a bad command line: option, value, key file or script
// A run ended by a signal ends as killed by it: the shell shows 128 + its number.

// Thrown by the platform to leave the program at once (close button, end of a key script,
// end of input); caught by the process entry, never by the programs.
struct ProgramExit {
  int status;
};

[[noreturn]] inline void endProgram(int status) {
  throw ProgramExit{status};
}

}  // namespace platform
