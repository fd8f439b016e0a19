// text_codec_test.cpp - the one UTF-8 decoder and the one Windows-1252 writer, by table; and
// that the key script, the terminal and the window agree with the decoder.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/cp1252.h"
#include "platform/core/key_script.h"
#include "platform/core/utf8.h"

namespace platform {
namespace {

// Every character of the text, as "U+XXXX" or "bad", blank-separated.
std::string decodeAll(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    const std::size_t before = text.size();
    const std::optional<char32_t> u = takeUtf8(text);
    EXPECT_LT(text.size(), before) << "takes at least one byte";
    if (!out.empty()) out += ' ';
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(u.value_or(0)));
    out += u ? name : "bad";
  }
  return out;
}

TEST(Utf8, DecodesStrictly) {
  struct Case {
    std::string_view bytes;
    const char* chars;
  };
  for (const Case& c : {
           Case{"A", "U+0041"}, Case{"\xC3\xA4\xE2\x82\xAC", "U+00E4 U+20AC"},
           Case{"\xF0\x9F\x98\x80", "U+1F600"}, Case{"\xF4\x8F\xBF\xBF", "U+10FFFF"},
           Case{"\xED\x9F\xBF", "U+D7FF"}, Case{"\xC1\x81", "bad bad"},  // overlong "A"
           Case{"\xC0\x80", "bad bad"},                                  // overlong NUL
           Case{"\xE0\x80\x80", "bad bad bad"},                          // overlong three bytes
           Case{"\xF0\x80\x80\x80", "bad bad bad bad"},
           Case{"\xED\xA0\x80", "bad bad bad"},          // a surrogate
           Case{"\xF4\x90\x80\x80", "bad bad bad bad"},  // past U+10FFFF
           Case{"\xF5\x80", "bad bad"},
           Case{"\x80"
                "A",
                "bad U+0041"},  // a stray continuation byte
           Case{"\xC3"
                "A",
                "bad U+0041"},  // broken off: the next byte is read again
           Case{"\xE2\x82"
                "\xC3\xA4",
                "bad U+00E4"},
           Case{"\xE2\x82", "bad"},  // cut off at the end
       }) {
    EXPECT_EQ(decodeAll(c.bytes), c.chars) << "bytes of length " << c.bytes.size();
  }
}

TEST(Utf8, TheKeyScriptRejectsWhatTheDecoderRejects) {
  for (const char* word : {"\xC1\x81", "text:\xC0\x80", "\xED\xA0\x80", "text:a\xC3"}) {
    std::vector<ScriptItem> items;
    EXPECT_NE(parseKeyScript(word, items), std::nullopt) << word;
  }
  std::vector<ScriptItem> items;
  EXPECT_EQ(parseKeyScript("\xC3\xA4 text:\xE2\x82\xAC", items), std::nullopt);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].key.code, 0xE4);
  EXPECT_EQ(items[1].key.code, 0x80);
}

// Writes through a writer of N bytes, recording each hand-over to the sink.
template <std::size_t N>
std::string writeThrough(std::string_view text, std::vector<std::size_t>* handOvers = nullptr) {
  Utf8Writer<N> writer;
  std::string out;
  auto sink = [&](const char* bytes, std::size_t n) {
    out.append(bytes, n);
    if (handOvers) handOvers->push_back(n);
  };
  writer.write(text.data(), text.size(), sink);
  writer.drain(sink);
  return out;
}

TEST(Cp1252Writer, ConvertsEveryByte) {
  struct Case {
    std::string_view cp1252;
    std::string_view utf8;
  };
  for (const Case& c : {
           Case{"abc\n\f", "abc\n\f"},
           Case{"\xE4\xF6\xFC\xC4\xD6\xDC\xDF", "\u00E4\u00F6\u00FC\u00C4\u00D6\u00DC\u00DF"},
           Case{"\x80\x84\x93\x96\x99", "\u20AC\u201E\u201C\u2013\u2122"},
           Case{"\xAF\xA0\xFF", "\u00AF\u00A0\u00FF"},
           Case{"\x81\x8D\x8F\x90\x9D", "\u0081\u008D\u008F\u0090\u009D"},  // no character
           Case{std::string_view("\0", 1), std::string_view("\0", 1)},
       }) {
    EXPECT_EQ(writeThrough<64>(c.cp1252), c.utf8);
  }
}

TEST(Cp1252Writer, HandsOverWholeCharactersWhenFull) {
  std::vector<std::size_t> handOvers;
  // Four euro signs (3 bytes each) through 4 bytes of room: one character per hand-over.
  EXPECT_EQ(writeThrough<4>("\x80\x80\x80\x80", &handOvers), "\u20AC\u20AC\u20AC\u20AC");
  EXPECT_EQ(handOvers, (std::vector<std::size_t>{3, 3, 3, 3}));
  handOvers.clear();
  EXPECT_EQ(writeThrough<8>("", &handOvers), "");
  EXPECT_TRUE(handOvers.empty()) << "nothing to hand over, no call";
}

}  // namespace
}  // namespace platform
