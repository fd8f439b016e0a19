// win32.cpp - the operating-system interface (os.h) on Windows.
//
// The clock is the performance counter; sleeping is a waitable timer (a high-resolution one
// where Windows has it, so that a pacing sleep of a millisecond is not one of 15). Paths are in
// the process's code page, as for fopen: UTF-8 in the programs, whose manifest asks for it.
// Failures come back as errno values, as on POSIX.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/os/os.h"

namespace platform::os {
namespace {

std::int64_t counterFrequency() {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  return f.QuadPart;
}

std::wstring wide(const std::string& text) {
  if (text.empty()) return {};
  const int n =
      MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0)
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

std::string narrow(const wchar_t* text, int length) {
  const int n = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_ACP, 0, text, length, out.data(), n, nullptr, nullptr);
  return out;
}

// The errno that says the same as a Windows error code.
int errnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    default:
      return EIO;
  }
}

HANDLE sleepTimer() {
  // Windows 10 1803 and later; elsewhere an ordinary timer (15.6 ms steps).
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif
  static const HANDLE timer = [] {
    HANDLE t = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                      TIMER_ALL_ACCESS);
    if (t == nullptr) t = CreateWaitableTimerW(nullptr, TRUE, nullptr);
    return t;
  }();
  return timer;
}

}  // namespace

std::int64_t monotonicNs() {
  static const std::int64_t frequency = counterFrequency();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  // Whole seconds and the rest apart: the product would overflow after days at 10 MHz.
  const std::int64_t seconds = now.QuadPart / frequency;
  const std::int64_t rest = now.QuadPart % frequency;
  return seconds * 1'000'000'000 + rest * 1'000'000'000 / frequency;
}

// The performance counter is cheap on Windows: no coarser clock is needed (and one with another
// origin could not be mixed with it).
std::int64_t coarseMonotonicNs() {
  return monotonicNs();
}

