// main.cpp - the process entry of hanoi: the platform's start-up sequence around ProgMain.
#include "hanoi/hanoi.h"
#include "platform/platform.h"

namespace {

constexpr platform::ProgramHelp kHelp = {
    "hanoi – der Turm von Hanoi mit 1 bis 20 Scheiben: jeder Zug als Zeile im Terminal oder "
    "als Animation im Grafikfenster.",
    "  Cursor links / rechts  Zahl der Scheiben (1 bis 20)\n"
    "  + / -                  Pause vor jedem Zug des animierten Laufs (0 bis 100; Pause p\n"
    "                         wartet p² ms); die Auflistung ohne Animation pausiert nicht\n"
    "  F1                     Animation an / aus\n"
    "  Enter                  Lauf starten\n"
    "  Esc                    Lauf abbrechen; im Menü: Programm beenden\n"
    "  jede Taste             nach einem Lauf: zurück ins Menü\n"
    "  Im Grafikfenster: F11 oder Alt+Enter schaltet das Vollbild; das Schließen des Fensters\n"
    "  bricht den Lauf ab wie Esc. Ohne Grafikbildschirm wird der Lauf aufgelistet.\n"};

}  // namespace

int main(int argc, char** argv) {
  return platform::runProgram("hanoi", argc, argv, Hanoi::ProgMain, kHelp);
}
