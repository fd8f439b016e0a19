// entry.h - the process entry of a program.
#pragma once

#include "platform/core/program_exit.h"

namespace platform {

// What --help tells about a program, in German and UTF-8: one line saying what it does, and its
// keys, one a line ("  Enter   what it does").
struct ProgramHelp {
  const char* summary = "";
  const char* keys = "";
};

// The start-up sequence: IOManage_CreateApp, Param_Parse, IOManage_RunApp and, only when that
// reports 1, progMain; then IOManage_EndApp. Returns the process exit status.
int runProgram(const char* name, int argc, char** argv, void (*progMain)(),
               const ProgramHelp& help = {});

}  // namespace platform
