// key_decoder.h - the bytes a terminal sends, turned into keys.
//
// Understands the key sequences of xterm-compatible terminals and of the Linux console for the
// keys in keys.h, and typed UTF-8 characters, which become their Windows-1252 code
// (ä 228, € 128). Pure: it reads nothing and asks no clock; the caller passes the time, so
// tests are deterministic. Limits: UTF-8 input only; Alt+key (Esc followed by the key) gives
// Esc and then the key; modifiers on navigation keys are ignored (Ctrl+Up is Up).
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "platform/core/key_queue.h"
#include "platform/core/utf8.h"

namespace platform {

// Enter, Esc, Backspace, Tab and typed characters are pushed with special = false; cursor,
// Home, End, Page and F keys with special = true. Dropped whole, never passed on as stray
// bytes: sequences not understood (Insert, Delete, F3), mouse reports of every kind (X10
// ESC [ M and three bytes, SGR ESC [ < ... M, urxvt ESC [ b ; x ; y M), control strings
// (ESC ] ... BEL or ESC \, and likewise ESC P, ESC X, ESC ^, ESC _), control characters
// other than Enter (CR, LF, or CR LF once), Tab and Backspace (BS, DEL), malformed UTF-8,
// and characters that have no Windows-1252 code. A control string ends at the first other
// control character too, which is then read as a key: Alt+] followed by typing loses at most
// the characters up to the next Enter, never the Enter or an Esc.
class KeyDecoder {
 public:
  using Millis = std::chrono::milliseconds;

  // A lone Esc is the Esc key once this long has passed with no byte after it.
  static constexpr Millis kEscDelay{50};

  // Decodes bytes that follow those fed before; a sequence may be split anywhere between
  // calls. `now` is when they were read, on any clock that never goes back.
  // Pre: `now` is not earlier than at the previous call.
  void feed(std::string_view bytes, Millis now, KeyQueue& keys);

  // Pushes the Esc key when a lone Esc has waited kEscDelay by `now`. Called when a read
  // brings nothing new: feed() itself never times a lone Esc out, since bytes read together
  // may have waited together.
  void expire(Millis now, KeyQueue& keys);

  // End of input: a lone Esc becomes the Esc key; an unfinished sequence or character is
  // dropped.
  void finish(KeyQueue& keys);

  // Time until expire() would push a waiting lone Esc; nothing when none waits.
  std::optional<Millis> escDueIn(Millis now) const;

 private:
  enum class State : unsigned char {
    kText,
    kEsc,
    kCsi,
    kLinuxFKey,
    kSs3,
    kUtf8,
    kMouseX10,       // the three bytes after ESC [ M
    kControlString,  // after ESC ] (OSC), ESC P (DCS), ESC X, ESC ^, ESC _
  };

  // False when `b` ends the sequence in progress without belonging to it: read it again.
  bool step(unsigned char b, Millis now, KeyQueue& keys);
  bool stepText(unsigned char b, Millis now, KeyQueue& keys);
  bool stepSequence(unsigned char b, KeyQueue& keys);
  bool stepUtf8(unsigned char b, KeyQueue& keys);
  bool stepControlString(unsigned char b, Millis now);

  State state_ = State::kText;
  bool afterCr_ = false;        // the last byte was a CR: an LF right after it is the same Enter
  Millis escAt_{};              // when the Esc in progress was read
  bool escEndsString_ = false;  // (kEsc) the Esc ended a control string: ESC \ is its end
  int mouseBytesLeft_ = 0;      // (kMouseX10)

  // Invariant (kCsi, kSs3): no byte other than digits and ';' seen while understood_.
  int firstParameter_ = 0;  // capped, so that endless digits cannot overflow it
  bool inFirstParameter_ = true;
  bool atSequenceStart_ = true;
  bool understood_ = true;

  Utf8Decoder utf8_;  // Invariant (kUtf8): a character in progress
};

}  // namespace platform
