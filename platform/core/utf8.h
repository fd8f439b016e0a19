// utf8.h - the one UTF-8 decoder: strict, byte by byte or over a string.
//
// Strict means: overlong forms, surrogates (U+D800..U+DFFF), values past U+10FFFF, stray
// continuation bytes and the bytes UTF-8 never uses (C0, C1, F5..FF) are malformed. The key
// script, the terminal's key decoder, the window's text input and the font generator all
// decode with it, so they agree on what a character is.
#pragma once

#include <optional>
#include <string_view>

namespace platform {

class Utf8Decoder {
 public:
  enum class Result {
    kMore,      // the character goes on: feed the next byte
    kChar,      // codePoint() is a whole character
    kBad,       // the byte is no part of any character: it is dropped
    kBadAgain,  // the character in progress is broken off by this byte, which may begin a new
                // one: the character is dropped, the byte must be fed again
  };

  Result feed(unsigned char b);
  char32_t codePoint() const { return codePoint_; }
  bool inProgress() const { return bytesLeft_ > 0; }
  void reset() { bytesLeft_ = 0; }

 private:
  // Invariant (inProgress()): the next byte must lie in [nextLow_, nextHigh_].
  char32_t codePoint_ = 0;
  int bytesLeft_ = 0;
  unsigned char nextLow_ = 0x80;
  unsigned char nextHigh_ = 0xBF;
};

// Takes the first character off the front of `text`. A malformed start gives nothing and takes
// the bytes that cannot begin a character (at least one), so decoding picks up again after it.
// Pre: !text.empty().
std::optional<char32_t> takeUtf8(std::string_view& text);

}  // namespace platform
