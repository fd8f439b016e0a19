// window_view.h - what every graphics window shows, written once: the picture the program
// presented last (or its held look), the title that goes with it, whether the window is away,
// and which rows of the scaled picture must go on screen again.
//
// A window backend keeps one WindowView and makes only its native calls around it:
//
//   view.present(picture, changed);                       // from WindowBackend::present
//   const WindowView::Place place = view.fit(outW, outH); // the output area, in pixels
//   for (const WindowView::Run& run : view.runs(whole))   // whole: the target lost its pixels
//     view.scaleRows(run.first, run.last, pixelsOf(run.first), pitch);   // then put them out
//
// Allocates only when the output size changes, and at the first hold (the held look).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/picture.h"
#include "platform/core/presentation.h"

namespace platform {

class WindowView {
 public:
  // The scaled picture's size and place (its top-left corner) in the output area, between black
  // bars; `resized` when its size differs from the last fit, so everything is drawn anew.
  struct Place {
    int left;
    int top;
    int width;
    int height;
    bool resized;
  };
  // Output rows first..last, both included, counted from the top of the scaled picture.
  struct Run {
    int first;
    int last;
  };

  // The window is shown (again) titled `name`: not away, not held.
  void opened(const char* name);
  // The window is hidden: nothing to show until the next present.
  void closed();
  // The program presented `picture`, of which `changed` rows differ from the one before. The
  // picture stays where it is for the whole run.
  void present(const Picture& picture, const ChangedRows& changed);
  bool showing() const { return shown_ != nullptr; }

  // Holds the picture (dimmed, with the caption) or lets it go; true when that changed, and
  // then the backend sets the title anew and draws.
  bool hold(bool held);
  bool held() const { return held_; }
  // The window's title: the program's name, and while held the suffix that says so.
  const std::string& title() const { return title_; }

  // Away: minimised, or the focus went to another window. Only a shown window can be away.
  void setMinimised(bool minimised) { minimised_ = minimised; }
  void setUnfocused(bool unfocused) { unfocused_ = unfocused; }
  bool away() const { return open_ && (minimised_ || unfocused_); }

  // Fits the picture into an output area of width x height pixels.
  Place fit(int width, int height);
  // The runs of output rows to write again since the last call: those under the changed rows,
  // every row with `whole`, and every row after a fit that resized or when the picture shown
  // changed (held or let go). Pre: fit() was called.
  std::span<const Run> runs(bool whole);
  // Writes output rows first..last of the picture shown (or its held look), scaled, the first
  // at `out`, 0x00RRGGBB per pixel.
  void scaleRows(int first, int last, std::uint32_t* out, int pitchBytes);

 private:
  std::string name_;
  std::string title_;
  bool open_ = false;
  bool minimised_ = false;
  bool unfocused_ = false;
  const Picture* shown_ = nullptr;
  ChangedRows changed_;  // presented since they were last drawn
  bool held_ = false;
  std::unique_ptr<Picture> heldLook_;
  const Picture* drawnFrom_ = nullptr;  // the picture drawn last, or the held look
  bool resized_ = false;
  SharpScaler scaler_;
  std::vector<Run> runs_;  // room made at each fit that resized
};

}  // namespace platform
