// os.h - what the portable layers (core, headless backend, operations) need from the operating
// system, and nothing more: time and sleeping, the standard streams, files.
//
// One implementation per system, in a folder of its own beside this header: posix/ (Linux, and
// the browser through Emscripten's POSIX layer) and win32/ (Windows). A port to another system
// is one more folder.
// Failures come back as errno values, which messages.h words in German.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace platform::os {

// ---- Time -----------------------------------------------------------------------------------

// A steady clock in ns, from an arbitrary origin.
std::int64_t monotonicNs();
// The same clock, read cheaply to a few ms: how often a poll loop looks at its input.
std::int64_t coarseMonotonicNs();
// Sleeps until monotonicNs() reaches `deadlineNs`; in the browser the page runs meanwhile.
void sleepUntil(std::int64_t deadlineNs);
// The local time of day in seconds since midnight.
int secondsSinceMidnight();

// ---- Standard streams -----------------------------------------------------------------------

// A standard stream that is closed gets a stand-in that fails every write, so that no file
// opened later takes its place. Called once at start-up.
void holdStandardStreams();
// Whether the stream is a terminal (a user reads it as it comes).
bool isTerminal(std::FILE* stream);
// The name of the file behind standard output, for a message; empty when unknown.
std::string standardOutputName();

// ---- Files ----------------------------------------------------------------------------------

// 0 when a file could be written at `path` (no folder there, and its folder exists and is
// writable), else the errno that says why not.
int writeProblem(const std::string& path);

// Reads a regular file of at most `limit` bytes into `text`. Returns 0, an errno, or one of:
inline constexpr int kNotRegularFile = -1;  // a FIFO, a device: never waited for
inline constexpr int kFileTooLarge = -2;    // more than `limit` bytes, also when it grows
int readRegularFile(const std::string& path, std::size_t limit, std::string& text);

// Whether an open stream writes to a regular file (not a device such as /dev/full).
bool writesRegularFile(std::FILE* stream);

}  // namespace platform::os
