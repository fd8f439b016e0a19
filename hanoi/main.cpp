// main.cpp - the process entry of hanoi: the platform's start-up sequence around ProgMain.
#include "hanoi/hanoi.h"
#include "platform/platform.h"

namespace {

// Handed to runProgram with ProgMain. Its key list matches what Menu handles: the disc count wraps
// within 1 to 20 and the pause within 0 to 100.
constexpr platform::ProgramHelp kHelp = {
    "hanoi – der Turm von Hanoi mit 1 bis 20 Scheiben, aufgelistet oder animiert.",
    "  Cursor links / rechts  Zahl der Scheiben (1 bis 20)\n"
    "  + / -                  Pause vor jedem Zug des animierten Laufs, 0 bis 100\n"
    "                         (Pause p wartet p² ms); die Auflistung pausiert nicht\n"
    "  F1                     Animation an / aus\n"
    "  Enter                  Lauf starten\n"
    "  Esc                    Lauf abbrechen; im Menü: Programm beenden\n"
    "  jede Taste             nach einem Lauf: zurück ins Menü\n"
    "  F11, Alt+Enter         im Grafikfenster: Vollbild an / aus\n"
    "Das Schließen des Grafikfensters bricht den Lauf ab wie Esc. Ohne Grafik-\n"
    "bildschirm wird der Lauf aufgelistet. Das Terminal braucht 80 × 24 Zeichen.\n"};

}  // namespace

int main(int argc, char** argv) {
  // ProgMain sets the starting settings (3 discs, animation on, pause 50) before the menu.
  // runProgram's return value becomes the process exit status.
  return platform::runProgram("hanoi", argc, argv, Hanoi::ProgMain, kHelp);
}
