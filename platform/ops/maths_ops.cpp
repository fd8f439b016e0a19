// maths_ops.cpp - the maths operations (Float_*). Float_Sqrt is also the programs' pacing:
// each call costs a nominal microsecond of the pacing clock.
#include <cmath>

#include "platform/core/runtime.h"
#include "platform/platform.h"

using platform::runtime;

double Float_Sin(float a) {
  return std::sin(static_cast<double>(a));
}
double Float_Cos(float a) {
  return std::cos(static_cast<double>(a));
}

float Float_Sqrt(float x) {
  runtime().clock.tick();
  return std::sqrt(x);
}

double Float_SqrtL(double x) {
  return std::sqrt(x);
}
double Float_TanL(double a) {
  return std::tan(a);
}
double Float_ArcTanL(double t) {
  return std::atan(t);
}
