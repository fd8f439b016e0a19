// os.h - what the portable layers (core, headless backend, operations) need from the operating
// system, and nothing more: time and sleeping, the standard streams, files, the signals that end
// the process.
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

// 0 when a file could be written at `path` as beginWrite writes it (no folder there, the file
// writable if it exists, a new file's folder taking files), else the errno that says why not.
int writeProblem(const std::string& path);

// Reads a regular file of at most `limit` bytes into `text`. Returns 0, an errno, or one of:
inline constexpr int kNotRegularFile = -1;  // a FIFO, a device: never waited for
inline constexpr int kFileTooLarge = -2;    // more than `limit` bytes, also when it grows
int readRegularFile(const std::string& path, std::size_t limit, std::string& text);

// ---- Writing a file whole -------------------------------------------------------------------
//
// A file the user asked for (a screenshot, the text log) ends up as a plain write would leave
// it, but never half written where that can be helped (file_write.cpp decides how):
// - a new file, or the writer's own with one link in a folder that takes files, is written
//   beside it and renamed into place only when it is complete and on the disk: a write that
//   fails leaves the old file as it was, and nothing behind. A link at the path is followed (the
//   file it points to is replaced, the link stays); the permission bits are kept;
// - any other regular file that may be written (another user's, a second link, a folder that
//   takes no new file) is written in place at the commit, keeping owner, links and permissions;
// - the file, pipe or terminal of standard output or error is written through that stream;
// - a device or a FIFO is written directly.
// writeProblem says beforehand what beginWrite will meet.
//
// When a signal ends the process (see atEndSignal) a file begun with kKeep goes into place as
// far as it was written; any other is removed. SIGXFSZ (a write beyond the file size limit)
// removes every one: the file is cut.
enum class OnSignal { kRemove, kKeep };

// A stream that writes `path`; nullptr with errno set when it cannot be opened. At most a few
// at a time (a screenshot while the text log is open).
std::FILE* beginWrite(const std::string& path, OnSignal onSignal);
// Flushes and closes the stream and puts the file in its place: 0, or the errno of the first
// failure (a stream with a failed write counts as one), which leaves a replaced file untouched.
// Standard output or error is only flushed; a stream that beginWrite did not open only closed.
int commitWrite(std::FILE* stream);
// Closes the stream and throws away what was written; the old file stays as it was.
void abandonWrite(std::FILE* stream);

// ---- Signals that end the process -----------------------------------------------------------

// `cleanup` runs when SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2,
// SIGXCPU or SIGXFSZ ends the process; then the signal ends it with its default action, so the
// process ends as killed by it (status 128 + signal). Only signals whose disposition is the
// default at the first call are taken: an ignored signal stays ignored, and one with a handler
// belongs to its owner. Pre: `cleanup` is async-signal-safe; at most four are registered.
void atEndSignal(void (*cleanup)(int signal));

}  // namespace platform::os
