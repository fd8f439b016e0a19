// seiten_test.cpp - title page, settings page and the way between the pages; refused and
// accepted answers on the settings page; a sample of the apparatus picture.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "strahl_lauf.h"

namespace {

using strahl_test::ereignisse;
using strahl_test::farbe;
using strahl_test::lauf;
using strahl_test::letzteZeile;
using strahl_test::versuch;
using strahl_test::zeilen;

// The hints of the settings page, in order.
std::vector<std::string> hinweise() {
  // The title page also writes a line at row 510, so only texts that start with "Bitte" count;
  // each refused answer adds one such hint.
  std::vector<std::string> rows;
  for (const std::string& zeile : zeilen(510)) {
    if (zeile.starts_with("Bitte")) rows.push_back(zeile);
  }
  return rows;
}

// Sixty macron characters, the line the title page draws under its heading at row 630.
std::string ueberstrich() {
  std::string s;
  for (int i = 0; i < 60; ++i) s += "\u00AF";
  return s;
}

// letzteZeile gives the last text written at a row, so this holds only if the title page was the
// last thing drawn at each of its rows.
void erwarteTitelseite() {
  EXPECT_EQ(letzteZeile(650), "Ablenkung eines Elektronenstrahls in der Kathodenstrahlr\u00F6hre");
  EXPECT_EQ(letzteZeile(630), ueberstrich());
  EXPECT_EQ(letzteZeile(590),
            "Dieses Programm kan ihnen den Verlauf eines Elektronenstrahls innerhalb einer");
  EXPECT_EQ(letzteZeile(570), "Kathodenstrahlr\u00F6hre graphisch darstellen.");
  EXPECT_EQ(letzteZeile(530), "Dr\u00FCcken Sie [Enter], um den Versuch zu starten oder ");
  EXPECT_EQ(letzteZeile(510), "[Esc] um das Programm zu beenden.");
}

// Each of the three keys redraws the title page, which gives four texts at row 510 together with
// the first drawing; the run begins by opening and then maximizing the window.
TEST(Titelseite, AndereTastenZeichnenSieNeu) {
  ASSERT_EQ(lauf("x code:32 f1"), 0);
  erwarteTitelseite();
  EXPECT_EQ(zeilen(510).size(), 4u);
  EXPECT_EQ(ereignisse().front().kind, "open");
  EXPECT_EQ(ereignisse().at(1).kind, "maximize");
}

// After Esc the window is closed, so the x that follows draws no second title page.
TEST(Titelseite, EscSchliesstDasFenster) {
  ASSERT_EQ(lauf("esc x"), 0);
  EXPECT_EQ(ereignisse().back().kind, "close");
  EXPECT_EQ(zeilen(510).size(), 1u);
}

// Only the prompt part of the line is compared; the second run answers the first question with 5,
// so the deflecting voltage is asked for at row 550.
TEST(Einstellungen, ZeigenGeometrieUndFragen) {
  ASSERT_EQ(lauf("enter"), 0);
  EXPECT_EQ(letzteZeile(650), "Schirmdurchmesser: 10 cm");
  EXPECT_EQ(letzteZeile(630), "L\u00E4nge des Kondensators: 4 cm");
  EXPECT_EQ(letzteZeile(610), "Abstand der Kondensatorplatten: 2 cm");
  EXPECT_EQ(letzteZeile(590), "Weg von der Kante des Kondensators zum Schirm: 10 cm");
  EXPECT_EQ(letzteZeile(570).substr(0, 41), "Beschleunigungsspannung der Katode (kV): ");
  ASSERT_EQ(lauf("enter text:5 enter"), 0);
  EXPECT_EQ(letzteZeile(550).substr(0, 37), "Ablenkspannung des Kondensators (V): ");
}

// The second run types a new pair after Esc; the experiment screen then shows 10 kV as 10000.00 V,
// scaled to volts and right-aligned in a ten-character field.
TEST(Ablauf, EscImVersuchFuehrtZurTitelseiteUndEnterFragtNeu) {
  ASSERT_EQ(lauf(versuch("5", "100") + " right esc"), 0);
  erwarteTitelseite();
  ASSERT_EQ(lauf(versuch("5", "100") + " right esc " + versuch("10", "-200")), 0);
  EXPECT_EQ(letzteZeile(590), "Beschleunigungsspannung:   10000.00 V Cursor Left/Right");
  EXPECT_EQ(letzteZeile(570), "Ablenkspannung         :    -200.00 V Cursor Up/Down");
}

// Answers on the settings page: refused ones bring a hint and the same question again.
struct Eingabe {
  std::string antworten;  // key script after the title page's Enter
  int hinweise;
  const char* a_U;  // shown on the experiment screen
  const char* y_U;
};

// Parameter names in gtest output show the key script alone.
std::ostream& operator<<(std::ostream& os, const Eingabe& e) {
  return os << e.antworten;
}

class Eingaben : public testing::TestWithParam<Eingabe> {};

// The hint count covers both questions, and the experiment screen shows the values that were
// finally accepted.
TEST_P(Eingaben, NurZahlenWerdenAngenommen) {
  const Eingabe& e = GetParam();
  ASSERT_EQ(lauf("enter " + e.antworten), 0);
  EXPECT_EQ(static_cast<int>(hinweise().size()), e.hinweise);
  EXPECT_EQ(letzteZeile(590),
            std::string("Beschleunigungsspannung: ") + e.a_U + " V Cursor Left/Right");
  EXPECT_EQ(letzteZeile(570),
            std::string("Ablenkspannung         : ") + e.y_U + " V Cursor Up/Down");
}

// A bare Enter, 0, negatives, a lone dot or minus and exponent notation are refused for the first
// voltage; the second refuses a bare Enter, letters, a lone minus and 1e5 but takes -5; a comma is
// read as the decimal point, and backspaces remove typed letters.
INSTANTIATE_TEST_SUITE_P(
    Strahlbild, Eingaben,
    testing::Values(Eingabe{"enter text:5 enter text:100 enter", 1, "   5000.00", "    100.00"},
                    Eingabe{"text:abc enter text:0 enter text:-5 enter text:. enter text:- "
                            "enter text:1e5 enter text:5 enter text:100 enter",
                            6, "   5000.00", "    100.00"},
                    Eingabe{"text:5 enter enter text:abc enter text:- enter text:1e5 enter "
                            "text:-5 enter",
                            4, "   5000.00", "     -5.00"},
                    Eingabe{"text:2,5 enter text:-0,5 enter", 0, "   2500.00", "     -0.50"},
                    Eingabe{"text:0.0001 enter text:999999 enter", 0, "      0.10", " 999999.00"},
                    Eingabe{"text:abc bs bs bs 3 enter text:1 enter", 0, "   3000.00",
                            "      1.00"}));

// The refused answer is erased and the question asked again behind the same prompt.
TEST(Einstellungen, FragenNachAbweisungAnDerselbenStelle) {
  // The answer row spans y 550 to 569, behind the prompt that ends at x 410.
  ASSERT_EQ(lauf("enter text:abc enter"), 0);
  const auto rows = hinweise();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], "Bitte eine Zahl gr\u00F6\u00DFer als 0 eingeben.");
  // Erased, but for the text cursor that waits for the new answer behind the prompt.
  for (int x = 410; x < 800; ++x) {
    for (int y = 550; y < 570; ++y) {
      // The text cursor is a two-pixel line ten pixels wide at the start of the answer field.
      const bool cursor = x < 420 && (y == 551 || y == 552);
      ASSERT_EQ(farbe(x, y), cursor ? strahl_test::schwarz : strahl_test::weiss) << x << ", " << y;
    }
  }

  // The next answer is typed behind the prompt again; once taken, the hint goes.
  ASSERT_EQ(lauf("enter text:abc enter text:7 enter"), 0);
  // Text events at (410, 570) are the echoed answers, so the refused and the accepted answer both
  // appear at the same place.
  std::vector<std::string> antworten;
  for (const auto& e : ereignisse()) {
    if (e.kind == "text" && e.x == 410 && e.y == 570) antworten.push_back(e.text);
  }
  EXPECT_EQ(antworten, (std::vector<std::string>{"abc", "7"}));
  EXPECT_EQ(letzteZeile(550).substr(0, 37), "Ablenkspannung des Kondensators (V): ");
  // The hint text at row 510 covers rows 490 to 509; all of it is white once the answer is taken.
  for (int x = 0; x < 800; ++x) {
    for (int y = 490; y < 510; ++y) ASSERT_EQ(farbe(x, y), strahl_test::weiss) << x << ", " << y;
  }
}

