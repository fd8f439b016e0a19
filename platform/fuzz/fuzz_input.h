// fuzz_input.h - taking typed values off the front of a fuzzer's input, and the checks the
// harnesses share. A failed check aborts, which libFuzzer reports with the input that did it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/core/utf8.h"

namespace fuzz {

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }

  // A value from the next sizeof(T) bytes; 0 where the input has run out.
  template <typename T>
  T take() {
    T value{};
    const std::size_t n = size_ < sizeof value ? size_ : sizeof value;
    std::memcpy(&value, data_, n);
    data_ += n;
    size_ -= n;
    return value;
  }
  // Up to n bytes.
  std::string_view bytes(std::size_t n) {
    if (n > size_) n = size_;
    std::string_view out(reinterpret_cast<const char*>(data_), n);
    data_ += n;
    size_ -= n;
    return out;
  }
  std::string_view rest() { return bytes(size_); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

[[noreturn]] inline void fail(const char* what, std::string_view detail = "") {
  const std::string text(detail);
  std::fprintf(stderr, "check failed: %s: %s\n", what, text.c_str());
  std::abort();
}

inline void check(bool ok, const char* what, std::string_view detail = "") {
  if (!ok) fail(what, detail);
}

// A message for the user: one line of UTF-8 without control characters, and short, whatever
// input it names.
inline void checkMessage(const std::string& message) {
  check(!message.empty(), "empty message");
  check(message.size() <= 600, "message too long", message.substr(0, 200));
  std::string_view rest = message;
  while (!rest.empty()) {
    const auto u = platform::takeUtf8(rest);
    check(u.has_value(), "message is not UTF-8", message);
    check(*u >= 0x20 && *u != 0x7F && !(*u >= 0x80 && *u < 0xA0), "control character in message",
          message);
  }
}

}  // namespace fuzz
