// hanoi.h - the module Hanoi: the Tower of Hanoi on the text console, listed or animated.
//
// main.cpp calls ProgMain through the platform's start-up; the tests reach the state and the
// module-local procedures through the declarations below.
#pragma once

#include <cstdint>

namespace Hanoi {

// Settings, kept from run to run.
extern std::int16_t anzahl;  // discs, 1 to 20
extern bool ani;             // animated run instead of a listing
extern std::int32_t p;       // pause per animated move, 0 to 100

// One run: the last key read (27 asks the solver to stop) and the move counter.
extern unsigned char dummyChar;
extern std::int32_t z;

// Time of day at the start of a run; at its end, then the elapsed time.
extern std::int16_t sec2, min2, hour2;
extern std::int16_t sec, min, hour;

// Menu page.
extern char animation[4];
extern unsigned char taste;
extern bool end;

// Animated run: disc height, width step, next free y on each peg, loop counters, pause sink.
extern std::int16_t h, r, hA, hB, hC, i, j;
extern float q;

void ProgMain();
void Menu();

// Local to the module.
void Start();
void Turm(std::int16_t scheibe, char von, char nach, char hi);
// The animated run; with no display for the window, a listed run after a line saying so.
void AniStart();
void AniTurm(std::int16_t scheibe, char von, char nach, char hi);
// The closing block of every run: move count, elapsed time, wait for a key (left queued).
void Zusammenfassung();
void FensterZusammenfassung();
// Turns the end time in sec, min, hour into the time elapsed since sec2, min2, hour2.
void Laufzeit();

}  // namespace Hanoi
