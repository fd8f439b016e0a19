// main.cpp - the process entry of snake: the platform's start-up sequence around ProgMain.
#include "platform/entry.h"
#include "snake/snake.h"

int main(int argc, char** argv) {
  return platform::runProgram("snake", argc, argv, Snake::ProgMain);
}
