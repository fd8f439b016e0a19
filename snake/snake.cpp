// snake.cpp - module Snake: its state and the course of the program: menu, speed prompt, ready
// wait, ticks of play, pause, food, game over.
//
// One tick of play does its work in a fixed order, since several steps read pixels that others
// draw: frame, delay, collision test, key, heading, next position, counters, band piece, trail,
// tail, food, eating test, head move, score.
#include "snake/snake.h"

#include "platform/platform.h"
#include "snake/zufall.h"

namespace Snake {

kopf Snake;
glied Schlange[kSchlangeGroesse];

std::int8_t menu_set_V = 2;
std::int8_t geschwindigkeit = 5;
char einerARRAY[10] = "2";
float punkte_add = 0.0f;
bool ende = false;

bool tot = false;
std::int32_t zaehler = 1;
std::int32_t laenge = 1;
std::int32_t wahre_laenge = 300;
bool neue_box = true;
float punkte = 0.0f;
float neuX, neuY;
float z_x, z_y;
std::int16_t dotX, dotY;
std::int16_t r, g, b;
unsigned char menu, einerTXT, taste;

namespace {

namespace key = platform::key;
constexpr unsigned char kEnter = key::kEnter, kEsc = key::kEsc, kLinks = key::kLeft,
                        kHoch = key::kUp, kRechts = key::kRight, kRunter = key::kDown,
                        kF1 = key::kF1, kF2 = key::kF2;

constexpr char kLeer5[] = "     ";
constexpr char kLeer19[] = "                   ";
constexpr char kLeer20[] = "                    ";
static_assert(sizeof kLeer5 == 6 && sizeof kLeer19 == 20 && sizeof kLeer20 == 21);

constexpr char kTitel[] = "Snake by Murkelo";
constexpr char kTitelStrich[] = "\xAF\xAF\xAF\xAF\xAF\xAF\xAF\xAF\xAF\xAF\xAF\xAF\xAF\xAF\xAF\xAF";
constexpr char kTempoZeile[] = "Geschwindigkeit:[F1] akt: ";
static_assert(sizeof kTitelStrich == sizeof kTitel);

// Tick steps that can end the game.
enum class Ausgang { weiter, spielende };

// Lines 1 to 3 of the menu and of the game header.
void Kopf() {
  ColorPlane_GotoXY(250, 650);
  ColorPlane_WriteStr(kTitel);
  ColorPlane_WriteLn();
  ColorPlane_GotoXY(250, 630);
  ColorPlane_WriteStr(kTitelStrich);
  ColorPlane_WriteLn();
  ColorPlane_WriteLn();
  ColorPlane_WriteStr(kTempoZeile);
  ColorPlane_WriteStr(einerARRAY);
  ColorPlane_WriteLn();
}

void Menuezeilen() {
  Kopf();
  ColorPlane_WriteStr("Anleitung: [F2]");
  ColorPlane_WriteLn();
  ColorPlane_WriteStr("Start: [ENTER]");
  ColorPlane_WriteLn();
  ColorPlane_WriteStr("Beenden: [ESC]");
  ColorPlane_WriteLn();
}

// Overwrites the menu's lines 4 to 6 in place.
void Spielkopf() {
  Kopf();
  ColorPlane_WriteStr("Pause: [ENTER] ");
  ColorPlane_WriteLn();
  ColorPlane_WriteStr(kLeer20);
  ColorPlane_WriteLn();
  ColorPlane_WriteStr(kLeer20);
}

// F1 in the menu or during play: one key, taken; only 1, 2 and 3 change the level.
void Geschwindigkeitswahl() {
  ColorPlane_GotoXY(250, 590);
  ColorPlane_WriteStr("[1/2/3]: ");
  einerTXT = ColorPlane_ReadKey();
  if (einerTXT == '1') menu_set_V = 1;
  if (einerTXT == '2') menu_set_V = 2;
  if (einerTXT == '3') menu_set_V = 3;
  Strings_Str(menu_set_V, einerARRAY);
  ColorPlane_WriteStr(einerARRAY);
  ColorPlane_GotoXY(0, 590);
  ColorPlane_WriteStr(kTempoZeile);
  ColorPlane_WriteStr(einerARRAY);
  ColorPlane_WriteStr(kLeer19);
  geschwindigkeit = menu_set_V == 1 ? 12 : menu_set_V == 3 ? 2 : 5;
}

// Polls until a key waits; the key stays for the next reader.
void AufTasteWarten() {
  while (!ColorPlane_KeyPressed()) {
  }
}

void Pause() {
  ColorPlane_GotoXY(260, 550);
  ColorPlane_WriteStr("Pause");
  AufTasteWarten();
  ColorPlane_GotoXY(260, 550);
  ColorPlane_WriteStr(kLeer5);
}

void Steuern() {
  switch (taste) {
    case kLinks:
      Snake.winkelNeu = 180.0f;
      break;
    case kHoch:
      Snake.winkelNeu = 90.0f;
      break;
    case kRechts:
      Snake.winkelNeu = 0.0f;
      break;
    case kRunter:
      Snake.winkelNeu = 270.0f;
      break;
    case '4':
      Snake.winkelNeu = Snake.winkel + 90.0f;
      if (Snake.winkelNeu > 360.0f) Snake.winkelNeu = 90.0f;
      break;
    case '8':
      Snake.winkelNeu = Snake.winkel - 90.0f;
      if (Snake.winkelNeu < 0.0f) Snake.winkelNeu = 270.0f;
      break;
    case kEnter:
      Pause();
      break;
    case kF1:
      Geschwindigkeitswahl();
      break;
    default:
      break;
  }
}

void FutterSetzen() {
  ColorPlane_SetForeColor(255, 0, 0);
  do {
    z_x = static_cast<float>(Zufall::RandomInt(730) + 30);
    z_y = static_cast<float>(Zufall::RandomInt(465) + 30);
    dotX = Round(z_x);
    dotY = Round(z_y);
    ColorPlane_GetDot(dotX, dotY, r, g, b);
  } while (!(r == 255 && g == 255 && b == 255));
  Futter(Round(z_x), Round(z_y));
  ColorPlane_SetForeColor(0, 0, 0);
  neue_box = false;
}

bool Trifft(std::int16_t px, std::int16_t py) {
  const std::int16_t X = Round(z_x), Y = Round(z_y);
  return X - 3 <= px && px <= X + 8 && Y - 3 <= py && py <= Y + 8;
}

// Probes the new head position and two points beside it; the head has not moved yet.
bool Gefressen() {
  const double dx = Float_Cos(Bogen(Snake.winkel));
  const double dy = Float_Sin(Bogen(Snake.winkel));
  return Trifft(Round(static_cast<float>(Snake.aktX + dx)),
                Round(static_cast<float>(Snake.aktY + dy))) ||
         Trifft(Round(static_cast<float>(Snake.aktX + 2 + dx)),
                Round(static_cast<float>(Snake.aktY + 2 + dy))) ||
         Trifft(Round(static_cast<float>(Snake.aktX - 2 + dx)),
                Round(static_cast<float>(Snake.aktY - 2 + dy)));
}

void Fressen() {
  neue_box = true;
  if (wahre_laenge + 25 <= kLaengeMax) wahre_laenge += 25;
  ColorPlane_SetForeColor(255, 255, 255);
  Futter(Round(z_x), Round(z_y));
  ColorPlane_SetForeColor(0, 0, 0);
  TerminalBell();
  TerminalBell();
  punkte_add = Punkte_add(menu_set_V);
}

Ausgang Takt() {
  Spielfeld();
  GeschwindigkeitsBremse(geschwindigkeit);
  tot = Tot(Snake.aktX, Snake.aktY, Snake.winkel);
  if (ColorPlane_KeyPressed()) {
    taste = ColorPlane_ReadKey();
    Steuern();
    // Only this direction is caught: 180 then 0, 270 then 90, 360 then 180.
    if (Snake.winkel == Snake.winkelNeu + 180.0f) return Ausgang::spielende;
  }
  Snake.winkel = Snake.winkelNeu;
  StreckenVorgabe(Snake.aktX, Snake.aktY, neuX, neuY);
  Weiterzaehlen();
  Zeichnen(Snake.aktX, Snake.aktY, neuX, neuY, Snake.winkelNeu);
  Speichern(laenge, Snake.aktX, Snake.aktY);
  Schwanzende(laenge, zaehler, wahre_laenge);
  if (neue_box) FutterSetzen();
  if (Gefressen()) {
    Fressen();
  } else {
    neue_box = false;
    ColorPlane_SetForeColor(255, 0, 0);
    Futter(Round(z_x), Round(z_y));
    ColorPlane_SetForeColor(0, 0, 0);
  }
  Snake.aktX = neuX;
  Snake.aktY = neuY;
  punkte += punkte_add;
  punkte_add = 0.0f;
  print_punkte(punkte);
  return tot ? Ausgang::spielende : Ausgang::weiter;
}

void GameOver() {
  ColorPlane_GotoXY(260, 550);
  ColorPlane_SetForeColor(255, 0, 0);
  ColorPlane_WriteStr("Game Over!");
  ColorPlane_SetForeColor(0, 0, 0);
  taste = ColorPlane_ReadKey();
}

void Spielstart() {
  ColorPlane_Clear();
  Snake = kopf{300.0f, 325.0f, 0.0f, 0.0f};
  ColorPlane_SetScreenUpdate(1);
  tot = false;
  zaehler = 1;
  laenge = 1;
  wahre_laenge = 300;
  neue_box = true;
  punkte = 0.0f;
}

// Returns when Enter starts a game or Esc sets ende.
void Menue() {
  Menuezeilen();
  for (;;) {
    menu = ColorPlane_ReadKey();
    if (menu == kF1) Geschwindigkeitswahl();
    if (menu == kF2) Anleitung();
    if (menu == kEsc) {
      ende = true;
      return;
    }
    if (menu == kEnter) return;
  }
}

}  // namespace

void ProgMain() {
  Zufall::Modulstart();
  ColorPlane_Open();
  Vollbild();
  menu_set_V = 2;
  Strings_Str(menu_set_V, einerARRAY);
  geschwindigkeit = 5;
  punkte_add = 0.0f;
  ende = false;
  for (;;) {
    Spielstart();
    Menue();
    Spielkopf();
    if (ende) {
      ColorPlane_Close();
      return;
    }
    Spielfeld();
    AufTasteWarten();
    while (Takt() == Ausgang::weiter) {
    }
    GameOver();
  }
}

}  // namespace Snake
