// entry.h - the process entry of a program.
#pragma once

#include "platform/core/program_exit.h"

namespace platform {

// The start-up sequence: IOManage_CreateApp, Param_Parse, IOManage_RunApp and, only when that
// reports 1, progMain; then IOManage_EndApp. Returns the process exit status.
int runProgram(const char* name, int argc, char** argv, void (*progMain)());

}  // namespace platform
