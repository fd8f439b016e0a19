// experiment_test.cpp - the experiment screen: shown numbers and the beam's path at exact
// pixels for a table of voltages, the key steps of both voltages, and erasing the path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "strahl_lauf.h"

namespace {

using strahl_test::blau;
using strahl_test::farbe;
using strahl_test::lauf;
using strahl_test::letzteZeile;
using strahl_test::versuch;

constexpr int kKeine = -1;

struct Beispiel {
  const char* kV;
  const char* V;
  const char* v0;  // the texts as shown
  const char* v_c;
  const char* y1;
  const char* y_ges;
  const char* a_U;
  const char* y_U;
  int letzte_spalte;  // last dot on the picture
  int letzte_zeile;
  int ziel_y;  // end row of the straight part, or kKeine
  std::vector<std::pair<int, int>> punkte;
};

std::ostream& operator<<(std::ostream& os, const Beispiel& b) {
  return os << b.kV << " kV, " << b.V << " V";
}

// What the experiment screen wrote in the row below its values (the title page writes there
// too).
std::vector<std::string> hinweise() {
  std::vector<std::string> rows;
  for (const std::string& zeile : strahl_test::zeilen(530)) {
    if (!zeile.starts_with("Dr")) rows.push_back(zeile);
  }
  return rows;
}

class Beispiele : public testing::TestWithParam<Beispiel> {};

TEST_P(Beispiele, ZeigtWerteUndPfad) {
  const Beispiel& b = GetParam();
  ASSERT_EQ(lauf(versuch(b.kV, b.V)), 0);

  EXPECT_EQ(letzteZeile(650),
            std::string("Anfangsgeschwindigkeit: ") + b.v0 + " m/s (" + b.v_c + " c)");
  EXPECT_EQ(letzteZeile(630), std::string("Ablenkung im Kondensator um ") + b.y1 + " cm");
  EXPECT_EQ(letzteZeile(610), std::string("Ablenkung auf dem Schirm: ") + b.y_ges + " cm");
  EXPECT_EQ(letzteZeile(590),
            std::string("Beschleunigungsspannung: ") + b.a_U + " V Cursor Left/Right");
  EXPECT_EQ(letzteZeile(570),
            std::string("Ablenkspannung         : ") + b.y_U + " V Cursor Up/Down");

  EXPECT_EQ(farbe(121, 270), blau);
  EXPECT_EQ(farbe(b.letzte_spalte, b.letzte_zeile), blau);
  for (auto [x, y] : b.punkte) EXPECT_EQ(farbe(x, y), blau) << "Punkt " << x << ", " << y;
  if (b.ziel_y != kKeine) {
    EXPECT_EQ(farbe(584, b.ziel_y), blau);
  }
  // A path without its straight part ends on a plate, and the screen says so.
  EXPECT_EQ(hinweise(), b.ziel_y == kKeine
                            ? std::vector<std::string>{"Der Strahl trifft die Platte."}
                            : std::vector<std::string>{});

  // One path pixel per column up to its end, none behind it: no stray or wrapped dot.
  const int ende = b.ziel_y == kKeine ? b.letzte_spalte : 584;
  for (int x = 121; x < 800; ++x) {
    int blaue = 0;
    for (int y = 0; y < 650; ++y) blaue += farbe(x, y) == blau;
    EXPECT_EQ(blaue, x <= ende ? 1 : 0) << "Spalte " << x;
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Strahlbild, Beispiele, testing::Values(
  //       kV        V         v0             v_c             y1             y_ges
  //       a_U            y_U           last dot   line end  further dots
  Beispiel{"5",      "100",    "41633371.82", "0.1388739847", "0.04",        "0.24",
           "   5000.00",  "    100.00", 253, 272,  281,
           {{213, 270}, {214, 271}, {251, 271}, {252, 272}}},
  Beispiel{"10",     "-200",   "58455204.31", "0.1949855799", "-0.04",       "-0.25",
           "  10000.00",  "   -200.00", 253, 267,  257,
           {{122, 269}, {212, 269}, {213, 268}, {250, 268}, {251, 267}}},
  Beispiel{"5",      "0",      "41633371.82", "0.1388739847", "0.00",        "0.00",
           "   5000.00",  "      0.00", 253, 270,  270,    {{200, 270}}},
  // The path ends on the upper plate; the texts still show the formula values.
  Beispiel{"2",      "1000",   "26446528.78", "0.0882161274", "1.01",        "6.04",
           "   2000.00",  "   1000.00", 250, 318,  kKeine, {}},
  Beispiel{"1000",   "0",      "282128438.17", "0.9410792035", "0.00",       "0.00",
           "1000000.00",  "      0.00", 253, 270,  270,    {}},
  Beispiel{"0.001",  "1000",   " 593095.98",  "0.0019783553", "2000.01",     "12000.03",
           "      1.00",  "   1000.00", 124, 322,  kKeine, {{122, 275}, {123, 293}}},
  // Last dot on row 224: inside the capacitor's band, but no straight part.
  Beispiel{"5",      "-2200",  "41633371.82", "0.1388739847", "-0.89",       "-5.36",
           "   5000.00",  "  -2200.00", 253, 224,  kKeine, {}},
  Beispiel{"5",      "-2180",  "41633371.82", "0.1388739847", "-0.88",       "-5.31",
           "   5000.00",  "  -2180.00", 253, 225,  25,     {}},
  // Rounding towards minus infinity: from the second dot on the path lies one row low.
  Beispiel{"5",      "-0.001", "41633371.82", "0.1388739847", "-0.00",       "-0.00",
           "   5000.00",  "     -0.00", 253, 269,  268,    {{122, 269}, {252, 269}}},
  // The second dot lies far beyond the 16-bit rows; it must not wrap onto the picture.
  Beispiel{"0.0001", "999999", " 187553.66",  "0.0006256117", "19999985.42", "119999908.77",
           "      0.10",  " 999999.00", 121, 270,  kKeine, {}},
  Beispiel{"0.0001", "-99999", " 187553.66",  "0.0006256117", "-1999980.54", "-11999882.88",
           "      0.10",  " -99999.00", 121, 270,  kKeine, {}}));
// clang-format on

// The numbers behind the texts, beyond the two decimals shown.
struct Genau {
  const char* kV;
  const char* V;
  double v0, y1_cm, y_ges_cm;
};

TEST(Werte, StimmenUeberDieAnzeigeHinaus) {
  const Genau tabelle[] = {
      {"5", "100", 41633371.82, 0.040588037, 0.243528215},
      {"10", "-200", 58455204.31, -0.041177962, -0.247067764},
      {"2", "1000", 26446528.78, 1.005874651, 6.035247721},
      {"1000", "0", 282128438.17, 0, 0},
  };
  for (const Genau& g : tabelle) {
    ASSERT_EQ(lauf(versuch(g.kV, g.V)), 0);
    EXPECT_NEAR(Strahlbild::v0, g.v0, 0.006) << g.kV << " kV, " << g.V << " V";
    EXPECT_NEAR(Strahlbild::v_c, g.v0 / 299792448, 1e-10) << g.kV << " kV, " << g.V << " V";
    EXPECT_NEAR(Strahlbild::y1_cm, g.y1_cm, 1e-9) << g.kV << " kV, " << g.V << " V";
    EXPECT_NEAR(Strahlbild::y_ges_cm, g.y_ges_cm, 1e-9) << g.kV << " kV, " << g.V << " V";
  }
}

// A line that comes out shorter than in the pass before leaves none of the old text behind.
TEST(Textzeilen, KuerzereZeileLaesstKeinenRest) {
  // 100 kV, -10 V: line 1 has 57 characters; Page Down to 1 V, -10 V: lines 2 and 3 have 37
  // and 36; cursor up to 0 V: lines 1 to 3 have 55, 35 and 33 characters.
  ASSERT_EQ(lauf(versuch("100", "-10") + " pgdn up"), 0);
  EXPECT_EQ(letzteZeile(650), "Anfangsgeschwindigkeit:  593095.98 m/s (0.0019783553 c)");
  EXPECT_EQ(letzteZeile(630), "Ablenkung im Kondensator um 0.00 cm");
  EXPECT_EQ(letzteZeile(610), "Ablenkung auf dem Schirm: 0.00 cm");
  const struct {
    int y, ab;  // text row and first column behind the text
  } zeilen[] = {{650, 550}, {630, 350}, {610, 330}};
  for (const auto& z : zeilen) {
    for (int x = z.ab; x < 800; ++x) {
      for (int y = z.y - 20; y < z.y; ++y) {
        ASSERT_EQ(farbe(x, y), strahl_test::weiss) << "Zeile " << z.y << ": " << x << ", " << y;
      }
    }
  }
}

// The line about the plate comes with the path that ends on one and goes with it: blanks
// take it away, and nothing of it is left on the screen.
TEST(Textzeilen, PlatteNurWennDerStrahlSieTrifft) {
  const std::string hinweis = "Der Strahl trifft die Platte.";
  const std::string leer(hinweis.size(), ' ');
  // 2 kV: 1000 V end on the upper plate, 0 V and 10 V do not; 1000 V again.
  ASSERT_EQ(lauf(versuch("2", "1000") + " end up home"), 0);
  EXPECT_EQ(hinweise(), (std::vector<std::string>{hinweis, leer, hinweis}));
  ASSERT_EQ(lauf(versuch("2", "1000") + " end"), 0);
  EXPECT_EQ(hinweise(), (std::vector<std::string>{hinweis, leer}));
  for (int x = 0; x < 300; ++x) {
    for (int y = 510; y < 530; ++y) {
      ASSERT_EQ(farbe(x, y), strahl_test::weiss) << x << ", " << y;
    }
  }
  // The deflection texts stay as they are.
  EXPECT_EQ(letzteZeile(630), "Ablenkung im Kondensator um 0.00 cm");
}

// Sequences of one voltage as the experiment loop shows it, one value per pass.
struct Tasten {
  const char* kV;
  const char* V;
  std::string tasten;
  int zeile;  // 590: accelerating voltage, 570: deflecting voltage
  std::vector<double> werte;
};

std::ostream& operator<<(std::ostream& os, const Tasten& t) {
  return os << t.kV << " kV, " << t.V << " V, Tasten:" << t.tasten;
}

class Tastenfolgen : public testing::TestWithParam<Tasten> {};

TEST_P(Tastenfolgen, AendernSpannungSchrittweise) {
  const Tasten& t = GetParam();
  ASSERT_EQ(lauf(versuch(t.kV, t.V) + t.tasten), 0);
  const std::string marke = t.zeile == 590 ? "Beschleunigungsspannung: " : "Ablenkspannung  ";
  std::vector<double> gezeigt;
  for (const std::string& zeile : strahl_test::zeilen(t.zeile)) {
    if (zeile.starts_with(marke)) gezeigt.push_back(std::strtod(zeile.c_str() + 25, nullptr));
  }
  EXPECT_EQ(gezeigt, t.werte);
}

using strahl_test::wiederholt;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Strahlbild, Tastenfolgen, testing::Values(
  // Up from 1 V and back: each step left undoes a step right; 1 V is the floor.
  Tasten{"0.001", "0", wiederholt("right", 25) + wiederholt("left", 26), 590,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 200, 300, 400,
          500, 1000, 1500, 2000, 1500, 1000, 500, 400, 300, 200, 100, 90, 80, 70, 60, 50, 40,
          30, 20, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1}},
  Tasten{"1", "0", wiederholt("left", 24), 590,
         {1000, 500, 400, 300, 200, 100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 9, 8, 7, 6, 5, 4,
          3, 2, 1, 1}},
  Tasten{"100", "0", " pgdn", 590, {100000, 1}},
  Tasten{"150", "0", " pgdn pgdn pgup", 590, {150000, 50000, 1, 100001}},
  Tasten{"5", "100", " up down home end down", 570, {100, 110, 100, 1100, 100, 90}},
  // Keys without a meaning change nothing.
  Tasten{"5", "100", " code:28 code:32 a f1 tab enter", 590,
         {5000, 5000, 5000, 5000, 5000, 5000, 5000}}));
