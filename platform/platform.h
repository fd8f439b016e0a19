// platform.h - the operations the three programs call, with the names they call them by.
//
// Graphics window (ColorPlane_*), text console (Display_*), keyboard, maths (Float_*), number
// text (Float_StrF, Float_Val, Strings_Str), time of day (Utils_GetTime) and the start-up
// operations (IOManage_*, Param_Parse). The window is 800 x 650 pixels, x to the right, y upward
// (row 0 at the bottom). Texts are Windows-1252 bytes in fixed buffers ending in a 0 byte; the
// operations take the buffers by reference and never read or write past their end.
//
// Nothing here throws for bad arguments: drawing off the picture is clipped silently and colour
// components above 255 (below 0) show as 255 (0). Key waits may leave the program when the user
// closes the window or a headless key script is used up; that is done by the platform through
// platform::ProgramExit, which the process entry (platform::runProgram, below) catches. The key
// codes the programs compare with are platform::key (platform/core/keys.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/core/console_gather.h"
#include "platform/core/keys.h"
#include "platform/core/number_text.h"
#include "platform/core/program_exit.h"

namespace platform {

// Length of the text in a buffer of capacity n: up to its 0 byte, at most n.
inline std::size_t textLength(const char* s, std::size_t n) {
  const void* end = std::memchr(s, 0, n);
  return end ? static_cast<std::size_t>(static_cast<const char*>(end) - s) : n;
}

void writeWindowText(const char* s, std::size_t n);
void readWindowLine(char* s, std::size_t capacity, int limit, std::uint8_t& res);

}  // namespace platform

// ---- Graphics window --------------------------------------------------------------------

void ColorPlane_Open();
void ColorPlane_Close();
// Whole picture white.
void ColorPlane_Clear();
// Drawing is always shown within one display frame; kept for the programs that ask for it.
void ColorPlane_SetScreenUpdate(std::int16_t on);
void ColorPlane_SetForeColor(std::int16_t r, std::int16_t g, std::int16_t b);
void ColorPlane_SetBackColor(std::int16_t r, std::int16_t g, std::int16_t b);
void ColorPlane_Dot(std::int16_t x, std::int16_t y, std::int16_t mode);
// Both ends included.
void ColorPlane_Line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                     std::int16_t mode);
// One-pixel outline; mode 1 in the drawing colour, mode 2 in white.
void ColorPlane_Box(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                    std::int16_t mode);
// Filled, edges included.
void ColorPlane_Bar(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                    std::int16_t mode);
// Off the picture reads as white.
void ColorPlane_GetDot(std::int16_t x, std::int16_t y, std::int16_t& r, std::int16_t& g,
                       std::int16_t& b);
// (x, y) is the top-left corner of the next character cell.
void ColorPlane_GotoXY(std::int16_t x, std::int16_t y);

template <std::size_t N>
void ColorPlane_WriteStr(const char (&s)[N]) {
  platform::writeWindowText(s, platform::textLength(s, N));
}

// To x 0, 20 pixels lower.
void ColorPlane_WriteLn();

// Reads a typed line at the text position, echoed, ended by Enter, at most n characters (and
// never more than the buffer holds). The buffer starts empty; res is set to 0.
template <std::size_t N>
void ColorPlane_ReadStr(char (&s)[N], std::int16_t n, std::uint8_t& res) {
  platform::readWindowLine(s, N, n, res);
}

bool ColorPlane_KeyPressed();
unsigned char ColorPlane_ReadKey();

// ---- Text console -------------------------------------------------------------------------

void Display_ClrScr();

template <std::size_t N>
void Display_WriteStr(const char (&s)[N]) {
  platform::writeConsoleText(s, platform::textLength(s, N));
}

inline void Display_WriteChar(char c) {
  platform::writeConsoleText(&c, 1);
}
inline void Display_WriteLn() {
  platform::writeConsoleText("\n", 1);
}
// v right-aligned in w columns, blank-padded, wider when needed.
inline void Display_WriteInt(std::int32_t v, std::int16_t w) {
  platform::writeConsoleInteger(v, w);
}
bool Display_KeyPressed();
unsigned char Display_ReadKey();
void Display_FlushKeyBuffer();
// Drops the waiting keys that stand before the first waiting typed key `code`, so that it is
// read next; the keys behind it keep their order. Nothing happens when no such key waits. A
// program that reads one key per step of its work finds an Esc typed behind many others.
void Display_SkipToKey(unsigned char code);

// ---- Maths, number text, clock --------------------------------------------------------

double Float_Sin(float a);
double Float_Cos(float a);
// Each call also costs 1 us of the pacing clock: counted loops of it set the programs' pace.
float Float_Sqrt(float x);
double Float_SqrtL(double x);
double Float_TanL(double a);
double Float_ArcTanL(double t);

// x with k decimals, right-aligned in at least n characters (like printf's %*.*f).
template <std::size_t N>
void Float_StrF(double x, std::int16_t n, std::int16_t k, char (&s)[N]) {
  platform::formatFixed(x, n, k, s, N);
}

// Blanks around, a sign, digits, one decimal point or comma; anything else gives NaN.
template <std::size_t N>
double Float_Val(const char (&s)[N]) {
  return platform::parseNumber(s, platform::textLength(s, N));
}

template <std::size_t N>
void Strings_Str(std::int32_t v, char (&s)[N]) {
  platform::formatInteger(v, s, N);
}

void Utils_GetTime(std::int16_t& sec, std::int16_t& min, std::int16_t& hour);

// ---- Start-up ----------------------------------------------------------------------------

using HINSTANCE = void*;

struct CommandLine {
  int argc;
  char** argv;
};

void IOManage_CreateApp();
void Param_Parse(const CommandLine& commandLine);
// 1: run the program's main procedure; 0: do not (help, version, or a bad command line).
int IOManage_RunApp(HINSTANCE instance, const CommandLine& commandLine, int showMode);
// Writes what the run leaves behind (screenshot, logs), restores the terminal; the exit status.
int IOManage_EndApp();

// ---- The few window-system calls the programs make ------------------------------------------

using HWND = void*;
using BOOL = int;
using UINT = unsigned int;
inline constexpr int SW_MAXIMIZE = 3;
inline constexpr UINT MB_ICONEXCLAMATION = 0x30;

HWND GetActiveWindow();
BOOL ShowWindow(HWND window, int command);
// Queues a short warning tone and returns at once.
BOOL MessageBeep(UINT type);

// ---- The process entry --------------------------------------------------------------------

namespace platform {

// What --help tells about a program, in German and UTF-8: one line saying what it does, and its
// keys, one a line ("  Enter   what it does").
struct ProgramHelp {
  const char* summary = "";
  const char* keys = "";
};

// The start-up sequence: IOManage_CreateApp, Param_Parse, IOManage_RunApp and, only when that
// reports 1, progMain; then IOManage_EndApp. Returns the process exit status.
int runProgram(const char* name, int argc, char** argv, void (*progMain)(),
               const ProgramHelp& help = {});

}  // namespace platform
