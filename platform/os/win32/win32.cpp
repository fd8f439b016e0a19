// win32.cpp - the operating-system interface (os.h) on Windows.
//
// The clock is the performance counter; sleeping is a waitable timer (a high-resolution one
// where Windows has it, so that a pacing sleep of a millisecond is not one of 15). Paths are in
// the process's code page, as for fopen: UTF-8 in the programs, whose manifest asks for it.
// Failures come back as errno values, as on POSIX. A file written whole goes into place with
// MoveFileExW; the "signals" that end the process are the console's control events.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <array>
#include <atomic>
#include <cassert>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "platform/os/end_of_run.h"
#include "platform/os/file_system.h"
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

int lastError() {
  return errno != 0 ? errno : EIO;
}

// ---- Signals that end the process ----
//
// Windows has no signals from outside: Ctrl+C, Ctrl+Break, the console window's close button,
// logoff and shutdown come to a console program as control events, on a thread of their own.
// SIGTERM exists only as raise() in the process, through the C library.

EndCleanups g_cleanups;
std::atomic<bool> g_ending{false};

// The cleanups once, then the end, with 128 + the signal's number as on Linux (Ctrl+C: 130)
// where Windows' own handler would end with STATUS_CONTROL_C_EXIT. A second event meanwhile
// waits for the end the first one brings.
void endBy(int sig) {
  if (g_ending.exchange(true)) Sleep(INFINITE);
  g_cleanups.run(sig);
  ExitProcess(static_cast<UINT>(128 + sig));
}

BOOL WINAPI onControlEvent(DWORD event) {
  endBy(event == CTRL_C_EVENT       ? SIGINT
        : event == CTRL_BREAK_EVENT ? SIGBREAK
                                    : SIGTERM);  // the console closed, logoff, shutdown
  return TRUE;
}

// An ignored Ctrl+C (a process started without it) stays ignored: Windows then calls no handler
// for it. SIGTERM is taken only where nothing else has it.
void takeEndSignals() {
  SetConsoleCtrlHandler(onControlEvent, TRUE);
  const auto before = std::signal(SIGTERM, endBy);
  if (before != SIG_DFL && before != SIG_ERR) std::signal(SIGTERM, before);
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

void atEndSignal(void (*cleanup)(int signal)) {
  g_cleanups.add(cleanup, takeEndSignals);
}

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
  return files::keepRead(text, length, limit);
}

}  // namespace platform::os

// ---- The file calls of file_write.cpp ----
//
// A file open for writing here shares deletion, so that it can be renamed or deleted while the
// program's thread still writes it (when a control event ends the run).

namespace platform::os::files {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Which file an open handle is, on its volume; false for what is no file on a disk. The file ID
// is asked for first: Wine answers it for a handle that a shell's redirection opened for
// writing only, where the older call fails.
struct FileId {
  ULONGLONG volume = 0;
  FILE_ID_128 id{};
};

bool fileIdOf(HANDLE handle, FileId& out) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK)
    return false;
  FILE_ID_INFO info{};
  if (GetFileInformationByHandleEx(handle, FileIdInfo, &info, sizeof info)) {
    out.volume = info.VolumeSerialNumber;
    out.id = info.FileId;
    return true;
  }
  BY_HANDLE_FILE_INFORMATION old{};
  if (!GetFileInformationByHandle(handle, &old)) return false;
  out.volume = old.dwVolumeSerialNumber;
  const ULONGLONG index = (ULONGLONG{old.nFileIndexHigh} << 32) | old.nFileIndexLow;
  std::memcpy(out.id.Identifier, &index, sizeof index);
  return true;
}

// Wine names no volume (0) for a handle that it was handed from outside, as a redirection's.
bool sameFile(const FileId& a, const FileId& b) {
  return (a.volume == b.volume || a.volume == 0 || b.volume == 0) &&
         std::memcmp(&a.id, &b.id, sizeof a.id) == 0;
}

// A new file of no one else in `folder` (ending in a separator, or empty for the current one),
// named after `name`: its handle, or INVALID_HANDLE_VALUE with errno set.
HANDLE makeIn(const std::wstring& folder, const std::wstring& name, DWORD access, DWORD flags,
              std::wstring& made) {
  static std::atomic<unsigned> counter{0};
  // The name cut so that the temporary one is never too long for a folder entry.
  const std::wstring prefix = folder + L"." + name.substr(0, 200);
  for (int attempt = 0; attempt < 100; ++attempt) {
    wchar_t suffix[40];
    std::swprintf(suffix, 40, L".%lx-%x.tmp", GetCurrentProcessId(), counter++);
    made = prefix + suffix;
    const HANDLE file =
        CreateFileW(made.c_str(), access, kShareAll, nullptr, CREATE_NEW, flags, nullptr);
    if (file != INVALID_HANDLE_VALUE) return file;
    if (GetLastError() != ERROR_FILE_EXISTS) break;
  }
  errno = errnoOf(GetLastError());
  return INVALID_HANDLE_VALUE;
}

HANDLE makeBeside(const std::string& target, DWORD access, DWORD flags, std::wstring& made) {
  const std::wstring name = wide(target);
  const std::wstring::size_type cut = name.find_last_of(L"/\\:");
  const std::wstring::size_type nameAt = cut == std::wstring::npos ? 0 : cut + 1;
  return makeIn(name.substr(0, nameAt), name.substr(nameAt), access, flags, made);
}

