// testing.cpp - in-process headless runs for the programs' tests.
#include "platform/testing/testing.h"

#include <cstdio>
#include <vector>

#include "platform/backends/headless/headless.h"
#include "platform/core/runtime.h"
#include "platform/platform.h"

namespace platform::testing {
namespace {

// Temporary file behind the headless console. It is replaced by each startHeadless.
std::FILE* gConsole = nullptr;
// Temporary text log, made only when the options named none; left null otherwise.
std::FILE* gLog = nullptr;

// Reads a whole stream from its start, sized by ftell, so the position must be at the end. It
// seeks back to the end so later writes append. A null stream gives "".
std::string readAll(std::FILE* file) {
  if (!file) return {};
  std::fflush(file);
  long end = std::ftell(file);
  std::string text(static_cast<std::size_t>(end < 0 ? 0 : end), '\0');
  std::rewind(file);
  std::size_t n = std::fread(text.data(), 1, text.size(), file);
  text.resize(n);
  std::fseek(file, 0, SEEK_END);
  return text;
}

}  // namespace

bool startHeadless(std::initializer_list<const char*> options) {
  std::vector<const char*> argv{"test", "--headless"};
  argv.insert(argv.end(), options.begin(), options.end());
  argv.push_back(nullptr);
  // gLog is set to null because ending the previous run closed its log.
  if (runtime().running) IOManage_EndApp();  // also closes the previous run's log
  gLog = nullptr;
  IOManage_CreateApp();  // a new state: no reference to the old one may be kept
  Runtime& rt = runtime();
  // argc leaves out the terminating null pointer that argv carries.
  CommandLine commandLine{static_cast<int>(argv.size() - 1), const_cast<char**>(argv.data())};
  Param_Parse(commandLine);
  if (IOManage_RunApp(nullptr, commandLine, 1) != 1) return false;
  // The previous console file is closed only once the new options are accepted.
  if (gConsole) std::fclose(gConsole);
  gConsole = std::tmpfile();
  rt.output.console = makeHeadlessConsole(gConsole);
  // A log given by --text-log is kept, and gLog stays null.
  if (!rt.output.textLog) {
    gLog = std::tmpfile();
    rt.output.textLog = gLog;
  }
  return true;
}

void withoutDisplay() {
  runtime().output.window = makeWindowWithoutDisplay();
}

// A ProgramExit's status is returned, and a plain return gives 0. Both streams are flushed so
// consoleText and textLog see everything written.
int runMain(void (*main)()) {
  Runtime& rt = runtime();
  int status = 0;
  try {
    main();
  } catch (const ProgramExit& exit) {
    status = exit.status;
  }
  if (rt.output.consoleStarted) platform::console().flush();
  if (rt.output.textLog) std::fflush(rt.output.textLog);
  return status;
}

std::string consoleText() {
  Runtime& rt = runtime();
  if (rt.output.consoleStarted)
    platform::console().flush();  // the console gathers text before its stream
  return readAll(gConsole);
}
std::string textLog() {
  return readAll(runtime().output.textLog);
}
long long virtualMicros() {
  // Integer division truncates: 1999 ns gives 1.
  return runtime().clock.virtualNs() / 1000;
}

}  // namespace platform::testing
