// strahlbild.cpp - module Strahlbild: title page, settings page, experiment screen, apparatus
// picture and beam path.
//
// Physics in double precision from single-precision base constants; every real-to-integer
// conversion rounds towards minus infinity. Pixel rows of the path are computed in wide
// integers so that huge deflections never wrap around; only what lies on the picture is drawn.
// Texts are Windows-1252 bytes.
#include "strahlbild/strahlbild.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace Strahlbild {

double a_U = 0;
double y_U = 0;
char a_U_str[15] = {};
char y_U_str[15] = {};

double v0 = 0;
double v_c = 0;
double y1 = 0;
double y1_cm = 0;
double y_ges = 0;
double y_ges_cm = 0;
char v0_text[15] = {};
char v_c_text[15] = {};
char y1_text[15] = {};
char y_ges_text[15] = {};
unsigned char key = 0;
bool ende = false;

namespace {

// Single-precision values widened to double, as the model was calibrated with them.
constexpr double e = 1.602176985199499e-19;  // elementary charge, C
constexpr double m = 9.109389087798964e-31;  // electron rest mass, kg
constexpr double c = 299792448;              // speed of light, m/s
constexpr double L = 0.03999999910593033;    // plate length, m
constexpr double d = 0.019999999552965164;   // plate distance, m
constexpr double s = 0.09999999403953552;    // far plate edge to screen, m
constexpr double cc = c * c;
constexpr double E0 = m * c * c;  // rest energy, J
constexpr double zwei_m_d = 2 * m * d;
constexpr double m_d = m * d;
constexpr double s_plus_L = s + L;
static_assert(cc == 89875511877832704.0 && E0 == 8.187110071602754e-14);
static_assert(zwei_m_d == 3.6437555536753005e-32 && m_d == 1.8218777768376503e-32);
static_assert(s_plus_L == 0.13999999314546585);

// Below anything six typed characters can give (0.00001 kV = 0.01 V); keeps v0 above zero.
constexpr double kleinste_spannung = 0.001;

constexpr std::int16_t achse = 270;
constexpr std::int16_t band_unten = 224;  // path rows the capacitor admits
constexpr std::int16_t band_oben = 317;

// Centimetre ticks of the screen above and below the longer one on the axis.
constexpr std::int16_t skala_oben[] = {500, 454, 408, 361, 316};
constexpr std::int16_t skala_unten[] = {225, 178, 132, 84, 38};

// A text of N - 1 equal characters, in a buffer as long as the text it goes with.
template <std::size_t N>
struct Zeichenreihe {
  char zeichen[N];
};
template <std::size_t N>
constexpr Zeichenreihe<N> reihe(const char (&)[N], char c) {
  Zeichenreihe<N> r{};
  for (std::size_t i = 0; i + 1 < N; ++i) r.zeichen[i] = c;
  return r;
}

constexpr char titel[] =
    "Ablenkung eines Elektronenstrahls in der Kathodenstrahlr\xF6"
    "hre";
// One macron under each character of the title.
constexpr auto ueberstrich = reihe(titel, '\xAF');

// Settings page: where the two answers are typed (behind their prompts) and the hint row.
constexpr char frage_a_U[] = "Beschleunigungsspannung der Katode (kV): ";
constexpr char frage_y_U[] = "Ablenkspannung des Kondensators (V): ";
constexpr std::int16_t zeile_a_U = 570;
constexpr std::int16_t zeile_y_U = 550;
constexpr std::int16_t zeile_hinweis = 510;

void weiss_fuellen(std::int16_t x1, std::int16_t y1_, std::int16_t x2, std::int16_t y2) {
  ColorPlane_SetForeColor(255, 255, 255);
  ColorPlane_Bar(x1, y1_, x2, y2, 1);
  ColorPlane_SetForeColor(0, 0, 0);
}

// Below the values, in the free rows above the tube: the line that says the beam ends on a
// plate, and as many blanks to take it away.
constexpr std::int16_t zeile_platte = 530;
constexpr char platte_getroffen[] = "Der Strahl trifft die Platte.";
constexpr auto platte_leer = reihe(platte_getroffen, ' ');

// Whether the path graph drew last ends on a plate, and whether the line says so now.
bool auf_der_platte = false;
bool platte_gezeigt = false;

// Characters each text line of the experiment screen had in the previous pass.
std::size_t vorige_laenge[5] = {};

// The length of the text in a buffer: up to its 0 byte, at most the buffer.
template <std::size_t N>
std::size_t textlaenge(const char (&text)[N]) {
  return static_cast<std::size_t>(std::find(text, text + N, '\0') - text);
}

// Writes one text line of the experiment screen at (0, y) piece by piece. A line rewritten
// shorter than in the previous pass would leave the end of the old text behind: those cells
// are whitened, and nothing beyond them.
template <std::size_t... N>
void textzeile(std::int16_t y, const char (&... teile)[N]) {
  ColorPlane_GotoXY(0, y);
  std::size_t zeichen = 0;
  ((ColorPlane_WriteStr(teile), zeichen += textlaenge(teile)), ...);
  std::size_t& vorher = vorige_laenge[(650 - y) / 20];
  if (zeichen < vorher && zeichen < 80) {
    const auto bis = static_cast<std::int16_t>(vorher < 80 ? vorher * 10 - 1 : 799);
    weiss_fuellen(static_cast<std::int16_t>(zeichen * 10), y - 20, bis, y - 1);
  }
  vorher = zeichen;
}

// Asks for one value on the settings page until Float_Val gives one that `gilt` accepts; a
// refused answer brings a hint below and the same question again at the same place.
template <std::size_t N, std::size_t H>
double frage(std::int16_t zeile, std::int16_t spalte, char (&text)[N], bool (*gilt)(double),
             const char (&hinweis)[H]) {
  std::uint8_t resCode = 0;
  bool hinweis_gezeigt = false;
  for (;;) {
    ColorPlane_ReadStr(text, 6, resCode);
    const double wert = Float_Val(text);
    if (gilt(wert)) {
      if (hinweis_gezeigt) weiss_fuellen(0, zeile_hinweis - 20, 799, zeile_hinweis - 1);
      return wert;
    }
    ColorPlane_GotoXY(0, zeile_hinweis);
    ColorPlane_WriteStr(hinweis);
    hinweis_gezeigt = true;
    weiss_fuellen(spalte, zeile - 20, 799, zeile - 1);
    ColorPlane_GotoXY(spalte, zeile);
  }
}

bool ist_positiv(double wert) {
  return wert > 0;
}  // false for NaN
bool ist_zahl(double wert) {
  return std::isfinite(wert);
}

// Row of the path for a deflection value, wide; clamped far off the picture so that even an
// infinite value converts safely.
std::int64_t zeile(double y) {
  double z = std::floor(y / 2150);
  if (!(z > -1e9)) z = -1e9;
  if (z > 1e9) z = 1e9;
  return static_cast<std::int64_t>(z) + achse;
}

// Shared by graph and graph_w so that both set exactly the same pixels. True when the beam
// ends on a plate: no straight part follows the capacitor.
bool pfad(double y_U, double v0) {
  std::int16_t laenge = 0;
  std::int16_t x = 0;
  std::int16_t dot_x = 0;
  std::int64_t dot_y = achse;
  while (laenge < 133) {
    x = x + 1;
    const double y = e * y_U * laenge * laenge / (zwei_m_d * v0 * v0);
    dot_x = x + 120;
    dot_y = zeile(y);
    if (dot_y >= 0 && dot_y < 650) ColorPlane_Dot(dot_x, static_cast<std::int16_t>(dot_y), 1);
    laenge = laenge + 1;
    if (dot_y < band_unten || dot_y > band_oben) laenge = 133;
  }
  if (dot_y > band_unten && dot_y < band_oben + 1) {
    const std::int16_t ausgangs_x = dot_x;
    const auto ausgangs_y = static_cast<std::int16_t>(dot_y);
    const double alpha = Float_ArcTanL(e * y_U * L / (m_d * v0 * v0) * 1.4999998807907104);
    const double y_treffer_schirm = Float_TanL(alpha) * 300 + ausgangs_y;
    // The last dot lies in the band, which bounds the slope: ziel_y stays within 25..530.
    const auto ziel_y = static_cast<std::int16_t>(std::floor(y_treffer_schirm));
    ColorPlane_Line(ausgangs_x, ausgangs_y, ausgangs_x + 331, ziel_y, 1);
    return false;
  }
  return true;
}

// Written after each path, in black, so that no stray dot of the path stands in it; taken away
// with blanks once the beam clears the plates again.
void plattenhinweis() {
  if (!auf_der_platte && !platte_gezeigt) return;
  ColorPlane_SetForeColor(0, 0, 0);
  ColorPlane_GotoXY(0, zeile_platte);
  if (auf_der_platte) {
    ColorPlane_WriteStr(platte_getroffen);
  } else {
    ColorPlane_WriteStr(platte_leer.zeichen);
  }
  platte_gezeigt = auf_der_platte;
  ColorPlane_SetForeColor(0, 0, 255);
}

// Tube, cathode, anode, plates, screen with its scale, wiring, and the beam up to the plates.
// Drawn once when the experiment screen opens.
void apparat() {
  ColorPlane_SetForeColor(0, 0, 0);
  ColorPlane_Line(586, 0, 576, 0, 1);
  ColorPlane_Line(586, 550, 576, 550, 1);
  ColorPlane_Line(586, 1, 576, 1, 1);
  ColorPlane_Line(586, 551, 576, 551, 1);
  ColorPlane_Line(576, 550, 253, 340, 1);
  ColorPlane_Line(576, 0, 253, 200, 1);
  ColorPlane_Line(576, 551, 253, 341, 1);
  ColorPlane_Line(576, 1, 253, 201, 1);
  ColorPlane_Line(253, 200, 0, 200, 1);
  ColorPlane_Line(253, 201, 0, 201, 1);
  ColorPlane_Line(253, 340, 0, 340, 1);
  ColorPlane_Line(253, 341, 0, 341, 1);
  ColorPlane_SetForeColor(250, 0, 0);
  ColorPlane_Bar(0, 280, 10, 258, 1);
  ColorPlane_SetForeColor(0, 0, 0);
  ColorPlane_Bar(35, 320, 36, 275, 1);
  ColorPlane_Bar(35, 265, 36, 220, 1);
  ColorPlane_Bar(120, 320, 253, 321, 1);
  ColorPlane_Bar(120, 220, 253, 221, 1);
  ColorPlane_Bar(586, 0, 587, 550, 1);
  for (std::int16_t r : skala_oben) ColorPlane_Line(586, r, 590, r, 1);
  ColorPlane_Line(586, 270, 595, 270, 1);
  for (std::int16_t r : skala_unten) ColorPlane_Line(586, r, 590, r, 1);
  beschriftung();
  ColorPlane_SetForeColor(0, 0, 255);
  ColorPlane_Line(10, 270, 120, 270, 1);
}

}  // namespace

