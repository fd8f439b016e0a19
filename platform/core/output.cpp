// output.cpp - where the program's output goes besides the picture: the console, started on
// first use with the text gathered before, and the text log; and the reports when either fails.
#include <cerrno>
#include <cstring>

#include "platform/core/cp1252.h"
#include "platform/core/messages.h"
#include "platform/core/runtime.h"
#include "platform/os/os.h"

namespace platform {
namespace {

// After each log line. On the first failure the log is given up at once, so that a signal that
// ends the run later does not put the cut log in place of the old file; the end reports it.
void noteLogError(Runtime& rt) {
  if (!std::ferror(rt.output.textLog)) return;
  rt.output.textLogError = errno != 0 ? errno : EIO;
  os::abandonWrite(rt.output.textLog);
  rt.output.textLog = nullptr;
}

// A log written to standard output follows the console's text so far, in the order of events.
void beforeLogLine(Runtime& rt) {
  if (rt.output.textLog == stdout && rt.output.consoleStarted) console().flush();
}

}  // namespace

void logEvent(const char* event) {
  Runtime& rt = runtime();
  if (!rt.output.textLog) return;
  beforeLogLine(rt);
  std::fprintf(rt.output.textLog, "%s\n", event);
  noteLogError(rt);
}

void logText(int x, int y, const char* text, std::size_t n) {
  Runtime& rt = runtime();
  if (!rt.output.textLog) return;
  beforeLogLine(rt);
  std::fprintf(rt.output.textLog, "text\t%d\t%d\t", x, y);
  Utf8Writer<256> utf8;
  auto toLog = [&rt](const char* bytes, std::size_t length) {
    std::fwrite(bytes, 1, length, rt.output.textLog);
  };
  utf8.write(text, n, toLog);
  utf8.drain(toLog);
  std::fputc('\n', rt.output.textLog);
  noteLogError(rt);
}

void checkConsoleOutput(bool mayEnd) {
  Runtime& rt = runtime();
  if (!rt.output.consoleStarted || rt.output.consoleFailureReported) return;
  const int error = console().writeError();
  if (error == 0) return;
  rt.output.consoleFailureReported = true;
  // A closed pipe (the reader, say `head`, has all it wants) is a quiet end.
  if (error != EPIPE) {
    rt.output.outputFailed = true;
    std::string name = error == EBADF ? std::string() : os::standardOutputName();
    if (!name.empty()) name = shown(name).insert(0, 1, ' ');
    std::fprintf(stderr, kOutputFailed, rt.programName.c_str(), name.c_str(),
                 reasonText(error).c_str());
  }
  if (mayEnd) endProgram(error == EPIPE ? kExitOk : kExitFailed);
}

void closeTextLog() {
  Runtime& rt = runtime();
  if (rt.output.textLog) {
    rt.output.textLogError = os::commitWrite(rt.output.textLog);
    rt.output.textLog = nullptr;
  }
  if (rt.output.textLogError) {
    rt.output.outputFailed = true;
    std::fprintf(stderr, kTextLogFailed, rt.programName.c_str(), shown(rt.options.textLog).c_str(),
                 reasonText(rt.output.textLogError).c_str());
  }
}

void handOverConsoleText() {
  Runtime& rt = runtime();
  char* begin = rt.output.consoleText.data();
  const auto n = static_cast<std::size_t>(consoleGather.at - begin);
  consoleGather.at = begin;
  ++rt.input.activity;
  rt.output.console->write(begin, n);
}

void startConsole() {
  Runtime& rt = runtime();
  if (rt.output.consoleStarted) return;
  rt.output.consoleStarted = true;
  rt.output.console->start();
  consoleGather = {rt.output.consoleText.data(),
                   rt.output.consoleText.data() + rt.output.consoleText.size()};
}

void writeConsoleTextSlow(const char* s, std::size_t n) {
  ++runtime().input.activity;
  ConsoleBackend& backend = console();  // started, and its room empty
  if (n > consoleGather.room()) {
    backend.write(s, n);
  } else if (n > 0) {
    std::memcpy(consoleGather.at, s, n);
    consoleGather.at += n;
  }
}

}  // namespace platform
