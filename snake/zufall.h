// zufall.h - module Zufall: the pseudo-random numbers of the snake game.
//
// Multiplicative congruential generator z := 16807 * z mod (2^31 - 1), stepped with Schrage's
// method so that no intermediate value leaves 32 bits. Seeded once per program start from the
// minute and second of the clock (Modulstart).
#pragma once

#include <cstdint>

namespace Zufall {

// Generator state; 0 until Init, then always in 1 .. 2147483646.
extern std::int32_t z;

// State := the fixed start value 314159.
void Init();
// Advances the state by sek * (min + sek) steps of the clock's current time of day.
void Randomize();
// One step; a whole number in 0 .. zahl - 1 (zahl >= 1).
std::int32_t RandomInt(std::int32_t zahl);
// One step; a real in (0, 1].
float RandomReal();

// The module initialisation, called by Snake::ProgMain before anything else: Init, Randomize.
void Modulstart();

}  // namespace Zufall
