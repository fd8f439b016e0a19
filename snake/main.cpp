// main.cpp - the process entry of snake: the platform's start-up sequence around ProgMain.
#include "platform/platform.h"
#include "snake/snake.h"

namespace {

// The help texts handed to runProgram: a one-line description of the game and the list of keys.
constexpr platform::ProgramHelp kHelp = {
    "snake – das Schlangenspiel: fressen, ohne Rahmen oder Schlange zu berühren.",
    "  Enter           im Menü: Spiel beginnen; im Spiel: Pause (dann: ein Schritt)\n"
    "  Cursortasten    Richtung wählen\n"
    "  4 / 8           links / rechts abbiegen\n"
    "  F1              Geschwindigkeit 1, 2 oder 3 wählen\n"
    "  F2              Anleitung\n"
    "  Esc             im Menü: Programm beenden\n"
    "  F11, Alt+Enter  Vollbild an / aus\n"
    "Das Schließen des Fensters beendet das Programm. Ist das Fenster minimiert oder\n"
    "ohne Fokus, hält das Spiel an und geht nach einer Taste im Fenster weiter.\n"};

}  // namespace

int main(int argc, char** argv) {
  // The program name, the arguments and Snake::ProgMain go to runProgram; its return value becomes
  // the process exit status.
  return platform::runProgram("snake", argc, argv, Snake::ProgMain, kHelp);
}
