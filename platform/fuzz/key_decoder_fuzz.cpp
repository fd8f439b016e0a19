// key_decoder_fuzz.cpp - the terminal's key decoder on bytes read at given times.
//
// The first byte picks the mode:
// - even: raw chunks, each (time step, length, bytes). Fed chunk by chunk, and again byte by
//   byte at the same times, with a look at the clock after every read as the console does: both
//   give the same keys, and every key is one a keyboard has.
// - odd: a stream of whole tokens (keys, mouse reports, control strings) split at random points:
//   the keys are exactly those of the key tokens; nothing of a report leaks.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backends/terminal/key_decoder.h"
#include "platform/core/cp1252.h"
#include "platform/fuzz/fuzz_input.h"

namespace {

using platform::Key;
using platform::KeyDecoder;
using platform::KeyQueue;
using Millis = KeyDecoder::Millis;

// Everything decoded, however many keys (a queue holds 256).
struct Decoded {
  KeyDecoder decoder;
  KeyQueue queue;
  std::vector<Key> keys;

  void drain() {
    while (!queue.empty()) keys.push_back(queue.pop());
  }
  void feed(std::string_view bytes, Millis now) {
    // At most 128 bytes a read, as the console reads; each yields at most one key per byte.
    while (!bytes.empty()) {
      const std::string_view part = bytes.substr(0, 128);
      bytes.remove_prefix(part.size());
      decoder.feed(part, now, queue);
      decoder.expire(now, queue);
      drain();
    }
  }
  void finish() {
    decoder.finish(queue);
    drain();
  }
};

std::string describe(const std::vector<Key>& keys) {
  std::string out;
  for (const Key& k : keys) {
    if (k.special) out += '*';
    out += std::to_string(k.code);
    out += ' ';
  }
  return out;
}

bool isKeyboardKey(const Key& k) {
  if (k.special) return (k.code >= 33 && k.code <= 40) || k.code == 112 || k.code == 113;
  if (k.code == 8 || k.code == 9 || k.code == 13 || k.code == 27) return true;
  if (k.code < 0x20 || k.code == 0x7F) return false;
  // A Windows-1252 code that stands for a character, not one of the five unused ones.
  const char32_t u = platform::cp1252ToUnicode(k.code);
  return !(u >= 0x80 && u < 0xA0);
}

void rawChunks(fuzz::Input& in) {
  Decoded whole, byByte;
  Millis now{0};
  while (!in.empty()) {
    now += Millis{in.take<std::uint8_t>()};
    const std::string_view chunk = in.bytes(in.take<std::uint8_t>());
    whole.feed(chunk, now);
    for (char c : chunk) byByte.feed(std::string_view(&c, 1), now);
  }
  whole.finish();
  byByte.finish();
  fuzz::check(
      whole.keys.size() == byByte.keys.size() && describe(whole.keys) == describe(byByte.keys),
      "split input gives other keys", describe(whole.keys) + "| " + describe(byByte.keys));
  for (const Key& k : whole.keys) fuzz::check(isKeyboardKey(k), "not a key", describe({k}));
}

struct Token {
  std::string bytes;
  std::vector<Key> keys;
  bool loneEsc = false;  // the decoder must see time pass after it
};

std::string digits(fuzz::Input& in) {
  return std::to_string(in.take<std::uint16_t>() % 3000);
}

Token nextToken(fuzz::Input& in) {
  const unsigned kind = in.take<std::uint8_t>() % 12;
  const std::uint8_t v = in.take<std::uint8_t>();
  switch (kind) {
    case 0:
      return {std::string(1, static_cast<char>(0x20 + v % 0x5F)),
              {{static_cast<unsigned char>(0x20 + v % 0x5F), false}}};
    case 1:
      return {"\r", {{13, false}}};
    case 2: {
      static const char* const arrows[] = {"\x1b[A", "\x1bOB", "\x1b[1;5C", "\x1b[D"};
      static const unsigned char codes[] = {38, 40, 39, 37};
      return {arrows[v % 4], {{codes[v % 4], true}}};
    }
    case 3: {  // X10 mouse report: three bytes of any value
      std::string report = "\x1b[M";
      report += static_cast<char>(v);
      report += static_cast<char>(in.take<std::uint8_t>());
      report += static_cast<char>(in.take<std::uint8_t>());
      return {report, {}};
    }
    case 4:  // SGR mouse report
      return {"\x1b[<" + digits(in) + ";" + digits(in) + ";" + digits(in) + (v % 2 ? "M" : "m"),
              {}};
    case 5:  // urxvt mouse report
      return {"\x1b[" + digits(in) + ";" + digits(in) + ";" + digits(in) + "M", {}};
    case 6: {  // control string: printable and non-ASCII bytes, ended by BEL or ST
      static const char intro[] = {']', 'P', 'X', '^', '_'};
      std::string s = std::string("\x1b") + intro[v % 5];
      for (unsigned char c : in.bytes(in.take<std::uint8_t>() % 40))
        s += static_cast<char>(c < 0x20 ? c + 0x20 : c);
      return {s + (v % 2 ? "\x07" : "\x1b\\"), {}};
    }
    case 7:
      return {"\xc3\xa4", {{228, false}}};
    case 8:
      return {"\x1b", {{27, false}}, true};
    case 9: {
      static const char* const tilde[] = {"\x1b[5~", "\x1b[6~", "\x1b[11~", "\x1b[12~", "\x1b[[A"};
      static const unsigned char codes[] = {33, 34, 112, 113, 112};
      return {tilde[v % 5], {{codes[v % 5], true}}};
    }
    case 10:  // unknown sequences
      return {v % 2 ? "\x1b[3~" : "\x1b[?1;2c", {}};
    default:
      return {"\x1b\x1b[B", {{27, false}, {40, true}}};
  }
}

void tokens(fuzz::Input& in) {
  Decoded got;
  std::vector<Key> want;
  Millis now{0};
  int count = 0;
  while (!in.empty() && count++ < 200) {
    const Token t = nextToken(in);
    want.insert(want.end(), t.keys.begin(), t.keys.end());
    // Split anywhere, all at one time: a terminal's bytes may come in any number of reads.
    std::string_view rest = t.bytes;
    while (!rest.empty()) {
      const std::size_t n = 1 + in.take<std::uint8_t>() % rest.size();
      got.feed(rest.substr(0, n), now);
      rest.remove_prefix(n);
    }
    if (t.loneEsc) {
      now += KeyDecoder::kEscDelay;
      got.decoder.expire(now, got.queue);
      got.drain();
    }
    now += Millis{1};
  }
  got.finish();
  fuzz::check(describe(got.keys) == describe(want), "tokens give other keys",
              describe(got.keys) + "| want " + describe(want));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  if (in.take<std::uint8_t>() % 2 == 0) {
    rawChunks(in);
  } else {
    tokens(in);
  }
  return 0;
}
