// main.cpp - the process entry of snake: the platform's start-up sequence around ProgMain.
#include "platform/platform.h"
#include "snake/snake.h"

namespace {

constexpr platform::ProgramHelp kHelp = {
    "snake – das Schlangenspiel: die Schlange frisst Futter und darf weder den Rahmen noch "
    "sich selbst berühren.",
    "  Enter           im Menü: Spiel beginnen; im Spiel: Pause (in der Pause: ein Schritt)\n"
    "  Cursortasten    Richtung wählen\n"
    "  4 / 8           links / rechts abbiegen\n"
    "  F1              Geschwindigkeit 1, 2 oder 3 wählen\n"
    "  F2              Anleitung\n"
    "  Esc             im Menü: Programm beenden\n"
    "  F11, Alt+Enter  Vollbild an / aus\n"};

}  // namespace

int main(int argc, char** argv) {
  return platform::runProgram("snake", argc, argv, Snake::ProgMain, kHelp);
}
