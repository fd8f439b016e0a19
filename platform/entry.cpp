// entry.cpp - start-up, the command line and the way out.
#include "platform/entry.h"

#include <ctime>

#include "platform/core/runtime.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/sdl2/sdl_window.h"
#include "platform/terminal/terminal_console.h"

namespace platform {
namespace {

// Writes the usage text to stdout, with the program's name in its first line.
void printHelp(const std::string& name) {
  std::printf(
      "Aufruf: %s [OPTIONEN]\n"
      "\n"
      "  --headless             ohne Fenster und ohne Terminal laufen; Tasten aus --keys\n"
      "  --keys SKRIPT          Tastenskript, z. B. \"f1 3 enter up wait:100 esc\"\n"
      "  --keys-file DATEI      Tastenskript aus einer Datei\n"
      "  --screenshot DATEI.png Bild des Grafikfensters am Programmende speichern\n"
      "  --text-log DATEI       Texte und Ereignisse des Fensters mitschreiben\n"
      "  --clock HH:MM:SS       Uhrzeit beim Start\n"
      "  --realtime             auch mit --headless im echten Zeitma\u00DF laufen\n"
      "  --speed F              F-mal schneller laufen (F > 0)\n"
      "  --mute                 ohne Ton\n"
      "  --help                 diese Hilfe zeigen\n"
      "  --version              die Version zeigen\n"
      "\n"
      "Tastenskript: enter esc bs tab space pgup pgdn end home left up right down f1 f2,\n"
      "ein einzelnes Zeichen (5 + - a), text:ZEICHEN, code:N, wait:N (die n\u00E4chsten N\n"
      "Tastenabfragen melden keine Taste), shot:DATEI.png (Bildschirmfoto bei der n\u00E4chsten\n"
      "Tastenabfrage). Der Lauf endet, wenn das Skript aufgebraucht ist und das Programm auf\n"
      "eine Taste wartet.\n",
      name.c_str());
}

// Seconds since local midnight, the same unit as the clock options: 13:05:09 gives 13*3600 + 5*60
// + 9 = 47109.
int timeOfDayNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

}  // namespace

// The stages share state only through runtime(). A ProgramExit thrown from any of them, progMain
// included, sets the status. IOManage_EndApp still runs afterwards to tear down and return that
// status. IOManage_RunApp does not use the instance or the show mode.
int runProgram(const char* name, int argc, char** argv, void (*progMain)()) {
  runtime().programName = name;
  HINSTANCE instance = nullptr;
  CommandLine commandLine{argc, argv};
  int showMode = 1;
  try {
    IOManage_CreateApp();
    Param_Parse(commandLine);
    if (IOManage_RunApp(instance, commandLine, showMode) == 1) progMain();
  } catch (const ProgramExit& exit) {
    runtime().exitStatus = exit.status;
  }
  return IOManage_EndApp();
}

}  // namespace platform

using platform::runtime;

void IOManage_CreateApp() {
  platform::resetRuntime();
}

// A refused command line is only recorded here. IOManage_RunApp reports it and ends with status 2
// before it looks at help or version.
void Param_Parse(const CommandLine& commandLine) {
  platform::Runtime& rt = runtime();
  if (auto error = platform::parseOptions(commandLine.argc, commandLine.argv, rt.options))
    rt.optionError = *error;
}

// Returns 1 only when progMain should run. Every path that returns 0 leaves running false, so
// IOManage_EndApp then only flushes and returns the status.
int IOManage_RunApp(HINSTANCE, const CommandLine&, int) {
  platform::Runtime& rt = runtime();
  const platform::Options& o = rt.options;
  if (!rt.optionError.empty()) {
    std::fprintf(stderr, "%s: %s\n", rt.programName.c_str(), rt.optionError.c_str());
    rt.exitStatus = 2;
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
  // The log is opened before any window or terminal is made. A path that cannot be written
  // therefore ends the run with status 2 and leaves no backend to tear down.
  if (!o.textLog.empty()) {
    rt.textLog = std::fopen(o.textLog.c_str(), "w");
    if (!rt.textLog) {
      std::fprintf(stderr, "%s: --text-log: In \u201E%s\u201C kann nicht geschrieben werden.\n",
                   rt.programName.c_str(), o.textLog.c_str());
      rt.exitStatus = 2;
      return 0;
    }
  }
  if (o.headless) {
    // Only a headless run plays back the key script, and the options keep a moved-from script.
    rt.script.emplace(std::move(rt.options.script));
    rt.window = platform::makeHeadlessWindow();
    rt.console = platform::makeHeadlessConsole(stdout);
  } else {
    rt.window = platform::makeSdlWindow(o.mute);
    rt.console = platform::makeTerminalConsole();
  }
  // The clock starts at --clock or at the local time of day. It runs in real time when there is a
  // window or --realtime is given, and is scaled by --speed.
  rt.clockBaseSeconds = o.clockSeconds ? *o.clockSeconds : platform::timeOfDayNow();
  platform::startClock(!o.headless || o.realtime, o.speed);
  // Set last, so IOManage_EndApp tears down only a run that got this far.
  rt.running = true;
  return 1;
}

int IOManage_EndApp() {
  platform::Runtime& rt = runtime();
  if (rt.running) {
    rt.running = false;
    if (rt.consoleStarted) rt.console->stop();
    if (rt.windowOpen) {
      rt.window->close();
      rt.windowOpen = false;
    }
    // A screenshot that cannot be written makes the status 1 only when it was 0, so a nonzero
    // status set earlier is kept.
    if (!rt.options.screenshot.empty() && !platform::writeScreenshot(rt.options.screenshot) &&
        rt.exitStatus == 0)
      rt.exitStatus = 1;
    if (rt.textLog) std::fclose(rt.textLog);
    rt.textLog = nullptr;
  }
  // Flushed on every path, including help, version and refused options.
  std::fflush(stdout);
  return rt.exitStatus;
}
