// strahlbild.h - module Strahlbild: an electron beam deflected by a capacitor in a
// cathode-ray tube, with its title page, settings page and experiment screen.
//
// The procedures and the module state, as the tests and the benchmark reach them. Everything
// lives in static storage; nothing is allocated.
#pragma once

#include <cstdint>

namespace Strahlbild {

// Called once by the process entry: window, title page, until Esc there.
void ProgMain();
// Settings page: shows the geometry, reads both voltages, runs the experiment screen.
void konfig();
// Paints the window white, text cursor to (0, 650), drawing colour black.
void ClrScr();
// Experiment screen; a_U in kV, y_U in V (both > 0 kV / a number, as konfig ensures).
void test(double a_U, double y_U);
// Wiring of both voltage sources with their labels, in the current colour.
void beschriftung();
// Path of the beam for y_U (V) and v0 (m/s) in the current colour; a_U does not enter it. The
// experiment screen then says whether the beam ends on a plate.
void graph(double a_U, double y_U, double v0);
// The same pixels as graph; the experiment loop calls it in white to erase the path.
void graph_w(double a_U, double y_U, double v0);

// Settings as typed: a_U in kV, y_U in V; the experiment screen reuses the two text buffers
// for its formatted voltages.
extern double a_U;
extern double y_U;
extern char a_U_str[15];
extern char y_U_str[15];

// Results of the last pass of the experiment loop.
extern double v0;
extern double v_c;
extern double y1;
extern double y1_cm;
extern double y_ges;
extern double y_ges_cm;
extern char v0_text[15];
extern char v_c_text[15];
extern char y1_text[15];
extern char y_ges_text[15];
extern unsigned char key;
extern bool ende;

}  // namespace Strahlbild
