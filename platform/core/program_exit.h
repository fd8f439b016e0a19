// program_exit.h - the one way the platform leaves a running program.
#pragma once

namespace platform {

// Thrown by the platform to leave the program at once (close button, end of a key script,
// end of input); caught by the process entry, never by the programs.
struct ProgramExit {
  int status;
};

[[noreturn]] inline void endProgram(int status) {
  throw ProgramExit{status};
}

}  // namespace platform
