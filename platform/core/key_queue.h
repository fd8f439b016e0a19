// key_queue.h - the one queue of key codes that the window and the console fill.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

// Key codes the backends deliver (besides printable Windows-1252 characters).
namespace key {
inline constexpr unsigned char kBackspace = 8, kTab = 9, kEnter = 13, kEsc = 27, kPageUp = 33,
                               kPageDown = 34, kEnd = 35, kHome = 36, kLeft = 37, kUp = 38,
                               kRight = 39, kDown = 40, kF1 = 112, kF2 = 113;
}

// One key as queued: its code, and whether it came from a navigation or function key rather
// than a typed character (cursor left and a typed "%" share the code 37; a line editor needs
// to tell them apart, ReadKey does not).
struct Key {
  unsigned char code;
  bool special;
};

// Fixed ring; a key that arrives while it is full is dropped.
class KeyQueue {
 public:
  bool empty() const { return count_ == 0; }
  bool full() const { return count_ == buffer_.size(); }
  void push(unsigned char code, bool special = false) {
    if (full()) return;
    buffer_[(head_ + count_) % buffer_.size()] = Key{code, special};
    ++count_;
  }
  // Pre: !empty().
  Key front() const { return buffer_[head_]; }
  // Pre: !empty().
  Key pop() {
    Key k = buffer_[head_];
    head_ = static_cast<std::uint16_t>((head_ + 1) % buffer_.size());
    --count_;
    return k;
  }
  void clear() { head_ = count_ = 0; }

 private:
  std::array<Key, 256> buffer_{};
  std::uint16_t head_ = 0;
  std::uint16_t count_ = 0;
};

}  // namespace platform
