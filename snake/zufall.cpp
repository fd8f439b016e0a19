// zufall.cpp - module Zufall: minimal-standard generator, integer and real draws, seeding.
#include "snake/zufall.h"

#include "platform/platform.h"

namespace Zufall {

std::int32_t z = 0;

namespace {

constexpr std::int32_t kStartwert = 314159;
constexpr std::int32_t kFaktor = 16807;
constexpr std::int32_t kModul = 2147483647;
constexpr std::int32_t kQuotient = 127773;  // kModul div kFaktor
constexpr std::int32_t kRest = 2836;        // kModul mod kFaktor

void Schritt() {
  const std::int32_t g = kFaktor * (z % kQuotient) - kRest * (z / kQuotient);
  z = g > 0 ? g : g + kModul;
}

}  // namespace

void Init() {
  z = kStartwert;
}

void Randomize() {
  std::int16_t sek = 0, min = 0, std = 0;
  Utils_GetTime(sek, min, std);
  const std::int16_t n = static_cast<std::int16_t>(sek * (min + sek));
  for (std::int16_t i = 1; i <= n; ++i) {
    [[maybe_unused]] float zufi = RandomReal();
  }
}

std::int32_t RandomInt(std::int32_t zahl) {
  Schritt();
  // z * (2^24 - 1) / 2^55 * zahl, exactly: the scale is the single-precision number just below
  // 2^-31, and the product needs up to 86 bits. The shift of a signed value rounds down.
  const __int128 produkt = static_cast<__int128>(z) * ((1 << 24) - 1) * zahl;
  return static_cast<std::int32_t>(produkt >> 55);
}

float RandomReal() {
  Schritt();
  return static_cast<float>(static_cast<double>(z) / 2147483520.0);
}

void Modulstart() {
  Init();
  Randomize();
}

}  // namespace Zufall
