// main.cpp - process entry of strahlbild: the platform's start-up sequence around ProgMain.
#include "platform/platform.h"
#include "strahlbild/strahlbild.h"

namespace {

// The summary line and the German key list handed to runProgram.
constexpr platform::ProgramHelp kHelp = {
    "strahlbild – Ablenkung eines Elektronenstrahls in der Kathodenstrahlröhre.",
    "  Enter                  weiter zur Einstellungsseite; dort: Eingabe bestätigen\n"
    "  Cursor rechts / links  Beschleunigungsspannung in Stufen höher / niedriger\n"
    "  Bild auf / Bild ab     Beschleunigungsspannung ±100 kV\n"
    "  Cursor hoch / runter   Ablenkspannung ±10 V\n"
    "  Pos1 / Ende            Ablenkspannung ±1000 V\n"
    "  Esc                    zurück zur Titelseite; dort: Programm beenden\n"
    "  F11, Alt+Enter         Vollbild an / aus\n"
    "Das Schließen des Fensters beendet das Programm. Ist das Fenster minimiert oder\n"
    "ohne Fokus, hält das Programm an und geht nach einer Taste im Fenster weiter.\n"};

}  // namespace

// Passes the program name, the arguments, Strahlbild::ProgMain and the help text to
// platform::runProgram, and returns its result as the exit status.
int main(int argc, char** argv) {
  return platform::runProgram("strahlbild", argc, argv, Strahlbild::ProgMain, kHelp);
}