// clang-format on

// graph_w with graph's values leaves the picture as it was before graph.
struct Pfadwerte {
  double y_U;
  double v0;
  int blaue_nach_graph;
};
Pfadwerte pfadwerte;

int blaue_pixel() {
  int n = 0;
  for (int x = 0; x < 800; ++x) {
    for (int y = 0; y < 650; ++y) n += farbe(x, y) == blau;
  }
  return n;
}

class Loeschen : public testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(Loeschen, GraphWEntferntJedenPfadpunkt) {
  const auto [kV, V] = GetParam();
  ASSERT_EQ(lauf(versuch(kV, V)), 0);
  pfadwerte = {std::strtod(V, nullptr), Strahlbild::v0, 0};
  ASSERT_GT(pfadwerte.v0, 0);
  ASSERT_EQ(lauf("",
                 [] {
                   ColorPlane_Open();
                   ColorPlane_SetForeColor(0, 0, 255);
                   Strahlbild::graph(0, pfadwerte.y_U, pfadwerte.v0);
                   pfadwerte.blaue_nach_graph = blaue_pixel();
                   ColorPlane_SetForeColor(255, 255, 255);
                   Strahlbild::graph_w(0, pfadwerte.y_U, pfadwerte.v0);
                 }),
            0);
  EXPECT_GT(pfadwerte.blaue_nach_graph, 1) << kV << " kV, " << V << " V";
  EXPECT_EQ(blaue_pixel(), 0) << kV << " kV, " << V << " V";
}

INSTANTIATE_TEST_SUITE_P(Strahlbild, Loeschen,
                         testing::Values(std::pair{"5", "100"}, std::pair{"5", "-2180"},
                                         std::pair{"2", "1000"}, std::pair{"0.001", "1000"}));

}  // namespace
