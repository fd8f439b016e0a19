// hanoi.cpp - the module Hanoi: menu, move listing, animated towers and the run summary.
//
// The console (Display_*) shows the menu, the listing and the summary; the graphics window
// exists only during an animated run. Texts are Windows-1252 bytes. All state is module-level;
// nothing is allocated.
#include "hanoi/hanoi.h"

#include <cstdio>
#include <cstring>

#include "platform/platform.h"

namespace Hanoi {

std::int16_t anzahl;
bool ani;
std::int32_t p;
unsigned char dummyChar;
std::int32_t z;
std::int16_t sec2, min2, hour2;
std::int16_t sec, min, hour;
char animation[4];
unsigned char taste;
bool end;
std::int16_t h, r, hA, hB, hC, i, j;
float q;

namespace {

using platform::key::kEnter, platform::key::kEsc, platform::key::kLeft, platform::key::kRight,
    platform::key::kF1;
constexpr unsigned char kPlus = '+', kMinus = '-';

// x of a peg's middle.
std::int16_t Mitte(char peg) {
  switch (peg) {
    case 'A':
      return 148;
    case 'B':
      return 300;
    default:
      return 446;
  }
}

// The y at which the next disc put on the peg will lie.
std::int16_t& Hoehe(char peg) {
  switch (peg) {
    case 'A':
      return hA;
    case 'B':
      return hB;
    default:
      return hC;
  }
}

void Farbe(std::int16_t rot, std::int16_t gruen, std::int16_t blau) {
  ColorPlane_SetForeColor(rot, gruen, blau);
  ColorPlane_SetBackColor(rot, gruen, blau);
}

// Disc k on the peg at its current height; the height rises by h.
void ScheibeAuflegen(std::int16_t k, char peg) {
  const std::int16_t m = Mitte(peg);
  std::int16_t& y = Hoehe(peg);
  Farbe(200, 13 * k, 0);
  ColorPlane_Bar(m - 8 - k * r, y, m + 8 + k * r, y + h, 1);
  y += h;
}

// Clears the top disc of the peg, wider than any disc, and repairs the post behind it.
void ScheibeAbnehmen(char peg) {
  const std::int16_t m = Mitte(peg);
  std::int16_t& y = Hoehe(peg);
  Farbe(255, 255, 255);
  ColorPlane_Bar(m - 75, y - h, m + 75, y, 1);
  Farbe(0, 0, 0);
  ColorPlane_Bar(m - 2, y - h, m + 2, y, 1);
  y -= h;
}

// One poll per move; Esc asks the running solution to stop, any other key withdraws that. An
// Esc typed behind other keys counts at once: the keys before it would only be dropped.
void TasteAbfragen() {
  Display_SkipToKey(kEsc);
  if (Display_KeyPressed()) dummyChar = Display_ReadKey();
}

void Menuseite() {
  Display_WriteStr("                             Der Turm von Hanoi");
  Display_WriteLn();
  Display_WriteStr(
      "                             "
      "\xAF\xAF\xAF\xAF\xAF\xAF\xAF\xAF\xAF\xAF\xAF\xAF\xAF\xAF\xAF\xAF\xAF\xAF");
  Display_WriteLn();
  Display_WriteLn();
  Display_WriteLn();
  Display_WriteLn();
  Display_WriteStr("                                  Scheiben");
  Display_WriteLn();
  Display_WriteStr("                                 <  ");
  Display_WriteInt(anzahl, 3);
  Display_WriteStr("   >");
  Display_WriteLn();
  Display_WriteLn();
  Display_WriteLn();
  std::memcpy(animation, ani ? " AN" : "AUS", sizeof animation);
  Display_WriteStr("                           Animation ");
  Display_WriteStr(animation);
  Display_WriteStr("     [F1]");
  Display_WriteLn();
  Display_WriteLn();
  Display_WriteStr("                                   Pause");
  Display_WriteLn();
  Display_WriteStr("                                 -  ");
  Display_WriteInt(p, 3);
  Display_WriteStr("   +");
  Display_WriteLn();
  Display_WriteLn();
  Display_WriteLn();
  Display_WriteLn();
  Display_WriteLn();
  Display_WriteStr("                           Start          [Enter]");
  Display_WriteLn();
  Display_WriteStr("                           Beenden          [ESC]");
  Display_WriteLn();
}

}  // namespace

void ProgMain() {
  p = 50;
  anzahl = 3;
  ani = true;
  Menu();
}

void Menu() {
  do {
    dummyChar = 'a';
    Display_ClrScr();
    Menuseite();
    taste = Display_ReadKey();
    switch (taste) {
      case kEnter:
        Start();
        break;
      case kEsc:
        end = true;
        break;
      case kLeft:
        if (--anzahl == 0) anzahl = 20;
        break;
      case kRight:
        if (++anzahl == 21) anzahl = 1;
        break;
      case kPlus:
        if (++p == 101) p = 0;
        break;
      case kMinus:
        if (--p == -1) p = 100;
        break;
      case kF1:
        ani = !ani;
        break;
      default:
        break;
    }
  } while (!end);
}

void Start() {
  Display_ClrScr();
  Utils_GetTime(sec, min, hour);
  sec2 = sec;
  min2 = min;
  hour2 = hour;
  if (ani) {
    AniStart();
  } else {
    Turm(anzahl, 'A', 'B', 'C');
    Zusammenfassung();
  }
  z = 0;
  // The key that ended the summary must not act in the menu.
  Display_FlushKeyBuffer();
}

void Turm(std::int16_t scheibe, char von, char nach, char hi) {
  if (scheibe <= 0) return;
  Turm(scheibe - 1, von, hi, nach);
  Display_WriteStr("Scheibe ");
  Display_WriteInt(scheibe, 3);
  Display_WriteStr(" von ");
  Display_WriteChar(von);
  Display_WriteStr(" nach ");
  Display_WriteChar(nach);
  Display_WriteLn();
  ++z;
  TasteAbfragen();
  // A stopped level still made its own move; it skips only the second half.
  if (dummyChar == kEsc) scheibe = 0;
  Turm(scheibe - 1, hi, nach, von);
}

void AniStart() {
  ColorPlane_Open();
  // Without a display (a session over SSH) the run is listed instead.
  if (GetActiveWindow() == nullptr) {
    Display_WriteStr(
        "Kein Grafikbildschirm: die Z\xFC"
        "ge werden aufgelistet.");
    Display_WriteLn();
    Turm(anzahl, 'A', 'B', 'C');
    Zusammenfassung();
    return;
  }
  // h ends as the whole part of 20 / anzahl, compared in real numbers.
  h = 0;
  for (i = 1; static_cast<float>(i) <= 20.0f / static_cast<float>(anzahl); ++i) ++h;
  r = 2 * h;
  h = 9 * h;
  if (h > 20) h = 20;
  hA = 40;
  hB = 40;
  hC = 40;
  // Base and posts in the new window's drawing colour.
  ColorPlane_Bar(10, 35, 600, 39, 1);
  ColorPlane_Bar(146, 35, 150, 230, 1);
  ColorPlane_Bar(298, 35, 302, 230, 1);
  ColorPlane_Bar(444, 35, 448, 230, 1);
  for (i = -anzahl; i <= -1; ++i) ScheibeAuflegen(-i, 'A');
  AniTurm(anzahl, 'A', 'B', 'C');
  Zusammenfassung();
  ColorPlane_Close();
}

void AniTurm(std::int16_t scheibe, char von, char nach, char hi) {
  if (scheibe <= 0) return;
  AniTurm(scheibe - 1, von, hi, nach);
  // The pause is counted work: the platform's pacing makes it p * p ms. Once Esc has stopped
  // the run, the moves that remain are made without it.
  if (dummyChar != kEsc) {
    for (i = 1; i <= 100 * p; ++i) {
      for (j = 1; j <= 10 * p; ++j) q = Float_Sqrt(9.0f);
    }
  }
  Display_WriteInt(scheibe, 3);
  Display_WriteChar(von);
  Display_WriteChar(nach);
  Display_WriteStr("   ");
  ScheibeAbnehmen(von);
  ScheibeAuflegen(scheibe, nach);
  Farbe(0, 0, 0);
  ++z;
  TasteAbfragen();
  if (dummyChar == kEsc) scheibe = 0;
  AniTurm(scheibe - 1, hi, nach, von);
}

void Zusammenfassung() {
  Display_WriteLn();
  if (z == 1) {
    Display_WriteStr("     1 Zug");
  } else {
    Display_WriteInt(z, 6);
    Display_WriteStr(
        " Z\xFC"
        "ge");
  }
  Display_WriteLn();
  Utils_GetTime(sec, min, hour);
  Laufzeit();
  Display_WriteStr("Zeit (h:m:s): ");
  Display_WriteInt(hour, 1);
  Display_WriteChar(':');
  Display_WriteInt(min, 2);
  Display_WriteChar(':');
  Display_WriteInt(sec, 2);
  if (GetActiveWindow() != nullptr) FensterZusammenfassung();
  // The platform blocks briefly inside each idle poll, so this loop costs no CPU.
  while (!Display_KeyPressed()) {
  }
}

// After an animated run the window stands in front of the terminal: the summary shows in it
// too, above the towers, and a key in either goes on.
void FensterZusammenfassung() {
  char zeile[48];
  ColorPlane_SetForeColor(0, 0, 0);
  ColorPlane_SetBackColor(255, 255, 255);
  if (z == 1) {
    std::snprintf(zeile, sizeof zeile, "     1 Zug");
  } else {
    std::snprintf(zeile, sizeof zeile, "%6d Z\xFCge", static_cast<int>(z));
  }
  ColorPlane_GotoXY(200, 480);
  ColorPlane_WriteStr(zeile);
  std::snprintf(zeile, sizeof zeile, "Zeit (h:m:s): %d:%2d:%2d", hour, min, sec);
  ColorPlane_GotoXY(200, 450);
  ColorPlane_WriteStr(zeile);
  ColorPlane_GotoXY(200, 400);
  ColorPlane_WriteStr("weiter mit einer Taste");
}

void Laufzeit() {
  sec -= sec2;
  min -= min2;
  hour -= hour2;
  if (sec < 0) {
    sec += 60;
    --min;
  }
  if (min < 0) {
    min += 60;
    --hour;
  }
  // A run across midnight.
  if (hour < 0) hour += 24;
}

}  // namespace Hanoi
