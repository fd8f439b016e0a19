// bildschirm.cpp - module Snake: playfield frame, food, instructions page, speed delay, score
// line, window maximising and the warning beep.
#include <cstddef>
#include <initializer_list>

#include "platform/platform.h"
#include "snake/snake.h"

namespace Snake {

// ---- Speed and score ------------------------------------------------------------------

void GeschwindigkeitsBremse(std::int8_t x) {
  // Any code other than 12 or 2 gives 5000 iterations, including codes outside 1..3.
  const std::int32_t y = x == 12 ? 10000 : x == 2 ? 2000 : 5000;
  // Float_Sqrt charges the platform's pacing clock: this loop is the game's time base.
  [[maybe_unused]] float q;
  for (std::int32_t i = 1; i <= y; ++i) q = Float_Sqrt(9.0f);
}

float Punkte_add(std::int8_t menu_set_V) {
  // Level 3 gives 14.999999 rather than 15. The score line still prints it as 15, because
  // print_punkte shows no decimals.
  const float faktor = menu_set_V == 1 ? 0.5f : menu_set_V == 3 ? 1.4999999f : 1.0f;
  return 10.0f * faktor;
}

void print_punkte(float punkte) {
  char PunkteTXT[20];
  ColorPlane_GotoXY(0, 550);
  // Width 5 and 0 decimals, so 30 becomes "   30".
  Float_StrF(punkte, 5, 0, PunkteTXT);
  ColorPlane_WriteStr("Score: ");
  ColorPlane_WriteStr(PunkteTXT);
}

// ---- Screens and sound ----------------------------------------------------------------

void Spielfeld() {
  // The horizontal lines run only from x 20 to 780. The vertical lines at x 17..20 and 780..783
  // fill the corners over the full height 17..503. Each tick redraws the frame, which repairs
  // corners cleared by the tail erase box.
  for (std::int16_t y : {20, 19, 18, 17, 500, 501, 502, 503}) ColorPlane_Line(20, y, 780, y, 1);
  for (std::int16_t x : {20, 19, 18, 17, 780, 781, 782, 783}) ColorPlane_Line(x, 17, x, 503, 1);
}

void Futter(std::int16_t X, std::int16_t Y) {
  // The offsets 0, 1, 2 give outlines X..X+5, X+1..X+4 and X+2..X+3. The offsets -1 and -2 give
  // X-1..X+6 and X-2..X+7. Together they fill a 10 x 10 square.
  for (int d : {0, 1, 2, -1, -2}) {
    ColorPlane_Box(static_cast<std::int16_t>(X + d), static_cast<std::int16_t>(Y + d),
                   static_cast<std::int16_t>(X + 5 - d), static_cast<std::int16_t>(Y + 5 - d), 1);
  }
}

namespace {

constexpr char kAnleitung1[] = "                ANLEITUNG";
constexpr char kAnleitung2[] = "                \xAF\xAF\xAF\xAF\xAF\xAF\xAF\xAF\xAF";
constexpr char kAnleitung3[] =
    " Schlange zum Fressen f\xFC"
    "hren, damit sie w\xE4"
    "chst. Die Tasten  ";
constexpr char kAnleitung4[] = " Cursor Up/Down und Cusror Left/Right steuern die Schlange. ";
constexpr char kAnleitung5[] =
    " Anhalten ist mit der Taste [Enter] m\xF6"
    "glich, aufgehoben wird";
constexpr char kAnleitung6[] = " sie durch eine beliebig andere Taste. Umkehren ist nicht   ";
constexpr char kAnleitung7[] =
    " m\xF6"
    "glich. Nicht in die Wand oder den eigenen Schwanz bei\xDF"
    "en!";
constexpr char kAnleitung9[] =
    "             [Zur\xFC"
    "ck zum Spiel]";
static_assert(sizeof kAnleitung1 == 26 && sizeof kAnleitung2 == 26);
static_assert(sizeof kAnleitung3 == 61 && sizeof kAnleitung4 == 61 && sizeof kAnleitung5 == 61 &&
              sizeof kAnleitung6 == 61 && sizeof kAnleitung7 == 61);
static_assert(sizeof kAnleitung9 == 32);

constexpr char kLeer25[] = "                         ";
constexpr char kLeer36[] = "                                    ";
constexpr char kLeer60[] = "                                                            ";
static_assert(sizeof kLeer25 == 26 && sizeof kLeer36 == 37 && sizeof kLeer60 == 61);

template <std::size_t N>
void Zeile(const char (&text)[N]) {
  ColorPlane_WriteStr(text);
  ColorPlane_WriteLn();
}

}  // namespace

void Anleitung() {
  ColorPlane_GotoXY(0, 400);
  Zeile(kAnleitung1);
  Zeile(kAnleitung2);
  Zeile(kAnleitung3);
  Zeile(kAnleitung4);
  Zeile(kAnleitung5);
  Zeile(kAnleitung6);
  Zeile(kAnleitung7);
  ColorPlane_WriteLn();
  ColorPlane_SetForeColor(255, 0, 0);
  ColorPlane_WriteStr(kAnleitung9);
  ColorPlane_SetForeColor(0, 0, 0);
  // The key that closes the page stays for the menu, which acts on it.
  while (!ColorPlane_KeyPressed()) {
  }
  // This restarts at the same origin and blanks in the same row order. The empty line before
  // kLeer36 matches the one at 390, so the 36 spaces land on the row of kAnleitung9.
  ColorPlane_GotoXY(0, 400);
  Zeile(kLeer25);
  Zeile(kLeer25);
  for (int i = 0; i < 5; ++i) Zeile(kLeer60);
  ColorPlane_WriteLn();
  Zeile(kLeer36);
}

void Vollbild() {
  // The result of the window call is discarded; the game goes on whether or not maximising
  // succeeds.
  static_cast<void>(ShowWindow(GetActiveWindow(), SW_MAXIMIZE));
}

void TerminalBell() {
  static_cast<void>(MessageBeep(MB_ICONEXCLAMATION));
}

}  // namespace Snake
