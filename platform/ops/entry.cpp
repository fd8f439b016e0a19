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
  std::printf("Aufruf: %s [OPTIONEN]\n\n", name.c_str());
  if (g_help.keys[0] != '\0') std::printf("Tasten:\n%s\n", g_help.keys);
  std::printf("Optionen:\n");
  for (const std::string_view option : backendSwitches()) {
    for (const BackendEntry& backend : backendTable()) {
      if (backend.pickedBy != option) continue;
      std::printf("  %-22.*s %.*s\n", static_cast<int>(option.size()), option.data(),
                  static_cast<int>(backend.help.size()), backend.help.data());
      break;
    }
  }
  std::printf(
      "  --keys SKRIPT          Tastenskript, z. B. \"f1 3 enter up wait:100 esc\"\n"
      "  --keys-file DATEI      Tastenskript aus einer Datei\n"
      "  --screenshot DATEI.png Bild des Grafikfensters am Programmende speichern\n"
      "  --text-log DATEI       Texte und Ereignisse des Fensters mitschreiben\n"
      "  --clock HH:MM:SS       Uhrzeit beim Start\n"
      "  --realtime             auch mit --headless im echten Zeitma\u00DF laufen\n"
      "  --speed F              F-mal schneller laufen (F von 0,001 bis 1000000)\n"
      "  --mute                 ohne Ton\n"
      "  --help                 diese Hilfe zeigen\n"
      "  --version              die Version zeigen\n"
      "\n"
      "Tastenskript: enter esc bs tab space pgup pgdn end home left up right down f1\n"
      "f2, ein einzelnes Zeichen (5 + - a), text:ZEICHEN, code:N, wait:N (die n\u00E4chsten\n"
      "N Tastenabfragen melden keine Taste), shot:DATEI.png (Bildschirmfoto bei der\n"
      "n\u00E4chsten Tastenabfrage), close (das Grafikfenster wird geschlossen). Der Lauf\n"
      "endet, wenn das Skript aufgebraucht ist und das Programm auf eine Taste wartet.\n"
      "\n");
#ifdef _WIN32
  // Windows ends a program on Ctrl+C and on the console's close button with a status of its
  // own (STATUS_CONTROL_C_EXIT); there are no signals from outside.
  std::printf(
      "Exit-Status: 0 normales Ende; 1 kein Grafikbildschirm oder eine Ausgabe lie\u00DF\n"
      "sich nicht schreiben; 2 falsche Befehlszeile; 0xC000013A beendet durch Strg+C\n"
      "oder das Schlie\u00DFen des Konsolenfensters.\n");
#else
  std::printf(
      "Exit-Status: 0 normales Ende; 1 kein Grafikbildschirm (auch: die Verbindung ging\n"
      "verloren) oder eine Ausgabe lie\u00DF sich nicht schreiben; 2 falsche Befehlszeile;\n"
      "128 + N beendet durch das Signal N (130 Strg+C, 129 Terminal geschlossen,\n"
      "143 SIGTERM).\n");
#endif
}

// The window and the console from the first backends in the table that offer them for this
// run: those picked by --headless, or else the default ones.
void makeBackends(Runtime& rt) {
  const std::string_view choice =
      rt.options.backends.empty() ? std::string_view("default") : rt.options.backends;
  for (const BackendEntry& backend : backendTable()) {
    if (backend.pickedBy != choice) continue;
    if (!rt.window && backend.makeWindow) rt.window = backend.makeWindow(rt.options);
    if (!rt.console && backend.makeConsole) rt.console = backend.makeConsole(rt.options);
  }
  assert(rt.window && rt.console && "backends.txt offers both for every run");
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
  if (runtime().window) runtime().window->programEnded(status);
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
    rt.textLog = platform::os::beginWrite(o.textLog, platform::os::OnSignal::kKeep);
    if (!rt.textLog) {
      std::fprintf(stderr, "%s: --text-log: In %s kann nicht geschrieben werden (%s).\n",
                   rt.programName.c_str(), platform::shown(o.textLog).c_str(),
                   platform::reasonText(errno).c_str());
      rt.exitStatus = platform::kExitUsage;
      return 0;
    }
    // Line by line: a run ended by a signal puts the log in place with every event up to then.
    // Windows' C library has no line buffering (it buffers _IOLBF fully, and refuses a size
    // of 0), so there each event goes out as it is written.
    // A log that shares standard output or error keeps the stream's buffering.
    if (rt.textLog != stdout && rt.textLog != stderr) {
#ifdef _WIN32
      std::setvbuf(rt.textLog, nullptr, _IONBF, 0);
#else
      std::setvbuf(rt.textLog, nullptr, _IOLBF, 0);
#endif
    }
  }
  if (o.headless()) rt.script.emplace(std::move(rt.options.script));
  rt.clockBaseSeconds = o.clockSeconds ? *o.clockSeconds : platform::os::secondsSinceMidnight();
  platform::startClock(!o.headless() || o.realtime, o.speed);
  rt.running = true;
  return 1;
}

int IOManage_EndApp() {
  platform::Runtime& rt = runtime();
  if (rt.running) {
    rt.running = false;
    if (rt.consoleStarted) {
      platform::console().stop();
      platform::checkConsoleOutput(false);
    }
    if (rt.windowOpen) {
      rt.window->close();
      rt.windowOpen = false;
    }
    if (!rt.options.screenshot.empty()) platform::writeScreenshot(rt.options.screenshot);
    platform::closeTextLog();
  }
  // What was printed outside the console (--help, --version); a closed pipe stays quiet.
  const int stdoutError = std::fflush(stdout) != 0 ? errno : std::ferror(stdout) ? EIO : 0;
  if (stdoutError != 0 && stdoutError != EPIPE && !rt.consoleFailureReported) {
    rt.outputFailed = true;
    std::fprintf(stderr, "%s: Die Standardausgabe lie\u00DF sich nicht schreiben: %s.\n",
                 rt.programName.c_str(), platform::reasonText(stdoutError).c_str());
  }
  if (rt.exitStatus == platform::kExitOk && rt.outputFailed) rt.exitStatus = platform::kExitFailed;
  return rt.exitStatus;
}
