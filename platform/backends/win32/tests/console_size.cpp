// console_size.cpp - a tiny program for wine_console_test.sh: gives the console of a running
// program another visible size, as dragging the console window's edge does on Windows. Wine's
// console on a terminal does not follow a resize of the terminal, so the test resizes both.
//
// Usage: console_size PROGRAM.exe COLUMNS ROWS
// Exits 0 once the console window and its buffer have that size; 1 with the reason on stderr.
#include <windows.h>
// after windows.h, whose types it uses
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The id of the last process listed under `name`; 0 when there is none.
DWORD processNamed(const char* name) {
  DWORD found = 0;
  const HANDLE list = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (list == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(list, &entry); more; more = Process32Next(list, &entry)) {
    if (_stricmp(entry.szExeFile, name) == 0) found = entry.th32ProcessID;
  }
  CloseHandle(list);
  return found;
}

int fail(const char* what) {
  std::fprintf(stderr, "console_size: %s (error %lu)\n", what, GetLastError());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: console_size PROGRAM.exe COLUMNS ROWS\n");
    return 2;
  }
  const SHORT columns = static_cast<SHORT>(std::atoi(argv[2]));
  const SHORT rows = static_cast<SHORT>(std::atoi(argv[3]));
  const DWORD program = processNamed(argv[1]);
  if (program == 0) return fail("no such program runs");
  FreeConsole();
  if (!AttachConsole(program)) return fail("cannot attach to its console");
  const HANDLE output =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(output, &info)) return fail("no console buffer");
  // The window always lies within the buffer: the buffer grows first and shrinks last.
  const COORD roomy{std::max(columns, info.dwSize.X), std::max(rows, info.dwSize.Y)};
  const SMALL_RECT window{0, 0, static_cast<SHORT>(columns - 1), static_cast<SHORT>(rows - 1)};
  if (!SetConsoleScreenBufferSize(output, roomy)) return fail("cannot grow the buffer");
  if (!SetConsoleWindowInfo(output, TRUE, &window)) return fail("cannot size the window");
  if (!SetConsoleScreenBufferSize(output, COORD{columns, rows}))
    return fail("cannot size the buffer");
  return 0;
}
