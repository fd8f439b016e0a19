// key_script_fuzz.cpp - the key script parser on any text, and the playback of what it
// accepted. A refused script gives one readable German line; an accepted one plays back its
// keys in order, whichever way the program asks (polls or reads), and then reports the end.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/key_script.h"
#include "platform/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const std::uint8_t asking = in.take<std::uint8_t>();  // one bit per request: poll or read
  const std::string text(in.rest());
  std::vector<platform::ScriptItem> items;
  if (const auto error = platform::parseKeyScript(text, items)) {
    fuzz::checkMessage(*error);
    return 0;
  }
  std::vector<platform::Key> keys;
  long long waits = 0;
  for (const platform::ScriptItem& item : items) {
    if (item.kind == platform::ScriptItem::Kind::kKey) keys.push_back(item.key);
    if (item.kind == platform::ScriptItem::Kind::kWait) waits += item.count;
    if (item.kind == platform::ScriptItem::Kind::kShot) fuzz::check(!item.path.empty(), "no path");
  }
  platform::KeyScript script(std::move(items));
  std::size_t next = 0;
  // Polls may each be answered with no key by a wait; bounded, as a wait may be a billion.
  for (long long request = 0; request < 100000; ++request) {
    const bool poll = (asking >> (request % 8)) & 1;
    const platform::KeyScript::Step step = poll ? script.poll() : script.read();
    if (step.answer == platform::KeyScript::Answer::kUsedUp) {
      fuzz::check(next == keys.size(), "script ended before its keys");
      return 0;
    }
    if (step.answer == platform::KeyScript::Answer::kKey) {
      fuzz::check(next < keys.size(), "key beyond the script");
      fuzz::check(step.key.code == keys[next].code && step.key.special == keys[next].special,
                  "keys out of order");
      ++next;
    }
    if (step.answer == platform::KeyScript::Answer::kNoKey) fuzz::check(poll, "a read waited");
    if (step.answer == platform::KeyScript::Answer::kShot)
      fuzz::check(step.path, "shot without path");
  }
  fuzz::check(waits > 0, "playback did not end");
  return 0;
}