void ClrScr() {
  ColorPlane_SetForeColor(255, 255, 255);
  ColorPlane_Bar(0, 0, 800, 650, 1);
  ColorPlane_GotoXY(0, 650);
  ColorPlane_SetForeColor(0, 0, 0);
}

void ProgMain() {
  ColorPlane_Open();
  ShowWindow(GetActiveWindow(), SW_MAXIMIZE);
  unsigned char menu = 0;
  for (;;) {
    ClrScr();
    ColorPlane_WriteStr(titel);
    ColorPlane_WriteLn();
    ColorPlane_WriteStr(ueberstrich.zeichen);
    ColorPlane_WriteLn();
    ColorPlane_WriteLn();
    ColorPlane_WriteStr(
        "Dieses Programm kan ihnen den Verlauf eines Elektronenstrahls innerhalb einer");
    ColorPlane_WriteLn();
    ColorPlane_WriteStr(
        "Kathodenstrahlr\xF6"
        "hre graphisch darstellen.");
    ColorPlane_WriteLn();
    ColorPlane_WriteLn();
    ColorPlane_WriteStr(
        "Dr\xFC"
        "cken Sie [Enter], um den Versuch zu starten oder ");
    ColorPlane_WriteLn();
    ColorPlane_WriteStr("[Esc] um das Programm zu beenden.");
    ColorPlane_WriteLn();
    menu = ColorPlane_ReadKey();
    if (menu == platform::key::kEnter) konfig();
    if (menu == platform::key::kEsc) break;
  }
  ColorPlane_Close();
}

