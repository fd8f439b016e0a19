// win32_console.cpp - the console backend on Windows: the console of the program (hanoi's own
// console window, or the one it was started from) through the console API, or plain streams.
//
// Output to a console: Windows-1252 as UTF-16 through WriteConsoleW, laid out by the core's
// 80-column page (console_page.h), which breaks each line itself; the console's own wrap at its
// right edge is off meanwhile, so that an 80-column console shows a full line once. A clear
// blanks the console's buffer and homes the cursor. After a resize the console shows what the
// core's plan for its size says (console_plan.h): the last 80 x 25 page drawn anew, or, in a
// console window smaller than 80 x 24, one German notice with the size needed, cut into lines
// that fit it, until it is large enough. Output to a pipe or file: UTF-8 as it comes, a form
// feed for each clear, as on Linux.
//
// Keys from a console: key events (ReadConsoleInputW), without line input or echo from start()
// to stop(). Ctrl+C and the console window's close button end the program as usual; the
// console's modes are restored on that way out too (through the os layer's handler of the
// events that end the process, os::atEndSignal), as on every other. Each way out first ends the
// line the cursor stands on, if it stands after text, so that the shell's prompt starts on a
// line of its own. Keys from a pipe or file: its characters, Enter for a line end.
#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "platform/backends/win32/win32.h"
#include "platform/backends/win32/win32_keys.h"
#include "platform/core/console_plan.h"
#include "platform/core/cp1252.h"
#include "platform/core/messages.h"
#include "platform/core/utf8.h"
#include "platform/os/os.h"

namespace platform {
namespace {

constexpr std::size_t kOutputSize = 65536;

// The console modes to give back, also from the control handler (which runs on a thread of its
// own), and whether the cursor stands after text on its line.
struct SavedModes {
  HANDLE input = nullptr;
  HANDLE output = nullptr;
  DWORD inputMode = 0;
  DWORD outputMode = 0;
  std::atomic<bool> changed{false};
  std::atomic<bool> midLine{false};
};
SavedModes g_saved;

void restoreModes() {
  if (!g_saved.changed.exchange(false)) return;
  SetConsoleMode(g_saved.input, g_saved.inputMode);
  if (g_saved.output != nullptr) SetConsoleMode(g_saved.output, g_saved.outputMode);
}

void endCursorLine() {
  if (!g_saved.midLine.exchange(false) || g_saved.output == nullptr) return;
  DWORD done = 0;
  WriteConsoleW(g_saved.output, L"\r\n", 2, &done, nullptr);
}

// Ctrl+C, Ctrl+Break, the console window closed, logoff, shutdown: the line ended and the modes
// back, then Windows ends the process.
void restoreOnEndSignal(int) {
  endCursorLine();
  restoreModes();
}

bool isConsole(HANDLE handle, DWORD* mode) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, mode) != 0;
}

class Win32Console final : public ConsoleBackend {
 public:
  Win32Console()
      : input_(GetStdHandle(STD_INPUT_HANDLE)),
        output_(GetStdHandle(STD_OUTPUT_HANDLE)),
        inputIsConsole_(isConsole(input_, &inputMode_)),
        outputIsConsole_(isConsole(output_, &outputMode_)) {
    if (input_ == nullptr || input_ == INVALID_HANDLE_VALUE) inputEnded_ = true;
  }
  ~Win32Console() override { stop(); }

  void start() override;
  void stop() override;
  void write(const char* text, std::size_t n) override;
  void clearScreen() override;
  void flush() override;
  int writeError() const override { return writeError_; }
  bool pollKeys(KeyQueue& keys, int timeoutMs) override;

 private:
  void queue(const char* text, std::size_t n);
  void sendQueued();
  void writeWide(const wchar_t* text, std::size_t n);
  void writeBytes(const char* bytes, std::size_t n);
  void readConsoleKeys(KeyQueue& keys);
  void startReader();
  void readStreamKeys(KeyQueue& keys);
  bool waitForInput(int timeoutMs);
  ScreenSize visibleSize() const;
  void fitScreen(ScreenSize size);
  void eraseConsole();

