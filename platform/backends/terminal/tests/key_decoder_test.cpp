// key_decoder_test.cpp - the decoder fed from a table of byte strings and times.
#include "platform/backends/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/testing/key_rows.h"

namespace platform {
namespace {

using Millis = KeyDecoder::Millis;

// One thing done to the decoder: bytes read at a time, a look at the clock, or end of input.
struct Step {
  enum Kind { kFeed, kExpire, kFinish } kind;
  std::string_view bytes;
  int atMs;
};

Step feed(std::string_view bytes, int atMs = 0) {
  return {Step::kFeed, bytes, atMs};
}
Step expire(int atMs) {
  return {Step::kExpire, {}, atMs};
}
Step finish() {
  return {Step::kFinish, {}, 0};
}

struct Case {
  const char* name;
  std::vector<Step> steps;
  std::string keys;  // codes separated by blanks; "*" marks special (navigation, F) keys
};

std::string escaped(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == 0x1B) {
      out += "ESC";
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

void PrintTo(const Case& c, std::ostream* os) {
  for (const Step& s : c.steps) {
    if (s.kind == Step::kFeed) *os << "feed \"" << escaped(s.bytes) << "\" at " << s.atMs << "; ";
    if (s.kind == Step::kExpire) *os << "expire at " << s.atMs << "; ";
    if (s.kind == Step::kFinish) *os << "finish; ";
  }
}

std::string run(const std::vector<Step>& steps) {
  KeyDecoder decoder;
  KeyQueue keys;
  for (const Step& s : steps) {
    if (s.kind == Step::kFeed) decoder.feed(s.bytes, Millis{s.atMs}, keys);
    if (s.kind == Step::kExpire) decoder.expire(Millis{s.atMs}, keys);
    if (s.kind == Step::kFinish) decoder.finish(keys);
  }
  std::string out;
  while (!keys.empty()) {
    const Key k = keys.pop();
    if (!out.empty()) out += ' ';
    out += testing::keyText(k);
  }
  return out;
}

class KeyDecoderTest : public ::testing::TestWithParam<Case> {};

TEST_P(KeyDecoderTest, Decodes) {
  EXPECT_EQ(run(GetParam().steps), GetParam().keys);
}

// clang-format off
const Case kCases[] = {
    {"EnterCrLfOnce", {feed("\r\n\r\r")}, "13 13 13"},
    {"EnterCrLfSplit", {feed("\r"), feed("\n", 5)}, "13"},
    {"ArrowsWithModifiers", {feed("\x1b[1;5A\x1b[1;2D\x1bO5C")}, "*38 *37 *39"},
    {"ModifiedPageUpAndF1", {feed("\x1b[5;5~\x1b[1;2P")}, "*33 *112"},
    {"KeypadApplicationMode", {feed("\x1bOk\x1bOm\x1bOp\x1bOy")}, "43 45 48 57"},
    {"SplitCsi", {feed("\x1b", 0), feed("[", 10), feed("A", 20)}, "*38"},
    {"SplitParameters", {feed("\x1b[1"), feed("1~")}, "*112"},
    {"SplitLinuxF2", {feed("\x1b["), feed("["), feed("B")}, "*113"},
    {"SplitLateWithoutLook", {feed("\x1b", 0), feed("[A", 80)}, "*38"},
    {"LoneEscBefore50ms", {feed("\x1b", 10), expire(59)}, ""},
    {"LoneEscAt50ms", {feed("\x1b", 10), expire(59), expire(60)}, "27"},
    {"LoneEscThenText", {feed("\x1b", 0), expire(50), feed("[A", 60)}, "27 91 65"},
    {"EscThenChar", {feed("\x1bx")}, "27 120"},
    {"EscThenEnter", {feed("\x1b\r")}, "27 13"},
    {"EscEsc", {feed("\x1b\x1b", 0), expire(50)}, "27 27"},
    {"EscThenSequence", {feed("\x1b\x1b[D")}, "27 *37"},
    {"EscAtEnd", {feed("\x1b"), finish()}, "27"},
    {"MacronAndNbsp", {feed("¯\xc2\xa0")}, "175 160"},
    {"SplitUmlaut", {feed("G\xc3"), feed("\xa4")}, "71 228"},
    {"SplitEuro", {feed("\xe2"), feed("\x82"), feed("\xac")}, "128"},
    {"NoCp1252Code", {feed("a→b😀c")}, "97 98 99"},
    // C1 controls are no keys, the five that Windows-1252 leaves unassigned (and would encode
    // as themselves) too.
    {"C1ControlsDropped", {feed("\xc2\x81\xc2\x8d\xc2\x8f\xc2\x90\xc2\x9d\xc2\x85" "i")}, "105"},
    {"MalformedUtf8", {feed("\xff\x80\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80z")}, "122"},
    {"TruncatedUtf8", {feed("\xc3" "a")}, "97"},
    {"TruncatedAtEnd", {feed("\xe2\x82"), finish()}, ""},
    {"ControlCharsDropped", {feed("\x01\x04\x1a\x7f" "a")}, "8 97"},
    {"UnknownTilde", {feed("\x1b[2~\x1b[3~\x1b[15~x")}, "120"},
    {"UnknownFinals", {feed("\x1b[Z\x1b[I\x1bOX\x1b[[E")}, ""},
    // A private marker, a sub-parameter or an intermediate makes a key's final byte no key: a
    // terminal's answer, a key release (kitty), a key we do not know.
    {"MarkedParametersAreNoKeys", {feed("\x1b[?1A\x1b[1;1:3B\x1b[>5~\x1b[1 P" "g")}, "103"},
    {"MouseReport", {feed("\x1b[<0;12;5M\x1b[?1;2c")}, ""},
    // Mouse reports of every kind go whole, whatever their bytes and however they are split.
    {"MouseX10", {feed("\x1b[M %!x")}, "120"},
    {"MouseX10AnyBytes", {feed("\x1b[M\x1b\r\xff" "a")}, "97"},
    {"MouseX10Split", {feed("\x1b[M"), feed(" "), feed("%!"), feed("b")}, "98"},
    {"MouseX10ThenArrow", {feed("\x1b[M#!!\x1b[A")}, "*38"},
    {"MouseSgrPressAndRelease", {feed("\x1b[<0;40;12M\x1b[<0;40;12m")}, ""},
    {"MouseUrxvt", {feed("\x1b[32;40;12M" "c")}, "99"},
    // Control strings (a terminal's answers) go whole too; any other control character ends one
    // and counts as a key, so a stray Alt+] never swallows an Enter or an Esc.
    {"OscEndedByBel", {feed("\x1b]11;rgb:ffff/0000/0000\x07" "d")}, "100"},
    {"DcsEndedBySt", {feed("\x1bP1$r0m\x1b\\" "e")}, "101"},
    {"StringSplit", {feed("\x1b]1"), feed("0;x\x1b"), feed("\\f")}, "102"},
    {"StringWithBlanks", {feed("\x1b]lmein Titel\x1b\\" "h")}, "104"},
    {"StringCutByEnter", {feed("\x1b]ab\rc")}, "13 99"},
    {"StringCutByEscKey", {feed("\x1b]ab\x1b", 0), expire(50)}, "27"},
    {"StringCutBySequence", {feed("\x1b_ab\x1b[B")}, "*40"},
    {"BracketedPaste", {feed("\x1b[200~hi\x1b[201~")}, "104 105"},
    {"HugeParameter", {feed("\x1b[99999999999999999999~q")}, "113"},
    {"SequenceCutByEnter", {feed("\x1b[1\r")}, "13"},
    {"LinuxFKeyCutByEnter", {feed("\x1b[[\r")}, "13"},
    {"SequenceCutByEsc", {feed("\x1b[1\x1b[A")}, "*38"},
    {"UnfinishedAtEnd", {feed("\x1b[1;"), finish()}, ""},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, KeyDecoderTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return info.param.name;
                         });

// The shared rows (key_rows.h): each named key in every encoding that terminals send for it,
// and each typed character as UTF-8.
TEST(KeyDecoder, SharedKeyRows) {
  const std::pair<std::string_view, std::string_view> sequences[] = {
      {"enter", "\r"},     {"enter", "\n"},     {"enter", "\x1bOM"}, {"esc", "\x1b"},
      {"bs", "\x7f"},      {"bs", "\b"},        {"tab", "\t"},       {"pgup", "\x1b[5~"},
      {"pgdn", "\x1b[6~"}, {"end", "\x1b[F"},   {"end", "\x1bOF"},   {"end", "\x1b[4~"},
      {"end", "\x1b[8~"},  {"home", "\x1b[H"},  {"home", "\x1bOH"},  {"home", "\x1b[1~"},
      {"home", "\x1b[7~"}, {"left", "\x1b[D"},  {"left", "\x1bOD"},  {"up", "\x1b[A"},
      {"up", "\x1bOA"},    {"right", "\x1b[C"}, {"right", "\x1bOC"}, {"down", "\x1b[B"},
      {"down", "\x1bOB"},  {"f1", "\x1bOP"},    {"f1", "\x1b[[A"},   {"f1", "\x1b[11~"},
      {"f2", "\x1bOQ"},    {"f2", "\x1b[[B"},   {"f2", "\x1b[12~"},
  };
  testing::forEachEncoding(sequences, [](std::string_view bytes, Key expected) {
    SCOPED_TRACE(escaped(bytes));
    // A lone Esc is one once 50 ms passed without more.
    const std::string keys = run({feed(bytes, 0), expire(50)});
    EXPECT_EQ(keys, testing::keyText(expected));
  });
  for (const testing::TypedCharacter& c : testing::kTypedCharacters) {
    SCOPED_TRACE(escaped(c.utf8));
    EXPECT_EQ(run({feed(c.utf8)}), c.code != 0 ? std::to_string(c.code) : "");
  }
}

TEST(KeyDecoder, EscDueInCountsDownFromTheEsc) {
  KeyDecoder decoder;
  KeyQueue keys;
  EXPECT_FALSE(decoder.escDueIn(Millis{0}));
  decoder.feed("\x1b", Millis{100}, keys);
  EXPECT_EQ(decoder.escDueIn(Millis{120}), Millis{30});
  EXPECT_EQ(decoder.escDueIn(Millis{200}), Millis{0});
  decoder.feed("[", Millis{130}, keys);
  EXPECT_FALSE(decoder.escDueIn(Millis{130}));
}

}  // namespace
}  // namespace platform
