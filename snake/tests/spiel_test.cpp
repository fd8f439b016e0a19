// spiel_test.cpp - whole games, run headless from key scripts with the clock at 10:07:00 (the
// food sequence then starts unseeded: the first anchor is (364, 392)).
//
// A tick polls for a key once, so "wait:N" lets N ticks pass without a key; the ready wait and the
// pause poll until a key waits and leave it for the next tick. A run ends when the script is used
// up and the program waits for a key.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "snake/snake.h"
#include "snake/tests/hilfen.h"

namespace {

using namespace snake_test;

const std::string kLeer20(20, ' ');

struct Lauf {
  int status;
  std::string log;
};

Lauf Spielen(const std::string& tasten) {
  EXPECT_TRUE(platform::testing::startHeadless({"--clock", "10:07:00", "--keys", tasten.c_str()}));
  const int status = platform::testing::runMain(Snake::ProgMain);
  return {status, platform::testing::textLog()};
}

// The last text the run wrote, as its log line.
std::string LetzterText(const std::string& log) {
  const std::size_t pos = log.rfind("\ntext\t");
  return log.substr(pos + 1, log.find('\n', pos + 1) - pos - 1);
}

TEST(Menue, OnlyF1F2EnterAndEscAct) {
  const Lauf l =
      Spielen("left up right down 1 2 3 4 8 a Z space tab bs pgup end code:0 code:200 esc");
  EXPECT_EQ(l.status, 0);
  EXPECT_EQ(Zeilen(l.log, Text(250, 650, "Snake by Murkelo")), 2) << l.log;
  EXPECT_EQ(Zeilen(l.log, Text(250, 630, "¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯")), 2);
  EXPECT_EQ(Zeilen(l.log, Text(0, 590, "Geschwindigkeit:[F1] akt: ")), 2);
  EXPECT_EQ(Zeilen(l.log, Text(260, 590, "2")), 2);
  EXPECT_EQ(Zeilen(l.log, Text(0, 570, "Anleitung: [F2]")), 1);
  EXPECT_EQ(Zeilen(l.log, Text(0, 550, "Start: [ENTER]")), 1);
  EXPECT_EQ(Zeilen(l.log, Text(0, 530, "Beenden: [ESC]")), 1);
  // After Esc the game header still overwrites lines 4 to 6, then the window closes.
  EXPECT_EQ(Zeilen(l.log, Text(0, 570, "Pause: [ENTER] ")), 1);
  EXPECT_EQ(Zeilen(l.log, Text(0, 550, kLeer20)), 1);
  EXPECT_EQ(Zeilen(l.log, Text(0, 530, kLeer20)), 1);
  EXPECT_EQ(Zeilen(l.log, "close"), 1);
  EXPECT_EQ(l.log.find("[1/2/3]"), std::string::npos);
  EXPECT_EQ(l.log.find("ANLEITUNG"), std::string::npos);
  EXPECT_EQ(Punkt(17, 17), kWeiss) << "no frame after Esc";
  EXPECT_EQ(Zeilen(l.log, "maximize"), 1);
}

TEST(Anleitung, PageTextsAndColours) {
  const Lauf l = Spielen("f2");  // ends while the page waits for its key
  EXPECT_EQ(l.status, 0);
  const char* zeilen[] = {"                ANLEITUNG",
                          "                ¯¯¯¯¯¯¯¯¯",
                          " Schlange zum Fressen führen, damit sie wächst. Die Tasten  ",
                          " Cursor Up/Down und Cusror Left/Right steuern die Schlange. ",
                          " Anhalten ist mit der Taste [Enter] möglich, aufgehoben wird",
                          " sie durch eine beliebig andere Taste. Umkehren ist nicht   ",
                          " möglich. Nicht in die Wand oder den eigenen Schwanz beißen!"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(Zeilen(l.log, Text(0, 400 - 20 * i, zeilen[i])), 1) << i;
  EXPECT_EQ(Zeilen(l.log, Text(0, 240, "             [Zurück zum Spiel]")), 1) << l.log;
  EXPECT_GT(Zaehlen(130, 220, 309, 239, kRot), 100);
  EXPECT_EQ(Zaehlen(0, 220, 799, 239, kSchwarz), 0);
  EXPECT_GT(Zaehlen(160, 380, 249, 399, kSchwarz), 100);
}

struct AnleitungFall {
  const char* tasten;
  int seiten;
  bool spiel;    // the game header and frame follow
  bool beendet;  // the window closed
  std::int8_t stufe;
};

void PrintTo(const AnleitungFall& f, std::ostream* os) {
  *os << "--keys \"" << f.tasten << "\"";
}

class AnleitungTest : public ::testing::TestWithParam<AnleitungFall> {};

TEST_P(AnleitungTest, TheClosingKeyActsInTheMenu) {
  const AnleitungFall& f = GetParam();
  const Lauf l = Spielen(f.tasten);
  SCOPED_TRACE(f.tasten);
  EXPECT_EQ(l.status, 0);
  EXPECT_EQ(Zeilen(l.log, Text(0, 400, "                ANLEITUNG")), f.seiten);
  EXPECT_EQ(Zeilen(l.log, Text(0, 240, std::string(36, ' '))), f.seiten);
  EXPECT_EQ(Zeilen(l.log, Text(0, 280, std::string(60, ' '))), f.seiten);
  EXPECT_EQ(Zeilen(l.log, Text(0, 570, "Pause: [ENTER] ")), f.spiel ? 1 : 0);
  EXPECT_EQ(Zeilen(l.log, "close"), f.beendet ? 1 : 0);
  EXPECT_EQ(Punkt(17, 17), f.spiel && !f.beendet ? kSchwarz : kWeiss);
  EXPECT_EQ(Snake::menu_set_V, f.stufe);
  // The page is blanked: nothing left between the left edge and the frame's inner side.
  EXPECT_EQ(Zaehlen(21, 220, 640, 399, kWeiss), 620 * 180);
  EXPECT_EQ(Zaehlen(0, 220, 16, 399, kWeiss), 17 * 180);
}

INSTANTIATE_TEST_SUITE_P(Tabelle, AnleitungTest,
                         ::testing::Values(AnleitungFall{"f2 enter", 1, true, false, 2},
                                           AnleitungFall{"f2 esc", 1, true, true, 2},
                                           AnleitungFall{"f2 f2 esc", 2, true, true, 2},
                                           AnleitungFall{"f2 f1 3", 1, false, false, 3},
                                           AnleitungFall{"f2 x", 1, false, false, 2}));

struct TempoFall {
  const char* tasten;
  std::int8_t stufe, code;
};

void PrintTo(const TempoFall& f, std::ostream* os) {
  *os << "--keys \"" << f.tasten << "\"";
}

class TempoTest : public ::testing::TestWithParam<TempoFall> {};

TEST_P(TempoTest, PromptTakesOneKeyAndRewritesTheSpeedLine) {
  const TempoFall& f = GetParam();
  const Lauf l = Spielen(f.tasten);
  SCOPED_TRACE(f.tasten);
  const std::string einer = std::to_string(f.stufe);
  EXPECT_EQ(Snake::menu_set_V, f.stufe);
  EXPECT_EQ(Snake::geschwindigkeit, f.code);
  EXPECT_EQ(std::string(Snake::einerARRAY), einer);
  EXPECT_EQ(Zeilen(l.log, Text(250, 590, "[1/2/3]: ")), 1);
  EXPECT_EQ(Zeilen(l.log, Text(340, 590, einer)), 1);
  EXPECT_EQ(Zeilen(l.log, Text(260, 590, einer)), f.stufe == 2 ? 2 : 1);
  EXPECT_EQ(Zeilen(l.log, Text(270, 590, std::string(19, ' '))), 1);
  EXPECT_EQ(Zeilen(l.log, "close"), 0) << "Esc at the prompt is only its answer";
  EXPECT_EQ(Zaehlen(270, 570, 459, 589, kSchwarz), 0) << "prompt covered";
}

INSTANTIATE_TEST_SUITE_P(Tabelle, TempoTest,
                         ::testing::Values(TempoFall{"f1 1", 1, 12}, TempoFall{"f1 2", 2, 5},
                                           TempoFall{"f1 3", 3, 2}, TempoFall{"f1 x", 2, 5},
                                           TempoFall{"f1 f1", 2, 5}, TempoFall{"f1 esc", 2, 5}));

TEST(Bereit, FrameDrawnAndSnakeWaitsForTheFirstKey) {
  const Lauf l = Spielen("enter");
  EXPECT_EQ(l.status, 0);
  EXPECT_EQ(Zeilen(l.log, Text(0, 570, "Pause: [ENTER] ")), 1);
  EXPECT_EQ(Zeilen(l.log, Text(0, 550, kLeer20)), 1);
  EXPECT_EQ(Zeilen(l.log, Text(0, 530, kLeer20)), 1);
  EXPECT_EQ(Punkt(17, 17), kSchwarz);
  EXPECT_EQ(Punkt(783, 503), kSchwarz);
  EXPECT_EQ(Zaehlen(0, 0, 799, 649, kBlau), 0);
  EXPECT_EQ(Snake::laenge, 1);
  EXPECT_EQ(Zeilen(l.log, Text(0, 550, "Score: ")), 0);
}

struct EndeFall {
  const char* tasten;
  float x, y;
  int glocken;
};

void PrintTo(const EndeFall& f, std::ostream* os) {
  *os << "--keys \"" << f.tasten << "\"";
}

class EndeTest : public ::testing::TestWithParam<EndeFall> {};

TEST_P(EndeTest, GameEndsWithTheHeadHere) {
  const EndeFall& f = GetParam();
  const Lauf l = Spielen(f.tasten);
  SCOPED_TRACE(f.tasten);
  EXPECT_EQ(l.status, 0);
  EXPECT_EQ(Snake::Snake.aktX, f.x);
  EXPECT_EQ(Snake::Snake.aktY, f.y);
  EXPECT_EQ(Zeilen(l.log, "beep"), f.glocken);
  EXPECT_EQ(LetzterText(l.log), Text(260, 550, "Game Over!"));
  EXPECT_GT(Zaehlen(260, 530, 359, 549, kRot), 50);
  EXPECT_EQ(Snake::punkte, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Waende, EndeTest,
    ::testing::Values(EndeFall{"enter right", 778, 325, 7}, EndeFall{"enter up", 300, 498, 7},
                      EndeFall{"enter left", 21, 325, 7}, EndeFall{"enter down", 300, 21, 7},
                      EndeFall{"enter 4", 300, 498, 7}, EndeFall{"enter 8", 300, 21, 7},
                      EndeFall{"enter 4 4", 21, 326, 7}, EndeFall{"enter 8 8", 21, 324, 7}));

// The reversal test compares the stored headings in one direction only; what it misses, the
// collision test catches a tick later on the body (with its seven bells).
INSTANTIATE_TEST_SUITE_P(
    Umkehr, EndeTest,
    ::testing::Values(EndeFall{"enter left right", 299, 325, 0},
                      EndeFall{"enter down up", 300, 324, 0},
                      EndeFall{"enter down 4 left", 301, 324, 0},
                      EndeFall{"enter right wait:10 left", 309, 325, 7},
                      EndeFall{"enter up wait:10 down", 300, 334, 7},
                      // 360 turned into 0 by a cursor key: left is no longer caught.
                      EndeFall{"enter down 4 wait:10 right wait:5 left", 315, 324, 7}));

TEST(Futter, FirstAnchorAtTenSevenAndRedEveryTick) {
  const Lauf l = Spielen("enter right");
  EXPECT_EQ(Snake::z_x, 364.0f);
  EXPECT_EQ(Snake::z_y, 392.0f);
  EXPECT_EQ(Zaehlen(360, 388, 373, 401, kRot), 100);
  EXPECT_EQ(Zaehlen(362, 390, 371, 399, kRot), 100);
}

struct FressFall {
  const char* tasten;
  float punkte;
  const char* punkteText;
};

void PrintTo(const FressFall& f, std::ostream* os) {
  *os << "--keys \"" << f.tasten << "\"";
}

class FressenTest : public ::testing::TestWithParam<FressFall> {};

// The snake runs right to x 366 and turns up; the probe beside the head reaches the food when
// the head is at y 386.
TEST_P(FressenTest, EatingGrowsAndScoresAtTheLevelInForce) {
  const FressFall& f = GetParam();
  const Lauf l = Spielen(f.tasten);
  SCOPED_TRACE(f.tasten);
  EXPECT_EQ(Snake::Snake.aktX, 366.0f);
  EXPECT_EQ(Snake::Snake.aktY, 498.0f);
  EXPECT_EQ(Snake::punkte, f.punkte);
  EXPECT_EQ(Snake::wahre_laenge, 325);
  EXPECT_EQ(Zeilen(l.log, "beep"), 2 + 7);
  EXPECT_EQ(Zeilen(l.log, Text(70, 550, f.punkteText)), 498 - 386);
  EXPECT_EQ(Punkt(362, 390), kWeiss) << "eaten food erased";
  EXPECT_EQ(Punkt(371, 399), kWeiss) << "eaten food erased";
  EXPECT_NE(Snake::z_x, 364.0f);
  EXPECT_EQ(Zaehlen(Snake::Round(Snake::z_x) - 2, Snake::Round(Snake::z_y) - 2,
                    Snake::Round(Snake::z_x) + 7, Snake::Round(Snake::z_y) + 7, kRot),
            100)
      << "next food placed";
}

INSTANTIATE_TEST_SUITE_P(
    Tabelle, FressenTest,
    ::testing::Values(FressFall{"enter right wait:65 up", 10.0f, "   10"},
                      FressFall{"f1 1 enter right wait:65 up", 5.0f, "    5"},
                      FressFall{"f1 3 enter right wait:65 up", 10.0f * 1.4999999f, "   15"},
                      FressFall{"enter right wait:30 f1 3 wait:34 up", 10.0f * 1.4999999f, "   15"},
                      FressFall{"f1 3 enter right wait:30 f1 1 wait:34 up", 5.0f, "    5"}));

// A snake at full length eats while running left along y 395, then runs on to the left wall:
// 354 ticks, more than its new length, so only the straight band is left. Running left, the
// erase box reaches 3 pixels past the tail point: 323 columns instead of the 298 of a snake
// that has not eaten.
TEST(Fressen, AtFullLengthTheBandGrowsByTwentyFive) {
  const Lauf l = Spielen("enter down wait:99 right wait:199 up wait:169 left");
  EXPECT_EQ(Snake::Snake.aktX, 21.0f);
  EXPECT_EQ(Snake::Snake.aktY, 395.0f);
  EXPECT_EQ(Snake::wahre_laenge, 325);
  EXPECT_EQ(Snake::punkte, 10.0f);
  EXPECT_EQ(Zaehlen(21, 393, 343, 397, kBlau), 323 * 5);
  EXPECT_EQ(Zaehlen(21, 21, 779, 499, kBlau), 323 * 5);
}

struct PauseFall {
  const char* tasten;
  float x, y;
  bool pausiert;  // the run ends in the pause
};

void PrintTo(const PauseFall& f, std::ostream* os) {
  *os << "--keys \"" << f.tasten << "\"";
}

class PauseTest : public ::testing::TestWithParam<PauseFall> {};

TEST_P(PauseTest, EachEnterIsOneStep) {
  const PauseFall& f = GetParam();
  const Lauf l = Spielen(f.tasten);
  SCOPED_TRACE(f.tasten);
  EXPECT_EQ(Snake::Snake.aktX, f.x);
  EXPECT_EQ(Snake::Snake.aktY, f.y);
  EXPECT_EQ(LetzterText(l.log),
            f.pausiert ? Text(260, 550, "Pause") : Text(260, 550, "Game Over!"));
}

std::string GehalteneEnter() {
  std::string s = "enter right wait:10";
  for (int i = 0; i < 20; ++i) s += " enter";
  return s + " up";
}

const std::string kGehalten = GehalteneEnter();

INSTANTIATE_TEST_SUITE_P(
    Tabelle, PauseTest,
    ::testing::Values(PauseFall{"enter enter", 300, 325, true},
                      PauseFall{"enter right wait:10 enter", 311, 325, true},
                      PauseFall{"enter right wait:10 enter enter enter", 313, 325, true},
                      PauseFall{"enter right wait:10 enter up", 312, 498, false},
                      // Held Enter: one key per tick, one step per key.
                      PauseFall{kGehalten.c_str(), 331, 498, false}));

struct TempoImSpielFall {
  const char* tasten;
  long long mikros;  // pacing time of the whole run
};

void PrintTo(const TempoImSpielFall& f, std::ostream* os) {
  *os << "--keys \"" << f.tasten << "\"";
}

class TempoImSpielTest : public ::testing::TestWithParam<TempoImSpielFall> {};

TEST_P(TempoImSpielTest, F1DuringPlayChangesThePaceFromTheNextTick) {
  const Lauf l = Spielen(GetParam().tasten);
  SCOPED_TRACE(GetParam().tasten);
  EXPECT_EQ(Snake::Snake.aktX, 778.0f);
  EXPECT_EQ(Snake::geschwindigkeit, 2);
  EXPECT_EQ(Zeilen(l.log, Text(250, 590, "[1/2/3]: ")), 1);
  EXPECT_EQ(platform::testing::virtualMicros(), GetParam().mikros);
}

// The tick that takes F1 has had its delay at the old pace; 478 ticks run to the right wall.
INSTANTIATE_TEST_SUITE_P(Tabelle, TempoImSpielTest,
                         ::testing::Values(TempoImSpielFall{"enter right wait:10 f1 3",
                                                            12 * 5000 + 466 * 2000},
                                           // F1 ending the ready wait is the first tick's key.
                                           TempoImSpielFall{"enter f1 3", 1 * 5000 + 477 * 2000}));

TEST(Spiel, KeyAtGameOverIsTakenAndANewGameKeepsTheLevel) {
  const Lauf l = Spielen("f1 3 enter left right esc enter right");
  EXPECT_EQ(l.status, 0);
  EXPECT_EQ(Zeilen(l.log, "close"), 0) << "Esc at game over only ends the game";
  EXPECT_EQ(Zeilen(l.log, Text(0, 550, "Start: [ENTER]")), 2);
  EXPECT_EQ(Zeilen(l.log, Text(260, 550, "Game Over!")), 2);
  // "3" on the speed line: the prompt's rewrite, two game headers and the second menu.
  EXPECT_EQ(Zeilen(l.log, Text(260, 590, "3")), 4);
  EXPECT_EQ(Snake::geschwindigkeit, 2);
  EXPECT_EQ(Snake::Snake.aktX, 778.0f);
  EXPECT_EQ(Snake::punkte, 0.0f);
  // The second game runs at level 3; the first ended at its second tick.
  EXPECT_EQ(platform::testing::virtualMicros(), 2 * 2000 + 478 * 2000);
}

}  // namespace
