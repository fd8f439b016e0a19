// key_script.cpp - parsing of key scripts.
#include "platform/core/key_script.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <string_view>

#include "platform/core/cp1252.h"
#include "platform/core/messages.h"
#include "platform/core/utf8.h"
#include "platform/os/os.h"

namespace platform {
namespace {

// One entry of the name table: the lower-case name, its key code, and whether it is a navigation
// or function key.
struct Named {
  const char* name;
  unsigned char code;
  bool special;
};

// Names are compared after lower-casing the word. Only the navigation and function keys are
// special; enter, esc, bs, tab and space count as typed characters.
constexpr std::array<Named, 15> kNames = {{{"enter", key::kEnter, false},
                                           {"esc", key::kEsc, false},
                                           {"bs", key::kBackspace, false},
                                           {"tab", key::kTab, false},
                                           {"space", ' ', false},
                                           {"pgup", key::kPageUp, true},
                                           {"pgdn", key::kPageDown, true},
                                           {"end", key::kEnd, true},
                                           {"home", key::kHome, true},
                                           {"left", key::kLeft, true},
                                           {"up", key::kUp, true},
                                           {"right", key::kRight, true},
                                           {"down", key::kDown, true},
                                           {"f1", key::kF1, true},
                                           {"f2", key::kF2, true}}};

// Lower-cases byte by byte; the cast to unsigned char keeps bytes above 0x7F valid for tolower.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Decodes UTF-8 text into Windows-1252 codes; false when a character has none.
bool toCp1252(const std::string& text, std::vector<unsigned char>& codes) {
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::optional<char32_t> u = takeUtf8(rest);
    if (!u) return false;
    const unsigned char code = unicodeToCp1252(*u);
    // unicodeToCp1252 answers 0 both for U+0000 and for no mapping, so 0 is an error only when the
    // code point was not 0. Codes appended before a failure stay in `codes`.
    if (code == 0 && *u != 0) return false;
    codes.push_back(code);
  }
  return true;
}

// Only plain digits are accepted, so there is no sign, blank or empty text. At most 12 digits
// keeps atoll far from overflow before the check against `max`.
std::optional<long long> number(const std::string& text, long long max) {
  if (text.empty() || text.size() > 12) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  long long n = std::atoll(text.c_str());
  if (n > max) return std::nullopt;
  return n;
}

}  // namespace

// Returns nullopt on success. On a bad word it returns the message at once, and the items parsed
// before it stay appended to `out`.
std::optional<std::string> parseKeyScript(const std::string& text, std::vector<ScriptItem>& out) {
  // The words between blanks, as a stream's >> reads them; without the stream, whose locale
  // machinery would be most of the web edition's code.
  constexpr const char* kBlanks = " \t\n\v\f\r";
  auto bad = [](const std::string& w) { return unknownScriptItem(w); };
  // When the last word runs to the end of the text, `end` is npos. The next search from npos then
  // finds nothing and ends the loop.
  for (std::string::size_type at = text.find_first_not_of(kBlanks); at != std::string::npos;
       at = text.find_first_not_of(kBlanks, at)) {
    const std::string::size_type end = text.find_first_of(kBlanks, at);
    const std::string word = text.substr(at, end - at);
    at = end;
    // `name` and `head` are lower-cased for matching, but `tail` keeps its case, so "Text:Hallo"
    // types a capital H and shot paths stay as written.
    std::string name = lower(word);
    std::string::size_type colon = word.find(':');
    std::string head = colon == std::string::npos ? name : lower(word.substr(0, colon));
    std::string tail = colon == std::string::npos ? "" : word.substr(colon + 1);
    std::vector<unsigned char> codes;
    // A prefix with an empty tail is allowed here: "text:" types nothing and is no error.
    if (colon != std::string::npos && word.size() > 1 && head == "text") {
      if (!toCp1252(tail, codes)) return bad(word);
      for (unsigned char c : codes) out.push_back({ScriptItem::Kind::kKey, {c, false}, 0, {}});
    } else if (colon != std::string::npos && word.size() > 1 && head == "code") {
      auto n = number(tail, 255);
      if (!n) return bad(word);
      out.push_back({ScriptItem::Kind::kKey, {static_cast<unsigned char>(*n), false}, 0, {}});
    } else if (colon != std::string::npos && word.size() > 1 && head == "wait") {
      auto n = number(tail, 1'000'000'000);
      if (!n) return bad(word);
      out.push_back({ScriptItem::Kind::kWait, {}, *n, {}});
    } else if (colon != std::string::npos && word.size() > 1 && head == "shot") {
      // The shot file is checked for writability while parsing, so a bad path stops the run before
      // it starts.
      if (int problem = os::writeProblem(tail)) return cannotWriteIn(tail, problem);
      out.push_back({ScriptItem::Kind::kShot, {}, 0, tail});
    } else if (name == "close") {
      out.push_back({ScriptItem::Kind::kClose, {}, 0, {}});
    } else if (toCp1252(word, codes) && codes.size() == 1) {
      out.push_back({ScriptItem::Kind::kKey, {codes[0], false}, 0, {}});
    } else {
      bool found = false;
      for (const Named& n : kNames) {
        if (name == n.name) {
          out.push_back({ScriptItem::Kind::kKey, {n.code, n.special}, 0, {}});
          found = true;
          break;
        }
      }
      if (!found) return bad(word);
    }
  }
  return std::nullopt;
}

// `waits_` counts the no-key answers still owed. For wait:3, the poll that reaches the item
// returns kNoKey and leaves 2, and the next two polls use those up.
KeyScript::Step KeyScript::poll() {
  if (waits_ > 0) {
    --waits_;
    return {Answer::kNoKey};
  }
  while (next_ < items_.size()) {
    const ScriptItem& item = items_[next_++];
    switch (item.kind) {
      case ScriptItem::Kind::kShot:
        // The path points into items_, so it stays valid as long as this KeyScript lives.
        return {Answer::kShot, {}, &item.path};
      case ScriptItem::Kind::kClose:
        return {Answer::kClose};
      case ScriptItem::Kind::kKey:
        return {Answer::kKey, item.key};
      // wait:0 gives no answer: the break goes on to the next item in the same poll.
      case ScriptItem::Kind::kWait:
        if (item.count > 0) {
          waits_ = item.count - 1;
          return {Answer::kNoKey};
        }
        break;
    }
  }
  return {Answer::kUsedUp};
}

// A blocking read drops any pending wait and skips wait items entirely, so the script never stalls
// a read.
KeyScript::Step KeyScript::read() {
  waits_ = 0;
  while (next_ < items_.size()) {
    const ScriptItem& item = items_[next_++];
    if (item.kind == ScriptItem::Kind::kShot) return {Answer::kShot, {}, &item.path};
    if (item.kind == ScriptItem::Kind::kClose) return {Answer::kClose};
    if (item.kind == ScriptItem::Kind::kKey) return {Answer::kKey, item.key};
  }
  return {Answer::kUsedUp};
}

}  // namespace platform