// Pixels of the apparatus that matter: plates, anode opening, screen, scale, wiring, labels.
struct Pixel {
  int x, y;
  strahl_test::Farbe farbe;
};

TEST(Apparat, ZeichnetRoehreUndBeschaltung) {
  using strahl_test::blau;
  using strahl_test::rot;
  using strahl_test::schwarz;
  using strahl_test::weiss;
  // With 0 V the beam stays on row 270 from the cathode to the screen at x 584, which keeps the
  // blue samples on one row.
  ASSERT_EQ(lauf(versuch("5", "0")), 0);
  const Pixel stichprobe[] = {
      {2, 265, rot},       {10, 258, rot},      {10, 280, rot},      {0, 281, weiss},
      {5, 265, schwarz},  // wire across the cathode
      {35, 320, schwarz},  {36, 275, schwarz},  {35, 265, schwarz},  {36, 220, schwarz},
      {35, 266, weiss},    {36, 274, weiss},    {35, 270, blau},     {35, 321, weiss},
      {120, 320, schwarz}, {253, 321, schwarz}, {120, 220, schwarz}, {253, 221, schwarz},
      {254, 320, weiss},   {200, 222, weiss},   {0, 200, schwarz},   {100, 201, schwarz},
      {250, 340, schwarz}, {0, 341, schwarz},   {100, 202, weiss},   {100, 339, weiss},
      {576, 0, schwarz},   {576, 1, schwarz},   {576, 550, schwarz}, {576, 551, schwarz},
      {414, 100, schwarz}, {586, 0, schwarz},   {587, 550, schwarz}, {586, 551, schwarz},
      {587, 551, weiss},   {588, 300, weiss},   {590, 500, schwarz}, {591, 500, weiss},
      {590, 361, schwarz}, {590, 38, schwarz},  {595, 270, schwarz}, {596, 270, weiss},
      {590, 271, weiss},   {10, 270, blau},     {120, 270, blau},    {584, 270, blau},
      {585, 270, weiss},   {5, 170, schwarz},   {36, 180, schwarz},  {10, 150, schwarz},
      {30, 150, schwarz},  {120, 250, weiss},   {120, 350, schwarz}, {150, 360, schwarz},
      {186, 340, schwarz}, {186, 180, schwarz}, {130, 150, schwarz}, {175, 150, schwarz},
      {15, 151, schwarz},  {16, 149, schwarz},  {25, 151, schwarz},  {26, 149, schwarz},
      {140, 151, schwarz}, {141, 149, schwarz}, {165, 151, schwarz}, {164, 149, schwarz},
      {164, 151, weiss},   {142, 151, weiss},
  };
  for (const Pixel& p : stichprobe) {
    EXPECT_EQ(farbe(p.x, p.y), p.farbe) << "Pixel " << p.x << ", " << p.y;
  }
  int beschriftet = 0;
  for (const auto& e : ereignisse()) {
    if (e.kind != "text") continue;
    // Each comparison adds 0 or 1, so the sum counts the four labels, each found at its exact
    // position with its exact text.
    beschriftet +=
        (e.x == 16 && e.y == 150 && e.text == "U") + (e.x == 10 && e.y == 165 && e.text == "-+") +
        (e.x == 148 && e.y == 150 && e.text == "U") + (e.x == 144 && e.y == 167 && e.text == "+-");
  }
  EXPECT_EQ(beschriftet, 4);
  // The text event alone does not show that a glyph was drawn; the box above the label's position
  // must hold black pixels.
  int glyphe = 0;  // the label U right of the plate circuit is drawn
  for (int x = 148; x < 158; ++x) {
    for (int y = 130; y < 147; ++y) glyphe += farbe(x, y) == schwarz;
  }
  // More than five black pixels rule out a stray dot or two.
  EXPECT_GT(glyphe, 5);
}

}  // namespace
