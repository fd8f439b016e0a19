// utf8.cpp - see utf8.h.
#include "platform/core/utf8.h"

#include <cassert>

namespace platform {

// A lead byte sets how many continuation bytes follow and keeps its payload bits, and each
// continuation byte shifts in six more. For E2 82 AC, E2 leaves 0x2, 82 gives 0x82, and AC gives
// 0x20AC with kChar.
Utf8Decoder::Result Utf8Decoder::feed(unsigned char b) {
  if (bytesLeft_ == 0) {
    nextLow_ = 0x80;
    nextHigh_ = 0xBF;
    if (b < 0x80) {
      codePoint_ = b;
      return Result::kChar;
    }
    // C0 and C1 are left out because they could only start overlong two-byte forms.
    if (b >= 0xC2 && b <= 0xDF) {
      bytesLeft_ = 1;
      codePoint_ = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      bytesLeft_ = 2;
      codePoint_ = b & 0x0F;
      if (b == 0xE0) nextLow_ = 0xA0;   // overlong
      if (b == 0xED) nextHigh_ = 0x9F;  // surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      bytesLeft_ = 3;
      codePoint_ = b & 0x07;
      if (b == 0xF0) nextLow_ = 0x90;   // overlong
      if (b == 0xF4) nextHigh_ = 0x8F;  // above U+10FFFF
    } else {
      return Result::kBad;  // a continuation byte with no lead, or a byte UTF-8 never uses
    }
    return Result::kMore;
  }
  if (b < nextLow_ || b > nextHigh_) {
    // The character is dropped but the byte is not taken, so the caller feeds it again as a
    // possible lead.
    bytesLeft_ = 0;
    return Result::kBadAgain;
  }
  codePoint_ = (codePoint_ << 6) | (b & 0x3F);
  nextLow_ = 0x80;
  nextHigh_ = 0xBF;
  return --bytesLeft_ > 0 ? Result::kMore : Result::kChar;
}

std::optional<char32_t> takeUtf8(std::string_view& text) {
  assert(!text.empty());
  Utf8Decoder decoder;
  std::size_t i = 0;
  while (i < text.size()) {
    switch (decoder.feed(static_cast<unsigned char>(text[i]))) {
      case Utf8Decoder::Result::kMore:
        ++i;
        break;
      case Utf8Decoder::Result::kChar:
        text.remove_prefix(i + 1);
        return decoder.codePoint();
      case Utf8Decoder::Result::kBad:
        text.remove_prefix(i + 1);
        return std::nullopt;
      case Utf8Decoder::Result::kBadAgain:
        // Only the bytes before the breaking one are taken. With C3 41, the C3 is dropped and 41
        // is left to be read next as 'A'.
        text.remove_prefix(i);
        return std::nullopt;
    }
  }
  // A character cut short by the end of the text takes all remaining bytes.
  text.remove_prefix(i);  // cut off at the end
  return std::nullopt;
}

}  // namespace platform
