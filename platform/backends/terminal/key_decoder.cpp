// key_decoder.cpp - a byte-at-a-time state machine; the sequence tables are small switches.
//
// Sequences (ESC = 0x1B):
//   CSI  ESC [ params final   params: digits and ';' (other parameter and intermediate bytes
//                             make the sequence one we do not understand); final 0x40..0x7E
//   SS3  ESC O params final   application cursor and keypad keys
//   ESC [ [ letter            Linux console F1..F5
//   ESC [ M b x y             X10 mouse report: three bytes of any value follow, dropped
//   ESC ] P X ^ _ ... ST      control strings, ended by BEL or ESC \ (ST), cancelled by CAN
//                             or SUB, broken off by any other control character; dropped
// Any other byte inside a sequence (a control character, a non-ASCII byte) ends it unread:
// the sequence is dropped and the byte is read afresh, so an Esc or Enter is never lost.
#include "platform/backends/terminal/key_decoder.h"

#include <algorithm>
#include <array>
#include <cassert>

#include "platform/core/cp1252.h"

namespace platform {
namespace {

constexpr unsigned char kEscByte = 0x1B;
constexpr int kParameterCap = 10000;

constexpr Key navigation(unsigned char code) {
  return Key{code, true};
}
constexpr Key typed(unsigned char code) {
  return Key{code, false};
}

struct Mapping {
  int from;  // a final byte, or the number of ESC [ n ~
  Key key;
};

// Cursor, Home, End and F1/F2 finals shared by CSI (ESC [ A) and SS3 (ESC O A); F1 and F2
// with modifiers are ESC [ 1 ; 2 P.
constexpr std::array kLetterKeys = {
    Mapping{'A', navigation(key::kUp)},    Mapping{'B', navigation(key::kDown)},
    Mapping{'C', navigation(key::kRight)}, Mapping{'D', navigation(key::kLeft)},
    Mapping{'H', navigation(key::kHome)},  Mapping{'F', navigation(key::kEnd)},
    Mapping{'P', navigation(key::kF1)},    Mapping{'Q', navigation(key::kF2)},
};

// VT220 keys ESC [ n ~ (rxvt has 7 and 8 for Home and End, the Linux console 1 and 4).
constexpr std::array kTildeKeys = {
    Mapping{1, navigation(key::kHome)},   Mapping{7, navigation(key::kHome)},
    Mapping{4, navigation(key::kEnd)},    Mapping{8, navigation(key::kEnd)},
    Mapping{5, navigation(key::kPageUp)}, Mapping{6, navigation(key::kPageDown)},
    Mapping{11, navigation(key::kF1)},    Mapping{12, navigation(key::kF2)},
};

template <std::size_t N>
std::optional<Key> lookUp(const std::array<Mapping, N>& table, int from) {
  for (const Mapping& m : table) {
    if (m.from == from) return m.key;
  }
  return std::nullopt;
}

std::optional<Key> csiKey(unsigned char final, int firstParameter) {
  return final == '~' ? lookUp(kTildeKeys, firstParameter) : lookUp(kLetterKeys, final);
}

// The keypad in application mode: ESC O M is Enter, ESC O j..y type "*+,-./0123456789".
std::optional<Key> ss3Key(unsigned char final) {
  if (final == 'M') return typed(key::kEnter);
  if (final >= 'j' && final <= 'y') return typed(static_cast<unsigned char>(final - 0x40));
  return lookUp(kLetterKeys, final);
}

void push(std::optional<Key> k, KeyQueue& keys) {
  if (k) keys.push(k->code, k->special);
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, Millis now, KeyQueue& keys) {
  assert(state_ != State::kEsc || now >= escAt_);
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    while (!step(b, now, keys)) {
    }
  }
}

void KeyDecoder::expire(Millis now, KeyQueue& keys) {
  if (state_ == State::kEsc && now - escAt_ >= kEscDelay) {
    keys.push(key::kEsc);
    state_ = State::kText;
    escEndsString_ = false;
  }
}

void KeyDecoder::finish(KeyQueue& keys) {
  if (state_ == State::kEsc) keys.push(key::kEsc);
  state_ = State::kText;
  escEndsString_ = false;
  utf8_.reset();
  afterCr_ = false;
}

std::optional<KeyDecoder::Millis> KeyDecoder::escDueIn(Millis now) const {
  if (state_ != State::kEsc) return std::nullopt;
  return std::max(Millis{0}, escAt_ + kEscDelay - now);
}

bool KeyDecoder::step(unsigned char b, Millis now, KeyQueue& keys) {
  switch (state_) {
    case State::kText:
      return stepText(b, now, keys);
    case State::kEsc:
      if (escEndsString_) {
        escEndsString_ = false;
        if (b == '\\') {
          state_ = State::kText;
          return true;
        }
      }
      if (b == ']' || b == 'P' || b == 'X' || b == '^' || b == '_') {
        state_ = State::kControlString;
        return true;
      }
      if (b == '[' || b == 'O') {
        state_ = b == '[' ? State::kCsi : State::kSs3;
        firstParameter_ = 0;
        inFirstParameter_ = atSequenceStart_ = understood_ = true;
        return true;
      }
      keys.push(key::kEsc);
      state_ = State::kText;
      return false;
    case State::kCsi:
    case State::kSs3:
      return stepSequence(b, keys);
    case State::kLinuxFKey:
      state_ = State::kText;
      if (b < 0x40 || b > 0x7E) return false;
      if (b == 'A') keys.push(key::kF1, true);
      if (b == 'B') keys.push(key::kF2, true);
      return true;
    case State::kUtf8:
      return stepUtf8(b, keys);
    case State::kMouseX10:
      if (--mouseBytesLeft_ == 0) state_ = State::kText;
      return true;
    case State::kControlString:
      return stepControlString(b, now);
  }
  return true;
}

bool KeyDecoder::stepControlString(unsigned char b, Millis now) {
  if (b >= 0x20) return true;
  state_ = State::kText;
  switch (b) {
    case kEscByte:  // perhaps ST, ESC and a backslash; else an Esc key, read as such
      state_ = State::kEsc;
      escAt_ = now;
      escEndsString_ = true;
      return true;
    case 0x07:  // BEL
    case 0x18:  // CAN
    case 0x1A:  // SUB
      return true;
    default:
      return false;
  }
}

bool KeyDecoder::stepText(unsigned char b, Millis now, KeyQueue& keys) {
  const bool afterCr = afterCr_;
  afterCr_ = false;
  switch (b) {
    case kEscByte:
      state_ = State::kEsc;
      escAt_ = now;
      return true;
    case '\r':
      keys.push(key::kEnter);
      afterCr_ = true;
      return true;
    case '\n':
      if (!afterCr) keys.push(key::kEnter);
      return true;
    case 0x08:
    case 0x7F:
      keys.push(key::kBackspace);
      return true;
    case '\t':
      keys.push(key::kTab);
      return true;
    default:
      break;
  }
  if (b >= 0x80) {
    return stepUtf8(b, keys);
  } else if (b >= 0x20) {
    keys.push(b);
  }
  return true;
}

bool KeyDecoder::stepSequence(unsigned char b, KeyQueue& keys) {
  const bool atStart = atSequenceStart_;
  atSequenceStart_ = false;
  if (b >= '0' && b <= '9') {
    if (inFirstParameter_)
      firstParameter_ = std::min(firstParameter_ * 10 + (b - '0'), kParameterCap);
    return true;
  }
  if (b == ';') {
    inFirstParameter_ = false;
    return true;
  }
  if (b == '[' && atStart && state_ == State::kCsi) {
    state_ = State::kLinuxFKey;
    return true;
  }
  if (b == 'M' && atStart && state_ == State::kCsi) {
    state_ = State::kMouseX10;
    mouseBytesLeft_ = 3;
    return true;
  }
  if (b >= 0x20 && b <= 0x3F) {  // private markers (<, ?), sub-parameters (:), intermediates
    understood_ = false;
    return true;
  }
  const State kind = state_;
  state_ = State::kText;
  if (b < 0x40 || b > 0x7E) return false;
  if (understood_) push(kind == State::kCsi ? csiKey(b, firstParameter_) : ss3Key(b), keys);
  return true;
}

// Typed characters; a malformed sequence is dropped.
bool KeyDecoder::stepUtf8(unsigned char b, KeyQueue& keys) {
  switch (utf8_.feed(b)) {
    case Utf8Decoder::Result::kMore:
      state_ = State::kUtf8;
      return true;
    case Utf8Decoder::Result::kBadAgain:
      state_ = State::kText;
      return false;
    case Utf8Decoder::Result::kBad:
      state_ = State::kText;
      return true;
    case Utf8Decoder::Result::kChar:
      break;
  }
  state_ = State::kText;
  // U+0080..U+009F are control characters; unicodeToCp1252 gives 0 for what it cannot encode.
  const char32_t u = utf8_.codePoint();
  if (u >= 0xA0) {
    const unsigned char code = unicodeToCp1252(u);
    if (code != 0) keys.push(code);
  }
  return true;
}

}  // namespace platform