  const HANDLE input_;
  const HANDLE output_;
  DWORD inputMode_ = 0;
  DWORD outputMode_ = 0;
  const bool inputIsConsole_;
  const bool outputIsConsole_;
  bool started_ = false;
  int writeError_ = 0;
  bool inputEnded_ = false;
  bool lastWasReturn_ = false;  // a stream's "\r\n" is one Enter
  // Keys from a pipe or file: what the reading thread has read.
  struct StreamReader {
    std::mutex mutex;
    std::string bytes;
    bool ended = false;
    HANDLE ready = nullptr;  // set while there are bytes or the end to take
  };
  std::shared_ptr<StreamReader> reader_;

  // To a console: UTF-16 through the page; to a stream: UTF-8.
  ConsoleScreen screen_;
  std::array<wchar_t, 4096> wide_{};
  std::size_t wideLength_ = 0;
  Utf8Writer<kOutputSize> bytes_;
  ScreenSize shownSize_;  // the console's visible size when the page was last fitted to it
};

void Win32Console::start() {
  if (started_) return;
  started_ = true;
  if (!inputIsConsole_ && !outputIsConsole_) return;
  g_saved.input = inputIsConsole_ ? input_ : nullptr;
  g_saved.output = outputIsConsole_ ? output_ : nullptr;
  g_saved.inputMode = inputMode_;
  g_saved.outputMode = outputMode_;
  static const bool endSignalsTaken = (os::atEndSignal(restoreOnEndSignal), true);
  (void)endSignalsTaken;
  g_saved.changed = true;
  if (inputIsConsole_) {
    // Ctrl+C stays a signal (ENABLE_PROCESSED_INPUT); no line editing, no echo, no mouse.
    // A resize comes as an event too, which ends a wait (the page is fitted at the next flush).
    SetConsoleMode(input_, ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS |
                               (inputMode_ & ENABLE_INSERT_MODE));
  }
  if (outputIsConsole_) {
    SetConsoleMode(output_, ENABLE_PROCESSED_OUTPUT);
    // The console is the shell's until the program writes; only a notice goes on it now.
    shownSize_ = visibleSize();
    if (tooSmallForPage(shownSize_)) fitScreen(shownSize_);
  }
}

void Win32Console::stop() {
  flush();
  if (!started_) return;
  started_ = false;
  if (inputIsConsole_ || outputIsConsole_) {
    endCursorLine();
    restoreModes();
  }
}

void Win32Console::write(const char* text, std::size_t n) {
  if (writeError_ != 0) return;
  if (!outputIsConsole_) {
    bytes_.write(text, n, [this](const char* b, std::size_t length) { writeBytes(b, length); });
    return;
  }
  screen_.write(text, n, [this](const char* shown, std::size_t length) { queue(shown, length); });
}

// Windows-1252 text into the UTF-16 that goes out when the room is full and on sendQueued().
void Win32Console::queue(const char* text, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (wideLength_ == wide_.size()) sendQueued();
    wide_[wideLength_++] =
        static_cast<wchar_t>(cp1252ToUnicode(static_cast<unsigned char>(text[i])));
  }
}

void Win32Console::sendQueued() {
  if (wideLength_ > 0) writeWide(wide_.data(), wideLength_);
  wideLength_ = 0;
}

void Win32Console::clearScreen() {
  if (!outputIsConsole_) {
    write("\f", 1);
    return;
  }
  flush();
  if (screen_.clear()) eraseConsole();
}

// Blanks the console's buffer and shows its top, where the page starts.
void Win32Console::eraseConsole() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(output_, &info)) return;
  const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  DWORD done = 0;
  FillConsoleOutputCharacterW(output_, L' ', cells, COORD{0, 0}, &done);
  FillConsoleOutputAttribute(output_, info.wAttributes, cells, COORD{0, 0}, &done);
  SetConsoleCursorPosition(output_, COORD{0, 0});
  const SHORT height = static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top);
  const SHORT width = static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left);
  const SMALL_RECT top{0, 0, width, height};
  SetConsoleWindowInfo(output_, TRUE, &top);
}

