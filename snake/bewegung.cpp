// bewegung.cpp - module Snake: head movement, the blue band, the trail and the collision test.
//
// The body exists only as blue pixels: Zeichnen paints it, Schwanzende wipes the tail end, and
// Tot reads the pixel ahead of the head.
#include <cmath>

#include "platform/platform.h"
#include "snake/snake.h"

namespace Snake {

// ---- Head movement and the band --------------------------------------------------------

float Bogen(float grad) {
  return grad / 180.0f * 3.1415925f;
}

std::int16_t Round(float x) {
  const double v = x < 0.0f ? -std::floor(-static_cast<double>(x) + 0.5)
                            : std::floor(static_cast<double>(x) + 0.5);
  // Only window coordinates come here; the clamp keeps anything else defined.
  if (!(v > -32768.0)) return v < 0.0 ? -32768 : 0;
  if (v > 32767.0) return 32767;
  return static_cast<std::int16_t>(v);
}

void StreckenVorgabe(float aktX, float aktY, float& neuX, float& neuY) {
  const float r = Bogen(Snake.winkel);
  neuX = static_cast<float>(aktX + 1.0 * Float_Cos(r));
  neuY = static_cast<float>(aktY + 1.0 * Float_Sin(r));
}

void Zeichnen(float aktX, float aktY, float neuX, float neuY, float winkel) {
  ColorPlane_SetForeColor(0, 0, 255);
  if (winkel == 0.0f || winkel == 180.0f || winkel == 360.0f) {
    for (int d = -2; d <= 2; ++d) {
      ColorPlane_Line(Round(aktX), Round(aktY + d), Round(neuX), Round(neuY + d), 1);
    }
  } else if (winkel == 90.0f || winkel == 270.0f) {
    for (int d = -2; d <= 2; ++d) {
      ColorPlane_Line(Round(aktX + d), Round(aktY), Round(neuX + d), Round(neuY), 1);
    }
  }
  ColorPlane_SetForeColor(0, 0, 0);
}

// ---- The trail ------------------------------------------------------------------------

namespace {

glied& Eintrag(std::int32_t schritt) {
  return Schlange[static_cast<std::uint32_t>(schritt) % kSchlangeGroesse];
}

}  // namespace

void Speichern(std::int32_t laenge, float aktX, float aktY) {
  Eintrag(laenge) =
      glied{aktX, aktY, aktX + 1.0f, aktY, aktX, aktY + 1.0f, aktX + 1.0f, aktY + 1.0f};
}

void Schwanzende(std::int32_t laenge, std::int32_t zaehler, std::int32_t wahre_laenge) {
  const std::int64_t k = static_cast<std::int64_t>(laenge) - zaehler;
  // Steps 0 and 1 are never recorded in a game: they read as the origin, outside the frame.
  const glied schwanz = k < 2 ? glied{} : Eintrag(static_cast<std::int32_t>(k));
  if (zaehler < wahre_laenge) return;
  ColorPlane_Box(static_cast<std::int16_t>(Round(schwanz.X1) - 3),
                 static_cast<std::int16_t>(Round(schwanz.Y1) + 3),
                 static_cast<std::int16_t>(Round(schwanz.X4) + 3),
                 static_cast<std::int16_t>(Round(schwanz.Y4) - 3), 2);
}

void Weiterzaehlen() {
  // Far beyond any real game the step number drops by a multiple of the ring size, which keeps
  // every ring position and keeps it above the two unrecorded steps.
  if (laenge >= (1 << 30)) laenge -= 1 << 29;
  laenge = laenge + 1;
  zaehler = zaehler + 1;
  if (zaehler > wahre_laenge) zaehler = wahre_laenge;
}

// ---- Collision test -------------------------------------------------------------------

bool Tot(float aktX, float aktY, float winkel) {
  const float a = Bogen(winkel);
  const float wX = static_cast<float>(aktX + 2.5 * Float_Cos(a));
  const float wY = static_cast<float>(aktY + 2.5 * Float_Sin(a));
  std::int16_t r = 0, g = 0, b = 0;
  ColorPlane_GetDot(Round(wX), Round(wY), r, g, b);
  const bool wand = r == 0 && g == 0 && b == 0;
  const bool koerper = r == 0 && g == 0 && b == 255;
  if (!wand && !koerper) return false;
  for (int i = 0; i < 7; ++i) TerminalBell();
  return true;
}

}  // namespace Snake
