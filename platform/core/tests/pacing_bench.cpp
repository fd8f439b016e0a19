// pacing_bench.cpp - the platform's pacing and waiting costs, for scripts/bench-platform.sh.
//
//   pacing_bench CASE [PLATFORM OPTIONS...]
//
//   sqrt          1,000,000 Float_Sqrt calls (1 s of pacing time)
//   idle SECONDS  the window open, a KeyPressed wait loop for SECONDS of real time (after
//                 half a second to settle)
//   work N        the window open, N KeyPressed polls with a dot drawn before each
//   text N        N KeyPressed polls with a console character written before each
//   draw N        as work, without the polls (what the output alone costs)
//   write N       as text, without the polls
//
// Each case prints one line to stderr: "wall=SECONDS cpu=SECONDS wakeups=N" (user + system
// time of the process, and its voluntary context switches, over the measured stretch).
#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/platform.h"

namespace {

const char* gCase = "";
double gArgument = 0;

double wallNow() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

long wakeupsNow() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_nvcsw;
}

double cpuNow() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

volatile float gSink;

void ProgMain() {
  const bool console = std::strcmp(gCase, "text") == 0 || std::strcmp(gCase, "write") == 0;
  if (!console && std::strcmp(gCase, "sqrt") != 0) {
    ColorPlane_Open();
    ColorPlane_WriteStr("pacing_bench");
  }
  const long n = static_cast<long>(gArgument);
  if (std::strcmp(gCase, "idle") == 0) {
    // Measured once the window is on screen and the first picture presented.
    const double start = wallNow();
    while (wallNow() - start < 0.5)
      if (ColorPlane_KeyPressed()) break;
  }
  const double wall0 = wallNow(), cpu0 = cpuNow();
  const long wakeups0 = wakeupsNow();
  if (std::strcmp(gCase, "sqrt") == 0) {
    float sum = 0;
    for (long i = 0; i < 1'000'000; ++i) sum += Float_Sqrt(static_cast<float>(i));
    gSink = sum;
  } else if (std::strcmp(gCase, "idle") == 0) {
    while (wallNow() - wall0 < gArgument)
      if (ColorPlane_KeyPressed()) break;
  } else if (std::strcmp(gCase, "work") == 0 || std::strcmp(gCase, "draw") == 0) {
    const bool poll = gCase[0] == 'w';
    for (long i = 0; i < n; ++i) {
      ColorPlane_Dot(static_cast<std::int16_t>(i % 800), static_cast<std::int16_t>(i / 800 % 650),
                     1);
      if (poll && ColorPlane_KeyPressed()) break;
    }
  } else if (console) {
    const bool poll = gCase[0] == 't';
    for (long i = 0; i < n; ++i) {
      Display_WriteChar(i % 80 == 79 ? '\n' : '.');
      if (poll && Display_KeyPressed()) break;
    }
  } else {
    std::fprintf(stderr, "pacing_bench: unknown case %s\n", gCase);
    platform::endProgram(2);
  }
  std::fprintf(stderr, "wall=%.4f cpu=%.4f wakeups=%ld\n", wallNow() - wall0, cpuNow() - cpu0,
               wakeupsNow() - wakeups0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: pacing_bench sqrt|idle S|work N|draw N|text N|write N [OPTIONS]\n");
    return 2;
  }
  gCase = argv[1];
  int first = 2;
  if (std::strcmp(gCase, "sqrt") != 0 && argc > 2) {
    gArgument = std::atof(argv[2]);
    first = 3;
  }
  std::vector<char*> args{argv[0]};
  for (int i = first; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  return platform::runProgram("pacing_bench", static_cast<int>(args.size()) - 1, args.data(),
                              ProgMain);
}
