// key_script.h - the key script of a headless run: its parser, and the source of keys that
// plays it back.
//
// Items separated by white space; names are case-insensitive:
//   enter esc bs tab space pgup pgdn end home left up right down f1 f2
//   a single character (UTF-8, taken as its Windows-1252 code): 5 + - a ä
//   text:CHARS   types CHARS          code:N   key code N (0..255)
//   wait:N       the next N key-pressed polls report no key
//   shot:FILE    screenshot when the program next asks for a key
//   close        the user closes the window (its close button) when the program next asks
//                for a key
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/keys.h"

namespace platform {

struct ScriptItem {
  enum class Kind { kKey, kWait, kShot, kClose } kind;
  Key key{0, false};
  long long count = 0;
  std::string path;
};

// Parses the whole script, appending to `out`; on a bad item returns the German message
// naming it.
std::optional<std::string> parseKeyScript(const std::string& text, std::vector<ScriptItem>& out);

// Plays a parsed script back. The runtime asks it whenever the program asks for a key and
// acts on the answer: a key to queue, no key this time (a wait), a screenshot to take or the
// window to close before asking again, or the end of the script.
class KeyScript {
 public:
  enum class Answer { kKey, kNoKey, kShot, kClose, kUsedUp };
  struct Step {
    Answer answer;
    Key key{0, false};                  // kKey
    const std::string* path = nullptr;  // kShot
  };

  KeyScript() = default;
  explicit KeyScript(std::vector<ScriptItem> items) : items_(std::move(items)) {}

  // For a key-pressed poll: a pending wait:N answers kNoKey N times.
  Step poll();
  // For a blocking read: pending waits are dropped.
  Step read();
  // Nothing is left: every poll and read answers kUsedUp.
  bool usedUp() const { return waits_ == 0 && next_ >= items_.size(); }

 private:
  std::vector<ScriptItem> items_;
  std::size_t next_ = 0;
  long long waits_ = 0;
};

}  // namespace platform
