// entry.h - the process entry of a program and the one way out of it.
#pragma once

namespace platform {

// Thrown by the platform to leave the program at once (close button, end of a key script,
// end of input); caught by runProgram, never by the programs.
struct ProgramExit {
  int status;
};

[[noreturn]] void endProgram(int status);

// The start-up sequence: IOManage_CreateApp, Param_Parse, IOManage_RunApp and, only when that
// reports 1, progMain; then IOManage_EndApp. Returns the process exit status.
int runProgram(const char* name, int argc, char** argv, void (*progMain)());

}  // namespace platform