// The console window's visible columns and rows; 0 x 0 when it does not say.
ScreenSize Win32Console::visibleSize() const {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(output_, &info)) return {};
  return {info.srWindow.Right - info.srWindow.Left + 1,
          info.srWindow.Bottom - info.srWindow.Top + 1};
}

// Draws what the plan for a console window of `size` shows: the page anew, or the notice when the
// window is smaller than the page. The console's own wrap is off: each line has its place. A
// buffer taller than the window takes all 25 rows of the page, and the window follows the cursor.
void Win32Console::fitScreen(ScreenSize size) {
  shownSize_ = size;
  wideLength_ = 0;  // what was pending is on the page as well
  CONSOLE_SCREEN_BUFFER_INFO info;
  const int bufferRows = GetConsoleScreenBufferInfo(output_, &info) ? info.dwSize.Y : 0;
  const ConsolePlan plan = screen_.fit(size, kConsoleWindowScreen, bufferRows);
  eraseConsole();
  for (const ConsolePlan::Line& line : plan.lines()) {
    SetConsoleCursorPosition(output_, COORD{0, static_cast<SHORT>(line.row)});
    queue(line.text.data(), line.text.size());
    sendQueued();
  }
  if (!plan.notice()) {
    SetConsoleCursorPosition(output_, COORD{static_cast<SHORT>(plan.cursorColumn()),
                                            static_cast<SHORT>(plan.cursorRow())});
  }
}

// On a console, a changed size first fits the page to it again.
void Win32Console::flush() {
  if (outputIsConsole_) {
    if (started_) {
      const ScreenSize size = visibleSize();
      if (size != shownSize_) fitScreen(size);
    }
    sendQueued();
  } else {
    bytes_.drain([this](const char* b, std::size_t length) { writeBytes(b, length); });
  }
}

// The page has taken the text before it is written: its cursor is where the console's will be
// (the notice of a console too small leaves it after text).
void Win32Console::writeWide(const wchar_t* text, std::size_t n) {
  while (n > 0 && writeError_ == 0) {
    DWORD done = 0;
    if (!WriteConsoleW(output_, text, static_cast<DWORD>(n), &done, nullptr) || done == 0) {
      writeError_ = EIO;
      return;
    }
    text += done;
    n -= done;
  }
  g_saved.midLine = screen_.showsNotice() || screen_.page().cursorColumn() != 0;
}

// A closed pipe or a full disk takes nothing more; the runtime hears of it through writeError().
void Win32Console::writeBytes(const char* bytes, std::size_t n) {
  while (n > 0 && writeError_ == 0) {
    DWORD done = 0;
    if (!WriteFile(output_, bytes, static_cast<DWORD>(n), &done, nullptr) || done == 0) {
      const DWORD error = GetLastError();
      writeError_ = error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL ? ENOSPC
                    : error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE      ? EPIPE
                                                                                : EIO;
      return;
    }
    bytes += done;
    n -= done;
  }
}

