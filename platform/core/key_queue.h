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

// Fixed ring; a key that arrives while it is full is dropped.
class KeyQueue {
 public:
  bool empty() const { return count_ == 0; }
  bool full() const { return count_ == buffer_.size(); }
  void push(unsigned char code) {
    if (full()) return;
    buffer_[(head_ + count_) % buffer_.size()] = code;
    ++count_;
  }
  // Pre: !empty().
  unsigned char front() const { return buffer_[head_]; }
  // Pre: !empty().
  unsigned char pop() {
    unsigned char code = buffer_[head_];
    head_ = static_cast<std::uint16_t>((head_ + 1) % buffer_.size());
    --count_;
    return code;
  }
  void clear() { head_ = count_ = 0; }

 private:
  std::array<unsigned char, 256> buffer_{};
  std::uint16_t head_ = 0;
  std::uint16_t count_ = 0;
};

}  // namespace platform
