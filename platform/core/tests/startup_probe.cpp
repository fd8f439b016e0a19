// startup_probe.cpp - a tiny program on the platform for the start-up tests: it says that its
// main procedure runs, draws a few marks, then echoes keys to the console for ever. A red dot
// marks the top-right corner of the picture, a blue one the bottom-left.
#include "platform/platform.h"

namespace {

void ProgMain() {
  Display_WriteStr("ProgMain\n");
  ColorPlane_Open();
  ColorPlane_SetForeColor(255, 0, 0);
  ColorPlane_Dot(799, 649, 1);
  ColorPlane_SetForeColor(0, 0, 255);
  ColorPlane_Dot(0, 0, 1);
  ColorPlane_SetForeColor(0, 0, 0);
  ColorPlane_GotoXY(100, 300);
  ColorPlane_WriteStr(
      "Gr\xFC\xDF"
      "e");
  for (;;) {
    while (!ColorPlane_KeyPressed()) {
    }
    const char key[2] = {static_cast<char>(ColorPlane_ReadKey()), 0};
    Display_WriteStr(key);
  }
}

}  // namespace

int main(int argc, char** argv) {
  return platform::runProgram(
      "probe", argc, argv, ProgMain,
      {"probe – zeichnet ein paar Marken und gibt jede Taste aus.", "  jede Taste  ausgeben\n"});
}
