// window_view.cpp - see window_view.h.
#include "platform/core/window_view.h"

#include "platform/core/messages.h"

namespace platform {

void WindowView::opened(const char* name) {
  name_ = name;
  title_ = name_;
  open_ = true;
  minimised_ = unfocused_ = held_ = false;
  drawnFrom_ = nullptr;  // a window shown again need not have kept its pixels
}

void WindowView::closed() {
  open_ = false;
  shown_ = nullptr;
  held_ = false;
  title_ = name_;
}

void WindowView::present(const Picture& picture, const ChangedRows& changed) {
  shown_ = &picture;
  changed_ |= changed;
}

bool WindowView::hold(bool held) {
  if (!open_ || held == held_) return false;
  held_ = held;
  // Made when first needed: most runs are never held, and a start-up spared its 2 MB is faster.
  if (held_ && heldLook_ == nullptr) heldLook_ = std::make_unique<Picture>();
  title_ = held_ ? name_ + kHeldTitleSuffix : name_;
  return true;
}

WindowView::Place WindowView::fit(int width, int height) {
  const Fitted fitted = fitPicture(width, height);
  if (fitted.width != scaler_.width() || fitted.height != scaler_.height()) {
    scaler_.resize(fitted.width, fitted.height);
    runs_.clear();
    runs_.reserve(static_cast<std::size_t>(fitted.height / 2 + 1));  // runs, with gaps between
    resized_ = true;
  }
  return {(width - fitted.width) / 2, (height - fitted.height) / 2, fitted.width, fitted.height,
          resized_};
}

std::span<const WindowView::Run> WindowView::runs(bool whole) {
  runs_.clear();
  if (shown_ == nullptr) return {};
  // The held look is the picture as it stands, dimmed: made again at each draw while held.
  const Picture* from = shown_;
  if (held_) {
    drawHeld(*shown_, *heldLook_);
    from = heldLook_.get();
  }
  whole = whole || resized_ || from != drawnFrom_;
  resized_ = false;
  drawnFrom_ = from;
  const std::vector<char>& redo = scaler_.rowsToRedo(changed_, whole);
  changed_.reset();
  const int height = scaler_.height();
  for (int first = 0; first < height; ++first) {
    if (!redo[static_cast<std::size_t>(first)]) continue;
    int last = first;
    while (last + 1 < height && redo[static_cast<std::size_t>(last + 1)]) ++last;
    runs_.push_back({first, last});
    first = last;
  }
  return runs_;
}

void WindowView::scaleRows(int first, int last, std::uint32_t* out, int pitchBytes) {
  if (drawnFrom_ != nullptr) scaler_.scaleRows(*drawnFrom_, first, last, out, pitchBytes);
}

}  // namespace platform
