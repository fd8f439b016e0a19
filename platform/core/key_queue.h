// key_queue.h - the one queue of keys that the window and the console fill.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>

#include "platform/core/keys.h"

namespace platform {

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
  Key front() const {
    assert(!empty());
    return buffer_[head_];
  }
  // Pre: !empty().
  Key pop() {
    assert(!empty());
    Key k = buffer_[head_];
    head_ = static_cast<std::uint16_t>((head_ + 1) % buffer_.size());
    --count_;
    return k;
  }
  void clear() { head_ = count_ = 0; }
  // Whether the typed (not special) key `code` waits.
  bool holds(unsigned char code) const {
    for (std::uint16_t i = 0; i < count_; ++i) {
      const Key k = buffer_[(head_ + i) % buffer_.size()];
      if (k.code == code && !k.special) return true;
    }
    return false;
  }
  // Drops the keys before the first typed (not special) key `code`, which is then next; the
  // keys after it keep their order. False, with nothing dropped, when none waits.
  bool skipTo(unsigned char code) {
    for (std::uint16_t i = 0; i < count_; ++i) {
      const Key k = buffer_[(head_ + i) % buffer_.size()];
      if (k.code != code || k.special) continue;
      head_ = static_cast<std::uint16_t>((head_ + i) % buffer_.size());
      count_ = static_cast<std::uint16_t>(count_ - i);
      return true;
    }
    return false;
  }

 private:
  std::array<Key, 256> buffer_{};
  std::uint16_t head_ = 0;
  std::uint16_t count_ = 0;
};

}  // namespace platform