void konfig() {
  ClrScr();
  ColorPlane_WriteStr("Schirmdurchmesser: 10 cm");
  ColorPlane_WriteLn();
  ColorPlane_WriteStr(
      "L\xE4"
      "nge des Kondensators: 4 cm");
  ColorPlane_WriteLn();
  ColorPlane_WriteStr("Abstand der Kondensatorplatten: 2 cm");
  ColorPlane_WriteLn();
  ColorPlane_WriteStr("Weg von der Kante des Kondensators zum Schirm: 10 cm");
  ColorPlane_WriteLn();
  ColorPlane_WriteStr(frage_a_U);
  a_U = frage(zeile_a_U, (sizeof(frage_a_U) - 1) * 10, a_U_str, ist_positiv,
              "Bitte eine Zahl gr\xF6\xDF"
              "er als 0 eingeben.");
  ColorPlane_WriteLn();
  ColorPlane_WriteStr(frage_y_U);
  y_U = frage(zeile_y_U, (sizeof(frage_y_U) - 1) * 10, y_U_str, ist_zahl,
              "Bitte eine Zahl eingeben.");
  ColorPlane_WriteLn();
  ColorPlane_WriteLn();
  test(a_U, y_U);
}

void test(double a_U, double y_U) {
  a_U = a_U * 1000;
  // konfig hands over only positive numbers; a direct caller cannot make v0 zero either.
  if (!(a_U >= kleinste_spannung)) a_U = 1;
  if (!std::isfinite(y_U)) y_U = 0;
  ClrScr();
  apparat();
  for (std::size_t& n : vorige_laenge) n = 0;
  platte_gezeigt = false;
  ende = false;
  while (!ende) {
    ColorPlane_SetForeColor(0, 0, 0);
    const double k = E0 / (e * a_U + E0);
    v0 = Float_SqrtL(cc - (cc * k) * k);
    v_c = v0 / c;
    Float_StrF(v_c, 1, 10, v_c_text);
    Float_StrF(v0, 10, 2, v0_text);
    textzeile(650, "Anfangsgeschwindigkeit: ", v0_text, " m/s", " (", v_c_text, " c)");
    y1 = e * y_U * L * L / (zwei_m_d * v0 * v0);
    y1_cm = y1 * 100;
    Float_StrF(y1_cm, 2, 2, y1_text);
    textzeile(630, "Ablenkung im Kondensator um ", y1_text, " cm");
    y_ges = (e * y_U * L / (m_d * v0 * v0)) * s_plus_L - e * y_U * L * L / (zwei_m_d * v0 * v0);
    y_ges_cm = y_ges * 100;
    Float_StrF(y_ges_cm, 3, 2, y_ges_text);
    textzeile(610, "Ablenkung auf dem Schirm: ", y_ges_text, " cm");
    Float_StrF(a_U, 10, 2, a_U_str);
    Float_StrF(y_U, 10, 2, y_U_str);
    textzeile(590, "Beschleunigungsspannung: ", a_U_str, " V", " Cursor Left/Right");
    ColorPlane_WriteLn();
    textzeile(570, "Ablenkspannung         : ", y_U_str, " V", " Cursor Up/Down");
    ColorPlane_WriteLn();

    ColorPlane_SetForeColor(0, 0, 255);
    graph(a_U, y_U, v0);
    plattenhinweis();
    key = ColorPlane_ReadKey();
    ColorPlane_SetForeColor(255, 255, 255);
    graph_w(a_U, y_U, v0);
    ColorPlane_SetForeColor(0, 0, 255);

    switch (key) {
      case platform::key::kEsc:
        ende = true;
        break;
      case platform::key::kPageUp:
        a_U = a_U + 100000;
        break;
      case platform::key::kPageDown:
        a_U = a_U - 100000;
        if (a_U < 1) a_U = 1;
        break;
      case platform::key::kEnd:
        y_U = y_U - 1000;
        break;
      case platform::key::kHome:
        y_U = y_U + 1000;
        break;
      case platform::key::kLeft:
        if (a_U < 11) {
          a_U = a_U - 1;
        } else if (a_U < 101) {
          a_U = a_U - 10;
        } else if (a_U < 501) {
          a_U = a_U - 100;
        } else {
          a_U = a_U - 500;
        }
        if (a_U < 1) a_U = 1;
        break;
      case platform::key::kUp:
        y_U = y_U + 10;
        break;
      case platform::key::kRight:
        if (a_U < 10) {
          a_U = a_U + 1;
        } else if (a_U < 100) {
          a_U = a_U + 10;
        } else if (a_U < 500) {
          a_U = a_U + 100;
        } else {
          a_U = a_U + 500;
        }
        break;
      case platform::key::kDown:
        y_U = y_U - 10;
        break;
      default:
        break;
    }
  }
}

