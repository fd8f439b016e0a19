// robust_test.cpp - any typed bytes on the settings page and long runs of random keys on the
// experiment screen: the run ends cleanly and no text ever shows a non-number.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <random>
#include <string>

#include "strahl_lauf.h"

namespace {

using strahl_test::lauf;
using strahl_test::versuch;

// A text of the run that shows "nan" or "inf", or an empty string.
std::string keineZahl() {
  for (const auto& e : strahl_test::ereignisse()) {
    std::string klein = e.text;
    std::transform(klein.begin(), klein.end(), klein.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (klein.find("nan") != std::string::npos || klein.find("inf") != std::string::npos) {
      return e.text;
    }
  }
  return "";
}

std::string code(int n) {
  return " code:" + std::to_string(n);
}

TEST(Robust, BeliebigeBytesAlsAntwort) {
  std::mt19937 zufall(1234);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int runde = 0; runde < 200; ++runde) {
    std::string tasten = "enter";
    for (int frage = 0; frage < 2; ++frage) {
      for (int i = 0; i < 7; ++i) tasten += code(byte(zufall));
      tasten += " enter";
    }
    tasten += " text:5 enter text:100 enter text:100 enter up";
    ASSERT_EQ(lauf(tasten), 0) << tasten;
    ASSERT_EQ(keineZahl(), "") << tasten;
  }
}

struct Start {
  const char* kV;
  const char* V;
  int tasten;
};

class Zufallstasten : public testing::TestWithParam<Start> {};

// Random keys, Esc left out so that all of them reach the experiment screen.
TEST_P(Zufallstasten, LaufenSauber) {
  const Start s = GetParam();
  std::mt19937 zufall(42);
  std::uniform_int_distribution<int> taste(0, 255);
  std::uniform_int_distribution<int> navigation(33, 40);
  std::string tasten = versuch(s.kV, s.V);
  for (int i = 0; i < s.tasten; ++i) {
    int k = i % 2 ? navigation(zufall) : taste(zufall);
    tasten += code(k == 27 ? 28 : k);
  }
  ASSERT_EQ(lauf(tasten), 0);
  EXPECT_EQ(keineZahl(), "") << s.kV << " kV, " << s.V << " V";
  // title, settings, every pass
  EXPECT_EQ(strahl_test::zeilen(650).size(), static_cast<std::size_t>(s.tasten) + 3);
  EXPECT_TRUE(std::isfinite(Strahlbild::v0) && Strahlbild::v0 > 0);
}

INSTANTIATE_TEST_SUITE_P(Strahlbild, Zufallstasten,
                         testing::Values(Start{"5", "100", 10000}, Start{"0.0001", "999999", 2000},
                                         Start{"999999", "-99999", 2000}));

}  // namespace
