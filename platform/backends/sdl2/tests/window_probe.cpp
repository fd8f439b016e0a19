// window_probe.cpp - a tiny program for xvfb_window_test: opens the window, paints a pattern
// that shows at a glance whether the picture is upright and unmirrored, then prints the code
// of every key it reads, one a line. Key "r" closes the window, says "closed", and a moment later
// opens it again. Key "s" paints a black stripe across rows 100..109. Key "t" works for 20 s of
// pacing time (square roots, as the programs pace themselves) and says "tick N" after every 100 ms
// of it. Key "m" maximises the window, as snake does at its start. Key "l" reads a typed line
// of at most 8 characters at the top left and says "line:" and the line.
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/platform.h"

namespace {

// Red bottom-left quarter, blue top-right quarter, the rest white.
void paint() {
  ColorPlane_SetForeColor(255, 0, 0);
  ColorPlane_Bar(0, 0, 399, 324, 1);
  ColorPlane_SetForeColor(0, 0, 255);
  ColorPlane_Bar(400, 325, 799, 649, 1);
}

void probeMain() {
  ColorPlane_Open();
  paint();
  for (;;) {
    const unsigned char key = ColorPlane_ReadKey();
    std::printf("%d\n", key);
    std::fflush(stdout);
    if (key == 's') {
      ColorPlane_SetForeColor(0, 0, 0);
      ColorPlane_Bar(0, 100, 799, 109, 1);
    }
    if (key == 't') {
      for (int tick = 1; tick <= 200; ++tick) {
        for (int i = 0; i < 100'000; ++i) Float_Sqrt(9.0f);
        std::printf("tick %d\n", tick);
        std::fflush(stdout);
      }
    }
    if (key == 'm') ShowWindow(GetActiveWindow(), SW_MAXIMIZE);
    if (key == 'l') {
      char line[16];
      std::uint8_t res = 0;
      ColorPlane_GotoXY(0, 650);
      ColorPlane_ReadStr(line, 8, res);
      std::printf("line:%s\n", line);
      std::fflush(stdout);
    }
    if (key == 'r') {
      ColorPlane_Close();
      std::printf("closed\n");
      std::fflush(stdout);
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      ColorPlane_Open();
      paint();
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  return platform::runProgram("fensterprobe", argc, argv, probeMain);
}