void beschriftung() {
  ColorPlane_GotoXY(16, 150);
  ColorPlane_WriteStr("U");
  ColorPlane_GotoXY(10, 165);
  ColorPlane_WriteStr("-+");
  ColorPlane_Line(5, 280, 5, 150, 1);
  ColorPlane_Line(36, 220, 36, 150, 1);
  ColorPlane_Line(5, 150, 15, 150, 1);
  ColorPlane_Dot(15, 151, 1);
  ColorPlane_Dot(16, 151, 1);
  ColorPlane_Dot(15, 149, 1);
  ColorPlane_Dot(16, 150, 1);
  ColorPlane_Dot(16, 149, 1);
  ColorPlane_Line(36, 150, 26, 150, 1);
  ColorPlane_Dot(26, 151, 1);
  ColorPlane_Dot(25, 151, 1);
  ColorPlane_Dot(26, 149, 1);
  ColorPlane_Dot(25, 150, 1);
  ColorPlane_Dot(25, 149, 1);
  ColorPlane_Line(186, 320, 186, 360, 1);
  ColorPlane_Line(186, 360, 120, 360, 1);
  ColorPlane_Line(120, 360, 120, 340, 1);
  ColorPlane_Line(120, 200, 120, 150, 1);
  ColorPlane_Line(186, 220, 186, 150, 1);
  ColorPlane_Line(120, 150, 140, 150, 1);
  ColorPlane_Dot(140, 151, 1);
  ColorPlane_Dot(141, 151, 1);
  ColorPlane_Dot(140, 149, 1);
  ColorPlane_Dot(141, 150, 1);
  ColorPlane_Dot(141, 149, 1);
  ColorPlane_Line(186, 150, 166, 150, 1);
  ColorPlane_Dot(165, 151, 1);
  ColorPlane_Dot(165, 149, 1);
  ColorPlane_Dot(165, 150, 1);
  ColorPlane_Dot(164, 149, 1);
  ColorPlane_GotoXY(148, 150);
  ColorPlane_WriteStr("U");
  ColorPlane_GotoXY(144, 167);
  ColorPlane_WriteStr("+-");
}

void graph([[maybe_unused]] double a_U, double y_U, double v0) {
  auf_der_platte = pfad(y_U, v0);
}

void graph_w([[maybe_unused]] double a_U, double y_U, double v0) {
  pfad(y_U, v0);
}

}  // namespace Strahlbild
