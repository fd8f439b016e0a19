// cp1252.h - Windows-1252, the programs' character set, to and from Unicode.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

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
  template <typename Sink>
  void write(const char* text, std::size_t n, Sink&& sink) {
    for (std::size_t i = 0; i < n; ++i) {
      if (N - length_ < 3) drain(sink);
      const auto c = static_cast<unsigned char>(text[i]);
      if (c < 0x80) {
        buffer_[length_++] = static_cast<char>(c);
      } else {
        length_ += cp1252ToUtf8(c, &buffer_[length_]);
      }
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