// Waits for console input or a message of the window (same thread); false after the timeout.
bool Win32Console::waitForInput(int timeoutMs) {
  const DWORD woke = MsgWaitForMultipleObjectsEx(1, &input_, static_cast<DWORD>(timeoutMs),
                                                 QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  return woke == WAIT_OBJECT_0;
}

bool Win32Console::pollKeys(KeyQueue& keys, int timeoutMs) {
  if (inputEnded_) return !keys.empty();
  if (inputIsConsole_) {
    if (timeoutMs > 0 && keys.empty()) waitForInput(timeoutMs);
    readConsoleKeys(keys);
    return true;
  }
  if (!reader_) startReader();
  if (timeoutMs > 0 && keys.empty())
    MsgWaitForMultipleObjectsEx(1, &reader_->ready, static_cast<DWORD>(timeoutMs), QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
  readStreamKeys(keys);
  return !inputEnded_ || !keys.empty();
}

// A pipe or file is read by a thread of its own, which blocks in ReadFile: a pipe cannot be
// waited on, and Wine cannot even look into one that comes from outside. The thread is left to
// end with the process (a read cannot be cut short everywhere), so it shares only the reader.
void Win32Console::startReader() {
  reader_ = std::make_shared<StreamReader>();
  reader_->ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  try {
    std::thread([reader = reader_, input = input_] {
      std::array<char, 128> buffer;
      for (;;) {
        DWORD n = 0;
        const bool read =
            ReadFile(input, buffer.data(), static_cast<DWORD>(buffer.size()), &n, nullptr) != 0;
        std::lock_guard lock(reader->mutex);
        if (!read || n == 0) {
          reader->ended = true;
        } else {
          reader->bytes.append(buffer.data(), n);
        }
        SetEvent(reader->ready);
        if (reader->ended) return;
      }
    }).detach();
  } catch (const std::system_error&) {
    reader_->ended = true;  // no thread to spare: no keys from the stream either
  }
}

void Win32Console::readConsoleKeys(KeyQueue& keys) {
  DWORD waiting = 0;
  while (!keys.full() && GetNumberOfConsoleInputEvents(input_, &waiting) && waiting > 0) {
    std::array<INPUT_RECORD, 32> records;
    DWORD n = 0;
    if (!ReadConsoleInputW(input_, records.data(), static_cast<DWORD>(records.size()), &n)) return;
    for (DWORD i = 0; i < n; ++i) {
      if (records[i].EventType != KEY_EVENT) continue;
      const KEY_EVENT_RECORD& k = records[i].Event.KeyEvent;
      if (!k.bKeyDown) continue;
      for (WORD r = 0; r < std::max<WORD>(k.wRepeatCount, 1); ++r) {
        if (const std::optional<Key> key = win32::virtualKey(k.wVirtualKeyCode)) {
          keys.push(key->code, key->special);
        } else if (const unsigned char code = win32::typedCharacter(k.uChar.UnicodeChar)) {
          keys.push(code);
        }
      }
    }
  }
}

// What the reader has taken from the stream so far; UTF-8, as the programs' own output is.
void Win32Console::readStreamKeys(KeyQueue& keys) {
  std::string taken;
  {
    std::lock_guard lock(reader_->mutex);
    taken.swap(reader_->bytes);
    if (reader_->ended) inputEnded_ = true;
    if (!reader_->ended) ResetEvent(reader_->ready);
  }
  std::string_view rest(taken);
  while (!rest.empty() && !keys.full()) {
    const std::optional<char32_t> u = takeUtf8(rest);
    if (!u) continue;
    const bool wasReturn = lastWasReturn_;
    lastWasReturn_ = *u == U'\r';
    if (*u == U'\r' || *u == U'\n') {
      if (!(*u == U'\n' && wasReturn)) keys.push(key::kEnter);
    } else if (*u == 0x1B) {
      keys.push(key::kEsc);
    } else if (*u == 0x08 || *u == 0x7F) {
      keys.push(key::kBackspace);
    } else if (*u == U'\t') {
      keys.push(key::kTab);
    } else if (const unsigned char code = unicodeToCp1252(*u); code != 0 && *u >= 0x20) {
      keys.push(code);
    }
  }
  // What the queue has no room for stays for the next poll.
  if (!rest.empty()) {
    std::lock_guard lock(reader_->mutex);
    reader_->bytes.insert(0, rest);
    inputEnded_ = false;
    SetEvent(reader_->ready);
  }
}

}  // namespace

std::unique_ptr<ConsoleBackend> makeWin32Console(const Options&) {
  return std::make_unique<Win32Console>();
}

}  // namespace platform
