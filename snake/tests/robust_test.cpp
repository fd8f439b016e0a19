// robust_test.cpp - bad input and long play: random keys in every state, and a game that runs
// far past the trail's size.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "snake/snake.h"
#include "snake/tests/hilfen.h"

namespace {

using namespace snake_test;

// Keys of every kind, with waits so that games run between them and the keys land in all
// states: menu, prompt, instructions, ready wait, play, pause, game over.
std::string ZufallsSkript(unsigned saat) {
  static const char* namen[] = {"enter", "esc",  "bs", "tab",   "space", "pgup", "pgdn", "end",
                                "home",  "left", "up", "right", "down",  "f1",   "f2",   "1",
                                "2",     "3",    "4",  "8",     "a",     "+"};
  std::mt19937 zufall(saat);
  std::string s;
  for (int i = 0; i < 300; ++i) {
    const unsigned w = zufall() % 10;
    if (w < 6) {
      s += namen[zufall() % std::size(namen)];
    } else if (w < 8) {
      s += "code:" + std::to_string(zufall() % 256);
    } else {
      s += "wait:" + std::to_string(zufall() % 200);
    }
    s += ' ';
  }
  return s;
}

class ZufallsTasten : public ::testing::TestWithParam<unsigned> {};

TEST_P(ZufallsTasten, AnyKeyInAnyStateKeepsTheStateSound) {
  const std::string skript = ZufallsSkript(GetParam());
  SCOPED_TRACE("--keys \"" + skript + "\"");
  ASSERT_TRUE(platform::testing::startHeadless({"--clock", "10:07:30", "--keys", skript.c_str()}));
  EXPECT_EQ(platform::testing::runMain(Snake::ProgMain), 0);
  EXPECT_GE(Snake::zaehler, 1);
  EXPECT_LE(Snake::zaehler, Snake::wahre_laenge);
  EXPECT_EQ(Snake::laenge >= Snake::zaehler, true);
  const std::int8_t stufe = Snake::menu_set_V;
  ASSERT_TRUE(stufe >= 1 && stufe <= 3) << int{stufe};
  EXPECT_EQ(Snake::geschwindigkeit, stufe == 1 ? 12 : stufe == 2 ? 5 : 2);
  EXPECT_EQ(std::string(Snake::einerARRAY), std::to_string(stufe));
  EXPECT_TRUE(Snake::Snake.aktX >= 17 && Snake::Snake.aktX <= 783) << Snake::Snake.aktX;
  EXPECT_TRUE(Snake::Snake.aktY >= 17 && Snake::Snake.aktY <= 503) << Snake::Snake.aktY;
}

INSTANTIATE_TEST_SUITE_P(Saaten, ZufallsTasten, ::testing::Range(1u, 25u));

// A rectangular round of 1650 steps, x 100..700 and y 100..325, clear of the first food item,
// driven 121 times: over 200,000 ticks, with the trail's ring wrapping.
std::string Rundkurs() {
  std::string s = "f1 3 enter right wait:399";
  for (int i = 0; i < 121; ++i) s += " down wait:224 left wait:599 up wait:224 right wait:599";
  return s;
}

TEST(LangesSpiel, RunsPastTheTrailSizeAndKeepsItsLength) {
  const std::string skript = Rundkurs();
  ASSERT_TRUE(platform::testing::startHeadless({"--clock", "10:07:00", "--keys", skript.c_str()}));
  EXPECT_EQ(platform::testing::runMain(Snake::ProgMain), 0);
  // After the last round the snake runs on to the right wall.
  EXPECT_EQ(Snake::Snake.aktX, 778.0f);
  EXPECT_EQ(Snake::Snake.aktY, 325.0f);
  EXPECT_GT(Snake::laenge, 200000);
  EXPECT_EQ(Snake::wahre_laenge, 300);
  EXPECT_EQ(Snake::zaehler, 300);
  // Only the newest 300 pieces are left: the straight band from x 478 to 778 along y 325,
  // shortened by the erase box reaching 4 pixels ahead of the tail point.
  EXPECT_EQ(Zaehlen(21, 21, 779, 499, kBlau), Zaehlen(482, 323, 778, 327, kBlau));
  EXPECT_EQ(Zaehlen(482, 323, 778, 327, kBlau), 297 * 5);
}

}  // namespace
