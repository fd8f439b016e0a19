// testing.h - runs a program's main procedure in-process, headless, for tests.
//
//   platform::testing::startHeadless({"--keys", "f1 3 enter", "--clock", "10:07:00"});
//   int status = platform::testing::runMain(Snake::ProgMain);
//   ColorPlane_GetDot(...)  // the picture as the run left it
//   platform::testing::consoleText()  // what the console showed (UTF-8, \f per ClrScr)
//   platform::testing::textLog()      // the window text log, one event a line
#pragma once

#include <initializer_list>
#include <string>

namespace platform::testing {

// A fresh headless run (picture white, colours and cursor reset, queue empty, clocks at zero)
// with these options, as if given on the command line after the program name. --headless is
// implied. Returns false (and says why on stderr) when an option is bad.
bool startHeadless(std::initializer_list<const char*> options);

// Runs main until it returns or the run ends (key script used up, ...); the exit status.
int runMain(void (*main)());

// Console output of the run so far, UTF-8.
std::string consoleText();
// The text log of the run so far (the lines --text-log writes).
std::string textLog();

// Microseconds of pacing time since startHeadless.
long long virtualMicros();

}  // namespace platform::testing
