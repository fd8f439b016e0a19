// cp1252.h - Windows-1252, the programs' character set, to and from Unicode.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform {

// Code point of a Windows-1252 byte (0x81, 0x8D, 0x8F, 0x90, 0x9D, which have none, map to
// themselves).
char32_t cp1252ToUnicode(unsigned char c);

// Windows-1252 byte for a code point, or 0 when it has none.
unsigned char unicodeToCp1252(char32_t u);

// Writes the UTF-8 form of one Windows-1252 byte into out (room for 3 bytes); its length.
std::size_t cp1252ToUtf8(unsigned char c, char* out);

// The one way Windows-1252 text becomes UTF-8 output: converted into a fixed buffer of N bytes,
// which goes to `sink(const char* bytes, std::size_t n)` whenever it is full and at drain().
// The consoles (headless, terminal, browser) and the text log write through it.
template <std::size_t N>
class Utf8Writer {
  static_assert(N >= 3, "one character takes up to 3 bytes");

 public:
  // The buffer goes to the sink when fewer than 3 bytes are left before a character. The text
  // is taken in runs that surely fit, so the loop over a run checks no room.
  template <typename Sink>
  void write(const char* text, std::size_t n, Sink&& sink) {
    while (n > 0) {
      if (N - length_ < 3) drain(sink);
      const std::size_t run = std::min(n, (N - length_) / 3);
      char* out = buffer_.data() + length_;
      std::size_t i = 0;
      // Eight bytes at a time while they are plain ASCII, which they mostly are.
      for (; i + 8 <= run; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text + i, 8);
        if ((word & 0x8080808080808080u) != 0) break;
        std::memcpy(out, &word, 8);
        out += 8;
      }
      for (; i < run; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
          *out++ = static_cast<char>(c);
        } else {
          out += cp1252ToUtf8(c, out);
        }
      }
      length_ = static_cast<std::size_t>(out - buffer_.data());
      text += run;
      n -= run;
    }
  }

  template <typename Sink>
  void drain(Sink&& sink) {
    if (length_ > 0) sink(buffer_.data(), length_);
    length_ = 0;
  }

  bool empty() const { return length_ == 0; }

 private:
  std::array<char, N> buffer_{};
  std::size_t length_ = 0;
};

}  // namespace platform
