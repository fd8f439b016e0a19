// snake.h - module Snake: the pixel snake game, its screens and its state.
//
// ProgMain runs the whole program: menu, play, game over, until Esc in the menu. The game keeps
// no map: the body exists as blue pixels on the picture, and the collision test reads them back.
// The state is module-level (namespace scope) so that tests can set it up and look at it.
#pragma once

#include <cstdint>

namespace Snake {

// The head: position (whole pixels in play), heading of the current step, requested heading.
// Headings in degrees: 0 right, 90 up, 180 left, 270 down, 360 also right.
struct kopf {
  float aktX, aktY, winkel, winkelNeu;
};

// One recorded head point (x, y) as the four corners of its pixel: (x, y), (x+1, y), (x, y+1),
// (x+1, y+1). The tail erasing uses corners 1 and 4.
struct glied {
  float X1, Y1, X2, Y2, X3, Y3, X4, Y4;
};

// The trail is a ring indexed by step number modulo its size. Growth stops at kLaengeMax, so the
// newest wahre_laenge + 1 entries, the only ones ever read, are always distinct entries.
inline constexpr std::int32_t kSchlangeGroesse = 131072;
inline constexpr std::int32_t kLaengeMax = kSchlangeGroesse - 2;

extern kopf Snake;
extern glied Schlange[kSchlangeGroesse];

// Kept from game to game: the speed level (1..3), its delay code (12, 5, 2) and its text.
extern std::int8_t menu_set_V;
extern std::int8_t geschwindigkeit;
extern char einerARRAY[10];
extern float punkte_add;
extern bool ende;

// Set again at every game start.
extern bool tot;
extern std::int32_t zaehler;       // steps made, held at wahre_laenge
extern std::int32_t laenge;        // number of the current step
extern std::int32_t wahre_laenge;  // length the snake is to have, in steps
extern bool neue_box;
extern float punkte;
extern float neuX, neuY;
extern float z_x, z_y;  // anchor of the current food item
extern std::int16_t dotX, dotY;
extern std::int16_t r, g, b;
extern unsigned char menu, einerTXT, taste;

// The program's main procedure, called once by the start-up sequence.
void ProgMain();

// Degrees to radians, with the program's constant 3.1415925.
float Bogen(float grad);
// Nearest whole number, halves away from zero; the sum is formed in double precision.
std::int16_t Round(float x);

// The point one pixel ahead of (aktX, aktY) on the heading Snake.winkel.
void StreckenVorgabe(float aktX, float aktY, float& neuX, float& neuY);
// The blue band piece, five pixels wide, from the old to the new head position.
void Zeichnen(float aktX, float aktY, float neuX, float neuY, float winkel);

// Records the head point of step laenge in the trail.
void Speichern(std::int32_t laenge, float aktX, float aktY);
// Once zaehler reaches wahre_laenge, erases the piece recorded zaehler steps ago.
void Schwanzende(std::int32_t laenge, std::int32_t zaehler, std::int32_t wahre_laenge);
// Step 7 of a tick: the step number and the length counter move on.
void Weiterzaehlen();

// TRUE when the pixel ahead of the head is the frame (black) or the body (blue); then it
// sounds the bell seven times.
bool Tot(float aktX, float aktY, float winkel);

// The delay of one tick: 10000, 5000 or 2000 square roots for the codes 12, 5, 2.
void GeschwindigkeitsBremse(std::int8_t x);
// Points for one food item at the level: 5, 10, or just under 15.
float Punkte_add(std::int8_t menu_set_V);
// "Score: " and the score at (0, 550).
void print_punkte(float punkte);

// The playfield frame, four pixels thick, from (17, 17) to (783, 503), in the drawing colour.
void Spielfeld();
// The instructions page below the menu; returns when a key waits, leaving it unread.
void Anleitung();
void Vollbild();
void TerminalBell();

// The food item with anchor (X, Y): five outlines filling (X-2, Y-2) .. (X+7, Y+7), in the
// drawing colour.
void Futter(std::int16_t X, std::int16_t Y);

}  // namespace Snake