// A C stream on a handle; nullptr with errno set, and the handle closed, when none can be made.
std::FILE* streamOn(HANDLE file, int openFlags, const char* mode) {
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), openFlags | _O_BINARY);
  std::FILE* stream = fd >= 0 ? _fdopen(fd, mode) : nullptr;
  if (!stream) {
    const int error = lastError();
    if (fd >= 0) {
      _close(fd);
    } else {
      CloseHandle(file);
    }
    errno = error;
  }
  return stream;
}

}  // namespace

// A device, a pipe, what cannot be looked at (CON): kOther, written directly.
Facts lookAt(const std::string& path) {
  Facts facts;
  const std::wstring name = wide(path);
  const HANDLE file = CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) {
      facts.kind = Facts::kMissing;
      facts.target = path;
    } else {
      facts.kind = Facts::kOther;
      facts.error = errnoOf(error) == EIO ? 0 : errnoOf(error);
      facts.writable = true;
    }
    return facts;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  FileId id;
  if (!fileIdOf(file, id) || !GetFileInformationByHandle(file, &info)) {
    facts.kind = Facts::kOther;
    facts.writable = true;
    CloseHandle(file);
    return facts;
  }
  facts.kind =
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? Facts::kFolder : Facts::kRegular;
  wchar_t finalPath[MAX_PATH * 4];
  const DWORD n = GetFinalPathNameByHandleW(file, finalPath, MAX_PATH * 4, FILE_NAME_NORMALIZED);
  facts.target = n > 0 && n < MAX_PATH * 4 ? narrow(finalPath, static_cast<int>(n)) : path;
  CloseHandle(file);
  for (DWORD stream : {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    FileId open;
    if (fileIdOf(GetStdHandle(stream), open) && sameFile(open, id)) {
      facts.standardStream = stream == STD_OUTPUT_HANDLE ? 1 : 2;
      break;
    }
  }
  if (facts.kind == Facts::kRegular && !(info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)) {
    // The file's access rights are known only by trying.
    const HANDLE writing = CreateFileW(name.c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    facts.writable = writing != INVALID_HANDLE_VALUE;
    if (facts.writable) CloseHandle(writing);
  }
  facts.renameKeepsIt = facts.kind == Facts::kRegular && info.nNumberOfLinks == 1;
  return facts;
}

// Tried, not asked: a folder's access rights are known only by trying.
int folderProblem(const std::string& target) {
  std::wstring probe;
  const HANDLE file =
      makeBeside(target, GENERIC_WRITE, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, probe);
  if (file == INVALID_HANDLE_VALUE) return errno;
  CloseHandle(file);
  return 0;
}

// The new file takes the old one's hidden and system marks (the rename keeps its own); its
// access rights are those of any new file in the folder.
std::FILE* createBeside(const Facts& facts, std::string& temp) {
  const DWORD old = GetFileAttributesW(wide(facts.target).c_str());
  const DWORD kept =
      old == INVALID_FILE_ATTRIBUTES ? 0 : old & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  std::wstring made;
  const HANDLE file =
      makeBeside(facts.target, GENERIC_WRITE, kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL, made);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  temp = narrow(made.c_str(), static_cast<int>(made.size()));
  std::FILE* stream = streamOn(file, _O_WRONLY, "wb");
  if (!stream) DeleteFileW(made.c_str());
  return stream;
}

// In the user's folder for temporary files, gone when closed.
std::FILE* createScratch() {
  wchar_t folder[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH + 1, folder);
  std::wstring made;
  const HANDLE file = makeIn(n > 0 && n <= MAX_PATH ? std::wstring(folder, n) : std::wstring(),
                             L"scratch", GENERIC_READ | GENERIC_WRITE,
                             FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, made);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  return streamOn(file, _O_RDWR, "w+b");
}

int syncToDisk(std::FILE* stream) {
  const HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  return FlushFileBuffers(file) ? 0 : errnoOf(GetLastError());
}

int replace(const std::string& temp, const std::string& target) {
  return MoveFileExW(wide(temp).c_str(), wide(target).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
             ? 0
             : errnoOf(GetLastError());
}

void remove(const std::string& temp) {
  DeleteFileW(wide(temp).c_str());
}

int copyInPlace(std::FILE* scratch, const std::string& path) {
  const HANDLE from = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(scratch)));
  const HANDLE to = CreateFileW(wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (to == INVALID_HANDLE_VALUE) return errnoOf(GetLastError());
  static char buffer[1 << 14];
  DWORD error = 0;
  for (ULONGLONG at = 0; error == 0;) {
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(at);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    DWORD n = 0;
    if (!ReadFile(from, buffer, sizeof buffer, &n, &where)) {
      if (GetLastError() != ERROR_HANDLE_EOF) error = GetLastError();
      break;
    }
    if (n == 0) break;
    DWORD written = 0;
    if (!WriteFile(to, buffer, n, &written, nullptr) || written != n)
      error = GetLastError() != 0 ? GetLastError() : ERROR_WRITE_FAULT;
    at += n;
  }
  if (error == 0 && !FlushFileBuffers(to)) error = GetLastError();
  CloseHandle(to);
  return error == 0 ? 0 : errnoOf(error);
}

}  // namespace platform::os::files
