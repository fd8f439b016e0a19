// main.cpp - the process entry of hanoi: the platform's start-up sequence around ProgMain.
#include "hanoi/hanoi.h"
#include "platform/entry.h"

int main(int argc, char** argv) {
  return platform::runProgram("hanoi", argc, argv, Hanoi::ProgMain);
}
