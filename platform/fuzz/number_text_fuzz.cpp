// number_text_fuzz.cpp - number text both ways. Any double in any width and number of decimals
// the operation takes (16 bits each) is formatted within its buffer; a text that fits reads back
// to within half a unit of its last decimal, and is the text printf writes. Any bytes parse to NaN
// or to what strtod reads from the same number with a point.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/number_text.h"
#include "platform/fuzz/fuzz_input.h"

namespace {

void roundTrip(double x, std::int16_t width, std::int16_t decimals, std::size_t capacity) {
  std::vector<char> buffer(capacity);  // exactly: ASan sees a byte written past it
  platform::formatFixed(x, width, decimals, buffer.data(), buffer.size());
  if (capacity == 0) return;
  const std::string text(buffer.data());
  fuzz::check(text.size() < capacity, "text longer than its buffer");
  std::vector<char> printed(capacity);
  std::snprintf(printed.data(), capacity, "%*.*f", width < 0 ? 0 : width,
                decimals < 0 ? 0 : decimals, x);
  fuzz::check(text == printed.data(), "written otherwise than printf", text.substr(0, 100));
  if (!std::isfinite(x)) return;
  // The whole text when it fits: one byte is left free.
  if (text.size() + 1 == capacity) return;
  const int k = decimals < 0 ? 0 : decimals;
  const double back = platform::parseNumber(text.data(), text.size());
  fuzz::check(!std::isnan(back), "formatted number does not parse", text.substr(0, 100));
  const double half = 0.5 * std::pow(10.0, -k);
  const double ulp = std::abs(std::nextafter(x, std::numeric_limits<double>::infinity()) - x);
  fuzz::check(std::abs(back - x) <= half * (1 + 1e-12) + 2 * ulp, "read back too far off",
              text.substr(0, 100));
  if (width > 0) fuzz::check(text.size() >= static_cast<std::size_t>(width), "field too narrow");
}

void parse(std::string_view bytes) {
  const double value = platform::parseNumber(bytes.data(), bytes.size());
  // The same text as strtod reads it: blanks off, the comma a point; only for numbers.
  std::string plain;
  for (char c : bytes) {
    if (c == ' ') continue;
    plain += c == ',' ? '.' : c;
  }
  bool number = !plain.empty();
  std::size_t digits = 0, points = 0;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    const char c = plain[i];
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.') {
      ++points;
    } else if (!((c == '+' || c == '-') && i == 0)) {
      number = false;
    }
  }
  // Blanks inside the number make it none; only leading and trailing ones are allowed.
  const std::size_t first = bytes.find_first_not_of(' ');
  const std::size_t last = bytes.find_last_not_of(' ');
  if (first != std::string_view::npos &&
      bytes.substr(first, last - first + 1).find(' ') != std::string_view::npos)
    number = false;
  number = number && digits > 0 && points <= 1;
  if (!number) {
    fuzz::check(std::isnan(value), "not a number gave a value", bytes.substr(0, 100));
    return;
  }
  const double expected = std::strtod(plain.c_str(), nullptr);
  fuzz::check(value == expected || (value == 0 && expected == 0), "parsed otherwise than strtod",
              bytes.substr(0, 100));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const std::uint8_t mode = in.take<std::uint8_t>();
  if (mode % 2 == 0) {
    const double x = in.take<double>();
    const auto width = in.take<std::int16_t>();
    const auto decimals = in.take<std::int16_t>();
    // Small buffers as the programs pass them, and one that holds any text.
    const std::size_t capacities[] = {0, 1, 10, 20, 64, 70000};
    roundTrip(x, width, decimals, capacities[(mode >> 1) % 6]);
  } else {
    parse(in.rest());
  }
  return 0;
}
