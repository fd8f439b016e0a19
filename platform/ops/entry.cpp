// entry.cpp - start-up, the command line and the way out.

#include <cassert>
#include <cerrno>

#include "platform/backends/backend_table.h"
#include "platform/core/messages.h"
#include "platform/core/runtime.h"
#include "platform/os/os.h"
#include "platform/platform.h"

namespace platform {
namespace {

ProgramHelp g_help;

// The program's line and keys first, then the options the platform gives every program.
void printHelp(const std::string& name) {
  if (g_help.summary[0] != '\0') std::printf("%s\n\n", g_help.summary);
  std::printf(kHelpUsage, name.c_str());
  if (g_help.keys[0] != '\0') std::printf(kHelpKeys, g_help.keys);
  std::printf("%s", kHelpOptions);
  for (const std::string_view option : backendSwitches()) {
    for (const BackendEntry& backend : backendTable()) {
      if (backend.pickedBy != option) continue;
      std::printf("  %-22.*s %.*s\n", static_cast<int>(option.size()), option.data(),
                  static_cast<int>(backend.help.size()), backend.help.data());
      break;
    }
  }
  std::printf("%s%s", kHelpCommonOptions, kHelpExitStatus);
}

// The window and the console from the first backends in the table that offer them for this
// run: those picked by --headless, or else the default ones.
void makeBackends(Runtime& rt) {
  const std::string_view choice =
      rt.options.backends.empty() ? std::string_view("default") : rt.options.backends;
  for (const BackendEntry& backend : backendTable()) {
    if (backend.pickedBy != choice) continue;
    if (!rt.output.window && backend.makeWindow) rt.output.window = backend.makeWindow(rt.options);
    if (!rt.output.console && backend.makeConsole)
      rt.output.console = backend.makeConsole(rt.options);
  }
  assert(rt.output.window && rt.output.console && "backends.txt offers both for every run");
}

}  // namespace

int runProgram(const char* name, int argc, char** argv, void (*progMain)(),
               const ProgramHelp& help) {
  g_help = help;
  HINSTANCE instance = nullptr;
  CommandLine commandLine{argc, argv};
  int showMode = 1;
  try {
    IOManage_CreateApp();
    runtime().programName = name;
    Param_Parse(commandLine);
    if (IOManage_RunApp(instance, commandLine, showMode) == 1) progMain();
  } catch (const ProgramExit& exit) {
    runtime().exitStatus = exit.status;
  }
  const int status = IOManage_EndApp();
  if (runtime().output.window) runtime().output.window->programEnded(status);
  return status;
}

}  // namespace platform

using platform::runtime;

void IOManage_CreateApp() {
  platform::os::holdStandardStreams();
  platform::resetRuntime();
}

void Param_Parse(const CommandLine& commandLine) {
  platform::Runtime& rt = runtime();
  if (auto error = platform::parseOptions(commandLine.argc, commandLine.argv,
                                          platform::backendSwitches(), rt.options))
    rt.optionError = *error;
}

int IOManage_RunApp(HINSTANCE, const CommandLine&, int) {
  platform::Runtime& rt = runtime();
  const platform::Options& o = rt.options;
  // The backends first: a run that ends here (help, a bad command line) tells its window of the
  // end too (a page in the browser then offers a restart). Making them costs next to nothing;
  // what they do with the system waits until they are used.
  platform::makeBackends(rt);
  if (!rt.optionError.empty()) {
    std::fprintf(stderr, "%s: %s\n", rt.programName.c_str(), rt.optionError.c_str());
    rt.exitStatus = platform::kExitUsage;
    return 0;
  }
  if (o.help) {
    platform::printHelp(rt.programName);
    return 0;
  }
  if (o.version) {
    std::printf("%s 1.0.0\n", rt.programName.c_str());
    return 0;
  }
  if (!o.textLog.empty()) {
    rt.output.textLog = platform::os::beginWrite(o.textLog, platform::os::OnSignal::kKeep);
    if (!rt.output.textLog) {
      std::fprintf(stderr, "%s: --text-log: %s\n", rt.programName.c_str(),
                   platform::cannotWriteIn(o.textLog, errno).c_str());
      rt.exitStatus = platform::kExitUsage;
      return 0;
    }
    // Line by line: a run ended by a signal puts the log in place with every event up to then.
    // Windows' C library has no line buffering (it buffers _IOLBF fully, and refuses a size
    // of 0), so there each event goes out as it is written.
    // A log that shares standard output or error keeps the stream's buffering.
    if (rt.output.textLog != stdout && rt.output.textLog != stderr) {
#ifdef _WIN32
      std::setvbuf(rt.output.textLog, nullptr, _IONBF, 0);
#else
      std::setvbuf(rt.output.textLog, nullptr, _IOLBF, 0);
#endif
    }
  }
  if (o.headless()) rt.input.source = scriptInput(std::move(rt.options.script));
  rt.clockBaseSeconds = o.clockSeconds ? *o.clockSeconds : platform::os::secondsSinceMidnight();
  platform::startClock(!o.headless() || o.realtime, o.speed);
  rt.running = true;
  return 1;
}

int IOManage_EndApp() {
  platform::Runtime& rt = runtime();
  if (rt.running) {
    rt.running = false;
    if (rt.output.consoleStarted) {
      platform::console().stop();
      platform::checkConsoleOutput(false);
    }
    if (rt.output.windowOpen) {
      rt.output.window->close();
      rt.output.windowOpen = false;
    }
    if (!rt.options.screenshot.empty()) platform::writeScreenshot(rt.options.screenshot);
    platform::closeTextLog();
  }
  // What was printed outside the console (--help, --version); a closed pipe stays quiet.
  const int stdoutError = std::fflush(stdout) != 0 ? errno : std::ferror(stdout) ? EIO : 0;
  if (stdoutError != 0 && stdoutError != EPIPE && !rt.output.consoleFailureReported) {
    rt.output.outputFailed = true;
    std::fprintf(stderr, platform::kOutputFailed, rt.programName.c_str(), "",
                 platform::reasonText(stdoutError).c_str());
  }
  if (rt.exitStatus == platform::kExitOk && rt.output.outputFailed)
    rt.exitStatus = platform::kExitFailed;
  return rt.exitStatus;
}