void sleepUntil(std::int64_t deadlineNs) {
  const HANDLE timer = sleepTimer();
  for (;;) {
    const std::int64_t left = deadlineNs - monotonicNs();
    if (left <= 0) return;
    LARGE_INTEGER due;
    due.QuadPart = -((left + 99) / 100);  // relative, in units of 100 ns
    if (timer == nullptr || !SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
      Sleep(static_cast<DWORD>((left + 999'999) / 1'000'000));
      continue;
    }
    WaitForSingleObject(timer, INFINITE);
  }
}

int secondsSinceMidnight() {
  SYSTEMTIME local;
  GetLocalTime(&local);
  return local.wHour * 3600 + local.wMinute * 60 + local.wSecond;
}

namespace {

UINT g_consoleOutputCodePage = 0;  // the console's own, given back at exit

void restoreConsoleCodePage() {
  SetConsoleOutputCP(g_consoleOutputCodePage);
}

}  // namespace

// A program of the window subsystem (snake, strahlbild) has no standard streams of its own.
// Started from a console, it writes its help and messages there (the console does not wait
// for it, as for any such program); started from the desktop, its streams fail every write, as
// a closed one does on POSIX. The streams carry bytes as they are: the same text, with "\n" line
// ends, as on Linux; a console shows them as UTF-8 while the program runs.
void holdStandardStreams() {
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if ((out == nullptr || out == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS)) {
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
  }
  for (int fd : {0, 1, 2}) {
    if (_get_osfhandle(fd) == -1) {
      const int standIn = _open("NUL", _O_RDONLY | _O_BINARY);
      if (standIn >= 0 && standIn != fd) {
        _dup2(standIn, fd);
        _close(standIn);
      }
    }
    _setmode(fd, _O_BINARY);
  }
  if (isTerminal(stdout) || isTerminal(stderr)) {
    g_consoleOutputCodePage = GetConsoleOutputCP();
    if (g_consoleOutputCodePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8))
      std::atexit(restoreConsoleCodePage);
  }
  // The C library writes an unbuffered console stream a byte at a time, which splits UTF-8
  // characters; buffered, each flush hands the console whole ones (standard error's messages
  // then come out when the program ends, which follows them at once).
  if (isTerminal(stdout)) std::setvbuf(stdout, nullptr, _IOFBF, 1 << 14);
  if (isTerminal(stderr)) std::setvbuf(stderr, nullptr, _IOFBF, 1 << 12);
}

// A console, not merely a character device (NUL is one too).
bool isTerminal(std::FILE* stream) {
  const intptr_t handle = _get_osfhandle(_fileno(stream));
  DWORD mode;
  return handle != -1 && GetConsoleMode(reinterpret_cast<HANDLE>(handle), &mode) != 0;
}

std::string standardOutputName() {
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (out == nullptr || out == INVALID_HANDLE_VALUE || GetFileType(out) != FILE_TYPE_DISK)
    return {};
  wchar_t path[512];
  const DWORD n = GetFinalPathNameByHandleW(out, path, 512, FILE_NAME_NORMALIZED);
  if (n == 0 || n >= 512) return {};
  // Without the \\?\ that the call puts in front.
  const int skip = wcsncmp(path, L"\\\\?\\", 4) == 0 ? 4 : 0;
  return narrow(path + skip, static_cast<int>(n) - skip);
}

int writeProblem(const std::string& path) {
  if (path.empty()) return ENOENT;
  const std::wstring name = wide(path);
  const DWORD found = GetFileAttributesW(name.c_str());
  if (found != INVALID_FILE_ATTRIBUTES) {
    if (found & FILE_ATTRIBUTE_DIRECTORY) return EISDIR;
    return (found & FILE_ATTRIBUTE_READONLY) ? EACCES : 0;
  }
  const DWORD error = GetLastError();
  if (error != ERROR_FILE_NOT_FOUND) return errnoOf(error);
  const std::wstring::size_type slash = name.find_last_of(L"/\\");
  std::wstring folder = slash == std::wstring::npos ? L"." : name.substr(0, slash + 1);
  const DWORD folderFound = GetFileAttributesW(folder.c_str());
  if (folderFound == INVALID_FILE_ATTRIBUTES) return errnoOf(GetLastError());
  if (!(folderFound & FILE_ATTRIBUTE_DIRECTORY)) return ENOTDIR;
  return 0;
}

int readRegularFile(const std::string& path, std::size_t limit, std::string& text) {
  text.clear();
  const std::wstring name = wide(path);
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return EISDIR;
  const HANDLE file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return errnoOf(GetLastError());
  struct Closer {
    HANDLE file;
    ~Closer() { CloseHandle(file); }
  } closer{file};
  // A pipe or a device (CON, COM1) is never waited for.
  if (GetFileType(file) != FILE_TYPE_DISK) return kNotRegularFile;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size)) return errnoOf(GetLastError());
  if (static_cast<unsigned long long>(size.QuadPart) > limit) return kFileTooLarge;
  // Read one byte past the limit: a file that grows meanwhile is still caught.
  text.assign(limit + 1, '\0');
  std::size_t length = 0;
  while (length < text.size()) {
    const std::size_t want = std::min<std::size_t>(text.size() - length, 1 << 30);
    DWORD n = 0;
    if (!ReadFile(file, text.data() + length, static_cast<DWORD>(want), &n, nullptr)) {
      text.clear();
      return errnoOf(GetLastError());
    }
    if (n == 0) break;
    length += n;
  }
  text.resize(length);
  if (length > limit) {
    text.clear();
    return kFileTooLarge;
  }
  return 0;
}

bool writesRegularFile(std::FILE* stream) {
  const intptr_t handle = _get_osfhandle(_fileno(stream));
  return handle != -1 && GetFileType(reinterpret_cast<HANDLE>(handle)) == FILE_TYPE_DISK;
}

}  // namespace platform::os
