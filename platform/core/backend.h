// backend.h - what the core asks of the window and console backends.
//
// The core keeps the picture, the text cursor, the key queue and the clock; a backend only
// shows, reads and sounds, and reports what happened as a value: the runtime decides what it
// means for the program. Backends are picked at run time from the table in
// platform/backends/backends.txt.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/key_queue.h"
#include "platform/core/picture.h"
#include "platform/core/text_layer.h"

namespace platform {

enum class WindowEvent {
  kNone,
  kClosed,  // the user closed the window (its close button, the window manager)
  kLost,    // the display went away (its server ended); the window is gone with it
};

// A display frame at 60 Hz.
inline constexpr std::int64_t kDisplayFrameNs = 16'666'667;

class WindowBackend {
 public:
  virtual ~WindowBackend() = default;
  // Shows the window titled `title`; false when there is no display to show it on.
  virtual bool open(const char* title) = 0;
  virtual void close() = 0;
  // Shows the picture, of which `changed` rows differ from the picture presented before (all
  // rows the first time). Called at most once per display frame, and before every wait. The
  // picture stays where it is for the whole run: the window may show it again when uncovered.
  virtual void present(const Picture& picture, const ChangedRows& changed) = 0;
  // The least time between two presentations while the program works: a display frame, less
  // 2 ms, as frames come a little early at times. A window whose program the browser wakes at
  // each display frame anyway (the web page's) takes half a frame, so that a frame that came
  // late does not make the next one go without its picture.
  virtual std::int64_t presentGapNs() const { return kDisplayFrameNs - 2'000'000; }
  // The characters that stand on the picture just presented, when they changed since the last
  // call: a window that can offer them as text (the web page, for screen readers) does so.
  // Called right after present(), at most once per presentation.
  virtual void showTexts(const TextLayer&) {}
  // Moves waiting window keys into `keys`; with timeoutMs > 0 waits up to that long for an
  // event first. kClosed when the user closed the window, kLost when the display went away:
  // the window is gone, and a later open() finds no display.
  virtual WindowEvent pollEvents(KeyQueue& keys, int timeoutMs) = 0;
  virtual void maximize() = 0;
  // Queues a short tone and returns at once; silent without sound.
  virtual void beep() = 0;
  // True while the user has put the window away: minimised, or without the keyboard focus
  // after it had it.
  virtual bool away() const { return false; }
  // Shows the picture held (dimmed, "Angehalten") or as it is, and says so in the title. The
  // runtime holds a program that has only the window while its window is away.
  virtual void showHeld(bool) {}
  // Whether the program reads a typed line (a number) just now: then a paste (Ctrl+V, Shift+Insert,
  // the middle button) types the first line of the pasted text.
  virtual void setLineInput(bool) {}
  // Called once when the program has ended, with its exit status (a page offers a restart).
  virtual void programEnded(int) {}
  // A descriptor that becomes readable when the window has events, so that a wait on the
  // console can wake for them too; -1 when there is none.
  virtual int eventFd() const { return -1; }
};

class ConsoleBackend {
 public:
  virtual ~ConsoleBackend() = default;
  // Called before the first console output or key read (a terminal goes into raw mode).
  virtual void start() = 0;
  // Restores the terminal; safe to call more than once and without start().
  virtual void stop() = 0;
  // Windows-1252 text; may be buffered until flush().
  virtual void write(const char* text, std::size_t n) = 0;
  virtual void clearScreen() = 0;
  virtual void flush() = 0;
  // errno of the first write that failed, 0 while everything went out. After a failure the
  // output is dropped: the runtime reports it once and ends the run.
  virtual int writeError() const { return 0; }
  // Moves waiting keys into `keys`; with timeoutMs > 0 waits up to that long for input first.
  // False once the input has ended (end of file on a pipe, or no input at all) and no key is
  // left.
  virtual bool pollKeys(KeyQueue& keys, int timeoutMs) = 0;
  // A waiting pollKeys also ends when `fd` becomes readable (the window's events); -1 for none.
  // The console does not read it.
  virtual void wakeAlsoOn(int) {}
};

}  // namespace platform
