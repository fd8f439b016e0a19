// main.cpp - process entry of strahlbild: the platform's start-up sequence around ProgMain.
#include "platform/entry.h"
#include "strahlbild/strahlbild.h"

int main(int argc, char** argv) {
  return platform::runProgram("strahlbild", argc, argv, Strahlbild::ProgMain);
}
