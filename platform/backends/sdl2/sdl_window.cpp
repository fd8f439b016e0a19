// sdl_window.cpp - the graphics window on SDL2: one window, and the picture scaled straight
// into the window's own framebuffer.
//
// The picture is shown at the largest size that fits the window with its aspect ratio kept, with
// black bars; the core's sharp scale (presentation.h) keeps every stroke even at any size, and
// on a HiDPI screen it works in the screen's real pixels. F11 and Alt+Enter toggle fullscreen.
// While the runtime holds the program the window shows the picture dimmed with "Angehalten",
// and its title says so. Presenting never waits for vsync and allocates only when the window's
// size changes.
//
// The framebuffer (on X11 a shared memory image) keeps what was drawn into it: a present scales
// only the rows under what changed and sends the display only those. Where the framebuffer does
// not hold pixels as the picture does, or the environment chooses a renderer (SDL_RENDER_DRIVER,
// SDL_FRAMEBUFFER_ACCELERATION), an SDL renderer draws from a streaming texture instead; SDL's
// software renderer keeps its frame too, and gets only the changed rows again.
#include <SDL.h>
#include <SDL_syswm.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/backends/sdl2/display_watch.h"
#include "platform/backends/sdl2/quiet_stderr.h"
#include "platform/backends/sdl2/sdl2.h"
#include "platform/backends/sdl2/sdl_beep.h"
#include "platform/backends/sdl2/sdl_init_lock.h"
#include "platform/backends/sdl2/sdl_keys.h"
#include "platform/core/messages.h"
#include "platform/core/presentation.h"
#include "platform/core/window_view.h"

namespace platform {
namespace {

bool isSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && value[0] != '\0';
}

// Called before SDL starts its video: it changes the environment, which SDL reads, and no
// thread runs yet (the beeper's starts at the first beep, in an open window).
void prepareEnvironment() {
  // Without a session bus, SDL's look for an input method server would have the bus library
  // start one: a fork of the whole process and a search of PATH for dbus-launch, a tenth of the
  // start-up (and, where it is installed, a bus daemon left behind). A session has its bus in
  // the environment or at the user's runtime directory, and then it is used.
  if (!isSet("DBUS_SESSION_BUS_ADDRESS")) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat bus;
    if (runtime == nullptr || ::stat((std::string(runtime) + "/bus").c_str(), &bus) != 0)
      ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  }
}

class SdlWindow final : public WindowBackend {
 public:
  explicit SdlWindow(bool mute) : beeper_(mute) {}
  ~SdlWindow() override {
    beeper_.stop();  // its thread uses SDL: it ends before SDL is shut down
    if (displayLost_) return;
    destroy();
    if (videoReady_) {
      std::lock_guard init(sdl::initLock());
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
  }

  bool open(const char* title) override;
  void close() override;
  void present(const Picture& picture, const ChangedRows& changed) override;
  WindowEvent pollEvents(KeyQueue& keys, int timeoutMs) override;
  void maximize() override {
    if (window_ != nullptr) SDL_MaximizeWindow(window_);
  }
  void beep() override { beeper_.beep(); }
  bool away() const override { return view_.away(); }
  void showHeld(bool held) override;
  void setLineInput(bool on) override { lineInput_ = on; }
  int eventFd() const override { return eventFd_; }

 private:
  bool initVideo();
  bool createWindow(const char* title);
  void destroy();
  void draw();
  void toggleFullscreen();
  WindowEvent handle(const SDL_Event& event, KeyQueue& keys);
  WindowEvent letGoOfLostDisplay();
  static void paste(char* (*take)(), KeyQueue& keys);

  sdl::Beeper beeper_;
  bool videoReady_ = false;
  bool displayLost_ = false;  // the display's server went during the run: no window any more
  SDL_Window* window_ = nullptr;
  // Drawn into the window's framebuffer; otherwise through renderer_ and texture_.
  bool direct_ = false;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;  // the scaled picture, at its size in the window
  WindowView view_;
  // Whether the frame keeps what was drawn between presents (the framebuffer, or SDL's
  // software renderer, which draws into it), and the output size that frame was drawn for;
  // 0 x 0 when it must be drawn whole.
  bool keepsFrame_ = false;
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  // The display lost the window's pixels (it was uncovered): a kept frame is sent whole.
  bool sendWhole_ = false;
  std::vector<SDL_Rect> sent_;  // the framebuffer's rows sent to the display, room made at resize
  bool hidden_ = false;         // closed by the program, kept for the next open
  bool maximisedBeforeFullscreen_ = false;
  bool lineInput_ = false;  // the program reads a typed line: pastes are taken
  int eventFd_ = -1;        // the display connection, where SDL can tell it
};

// Video stays initialised from the first open until the backend goes, so that a program that
// opens and closes its window many times (hanoi, once per animated run) does not reconnect to
// the display each time.
bool SdlWindow::initVideo() {
  if (displayLost_) return false;
  if (videoReady_) return true;
  prepareEnvironment();
  std::lock_guard init(sdl::initLock());  // with the hints: the beeper's thread reads them too
  // Ctrl+C in the terminal keeps its usual meaning instead of turning into a close event.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A program waiting for a key is no reason to keep the screen saver away.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The close button is a window event to the runtime, which decides what it means; a quit
  // event behind it would end the next run of a program that carries on (hanoi).
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  // SDL's own software renderer: it only copies the picture, scaled by the core, into the
  // window, and it starts in a fraction of the time and memory of an OpenGL driver (on a
  // machine without a GPU, a 50 MB software rasteriser). The window's framebuffer then needs no
  // OpenGL either. SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION in the environment still
  // decide otherwise.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const bool chosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
  {
    // What the display libraries say on the way (libwayland's "XDG_RUNTIME_DIR is invalid"
    // when the X display does not answer) is English and not ours: the program says what
    // matters, in German.
    sdl::QuietStderr quiet;
    videoReady_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }
  // Without a display SDL falls back to drivers that draw into memory only. A window nobody
  // can see is no window: the caller tells the user to run with --headless instead.
  if (videoReady_ && !chosen) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
        std::strcmp(driver, "dummy") == 0) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      videoReady_ = false;
    }
  }
  return videoReady_;
}

bool SdlWindow::open(const char* title) {
  view_.opened(title);
  if (window_ != nullptr) {
    SDL_SetWindowTitle(window_, title);
    if (hidden_) {
      frameWidth_ = frameHeight_ = 0;  // a hidden window's frame need not have been kept
      SDL_ShowWindow(window_);
      SDL_RaiseWindow(window_);
      SDL_StartTextInput();
      hidden_ = false;
    }
    return true;
  }
  if (!initVideo()) return false;
  if (createWindow(title)) {
    SDL_StartTextInput();
    return true;
  }
  destroy();
  return false;
}

bool SdlWindow::createWindow(const char* title) {
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 0, 0};
  const auto [width, height] = firstWindowSize(usable.w, usable.h);
  window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) return false;
  SDL_SetWindowMinimumSize(window_, kMinWindowWidth, kMinWindowHeight);
  // The framebuffer holds the picture's own pixels on a display of 24-bit colour. Where it does
  // not, SDL's software renderer (which draws into it) converts them.
  if (!isSet("SDL_RENDER_DRIVER") && !isSet("SDL_FRAMEBUFFER_ACCELERATION")) {
    const SDL_Surface* framebuffer = SDL_GetWindowSurface(window_);
    direct_ = framebuffer != nullptr && framebuffer->format->format == SDL_PIXELFORMAT_RGB888;
  }
  if (direct_) {
    keepsFrame_ = true;
  } else {
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) return false;
    SDL_RendererInfo info;
    keepsFrame_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name != nullptr &&
                  std::strcmp(info.name, "software") == 0;
  }
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (SDL_GetWindowWMInfo(window_, &wm) == SDL_TRUE && wm.subsystem == SDL_SYSWM_X11) {
    eventFd_ = ConnectionNumber(wm.info.x11.display);
    sdl::watchDisplay(wm.info.x11.display);
  }
#endif
  return true;
}

// The window is hidden, not destroyed: a program that opens it again (hanoi, once per animated
// run) gets it back at once, at the size and place the user left it.
void SdlWindow::close() {
  if (window_ == nullptr || hidden_) return;
  SDL_StopTextInput();
  SDL_HideWindow(window_);
  hidden_ = true;
  view_.closed();
  SDL_SetWindowTitle(window_, view_.title().c_str());
  // What the window still had to say (keys typed into it, its close button, its hiding) is
  // over with it; the next open starts afresh.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void SdlWindow::destroy() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) {
    if (!hidden_) SDL_StopTextInput();
    SDL_DestroyWindow(window_);
  }
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  direct_ = false;
  frameWidth_ = frameHeight_ = 0;  // a new window starts blank
  eventFd_ = -1;
  hidden_ = false;
  view_.closed();
}

void SdlWindow::present(const Picture& picture, const ChangedRows& changed) {
  view_.present(picture, changed);
  draw();
}

// Scales the picture (or its held look) into the framebuffer, or into a texture that the
// renderer copies, between black bars; only the rows under what changed are scaled again.
void SdlWindow::draw() {
  if (window_ == nullptr || !view_.showing()) return;
  SDL_Surface* framebuffer = nullptr;
  int outputWidth = 0, outputHeight = 0;
  if (direct_) {
    // SDL makes it anew, blank, after the window's size changed.
    framebuffer = SDL_GetWindowSurface(window_);
    if (framebuffer == nullptr) return;
    outputWidth = framebuffer->w;
    outputHeight = framebuffer->h;
  } else if (renderer_ == nullptr ||
             SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0) {
    return;
  }
  const WindowView::Place place = view_.fit(outputWidth, outputHeight);
  bool newTexture = false;
  if (direct_ && place.resized) {
    sent_.reserve(static_cast<std::size_t>(place.height / 2 + 1));  // runs of rows, with gaps
  } else if (!direct_ && (place.resized || texture_ == nullptr)) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 place.width, place.height);
    if (texture_ == nullptr) return;
    newTexture = true;
  }
  // A frame that is kept gets only the changed rows again; any other is drawn whole, bars and
  // all. In the framebuffer that means scaling the whole picture again; a texture still holds it.
  const bool wholeFrame =
      !keepsFrame_ || place.resized || frameWidth_ != outputWidth || frameHeight_ != outputHeight;
  frameWidth_ = frameHeight_ = 0;  // until this frame is drawn
  const SDL_Rect area{place.left, place.top, place.width, place.height};
  // The bars are black; a picture that fills the output leaves none.
  if (wholeFrame && (place.width != outputWidth || place.height != outputHeight)) {
    if (direct_) {
      SDL_FillRect(framebuffer, nullptr, 0);
    } else {
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
    }
  }
  // Each run of rows is scaled at its place in the framebuffer, or into its own lock of the
  // texture (a lock need not hold the texture's old pixels, so every locked row is written).
  sent_.clear();
  for (const WindowView::Run& run : view_.runs(newTexture || (direct_ && wholeFrame))) {
    const SDL_Rect rows{0, run.first, place.width, run.last - run.first + 1};
    const SDL_Rect onScreen{place.left, place.top + run.first, rows.w, rows.h};
    if (direct_) {
      auto* at = static_cast<unsigned char*>(framebuffer->pixels) +
                 static_cast<std::ptrdiff_t>(onScreen.y) * framebuffer->pitch +
                 static_cast<std::ptrdiff_t>(onScreen.x) * 4;
      view_.scaleRows(run.first, run.last, reinterpret_cast<std::uint32_t*>(at),
                      framebuffer->pitch);
      sent_.push_back(onScreen);
    } else {
      void* pixels = nullptr;
      int pitch = 0;
      if (SDL_LockTexture(texture_, &rows, &pixels, &pitch) != 0) return;
      view_.scaleRows(run.first, run.last, static_cast<std::uint32_t*>(pixels), pitch);
      SDL_UnlockTexture(texture_);
      if (!wholeFrame) SDL_RenderCopy(renderer_, texture_, &rows, &onScreen);
    }
  }
  if (direct_) {
    // Only what changed goes to the display, unless it lost the window's pixels.
    if (wholeFrame || sendWhole_) {
      SDL_UpdateWindowSurface(window_);
    } else if (!sent_.empty()) {
      SDL_UpdateWindowSurfaceRects(window_, sent_.data(), static_cast<int>(sent_.size()));
    }
  } else {
    if (wholeFrame) SDL_RenderCopy(renderer_, texture_, nullptr, &area);
    SDL_RenderPresent(renderer_);
  }
  sendWhole_ = false;
  frameWidth_ = outputWidth;
  frameHeight_ = outputHeight;
}

void SdlWindow::showHeld(bool held) {
  if (window_ == nullptr || !view_.hold(held)) return;
  SDL_SetWindowTitle(window_, view_.title().c_str());
  draw();
}

// Out of fullscreen the window is as it was before: SDL brings back its size, but not that it
// was maximised.
void SdlWindow::toggleFullscreen() {
  const Uint32 flags = SDL_GetWindowFlags(window_);
  if ((flags & SDL_WINDOW_FULLSCREEN) != 0) {
    SDL_SetWindowFullscreen(window_, 0);
    if (maximisedBeforeFullscreen_) SDL_MaximizeWindow(window_);
  } else {
    maximisedBeforeFullscreen_ = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
}

// Events after a close are left for the next poll: the caller acts on the close first. Each
// pump asks the display once: SDL_PollEvent would pump again for every event.
WindowEvent SdlWindow::pollEvents(KeyQueue& keys, int timeoutMs) {
  SDL_Event event;
  if (displayLost_) return WindowEvent::kNone;
  if (sdl::displayLost()) return letGoOfLostDisplay();
  if (timeoutMs > 0) {
    const bool got = SDL_WaitEventTimeout(&event, timeoutMs) != 0;
    if (sdl::displayLost()) return letGoOfLostDisplay();
    if (!got) return WindowEvent::kNone;
    if (handle(event, keys) == WindowEvent::kClosed) return WindowEvent::kClosed;
  }
  SDL_PumpEvents();
  if (sdl::displayLost()) return letGoOfLostDisplay();
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    if (handle(event, keys) == WindowEvent::kClosed) return WindowEvent::kClosed;
  }
  return WindowEvent::kNone;
}

// Types the first line of the text that `take` hands out (SDL's, freed here), if any.
void SdlWindow::paste(char* (*take)(), KeyQueue& keys) {
  if (take == nullptr) return;
  char* text = take();
  if (text == nullptr) return;
  sdl::pushPastedText(text, keys);
  SDL_free(text);
}

// The window is forgotten, not destroyed: SDL would wait for the dead display to confirm that
// the window went, and would wait for ever. So SDL's video stays as it is for the rest of the
// run, and there is no window any more.
WindowEvent SdlWindow::letGoOfLostDisplay() {
  window_ = nullptr;
  renderer_ = nullptr;
  texture_ = nullptr;
  view_.closed();
  eventFd_ = -1;
  displayLost_ = true;
  return WindowEvent::kLost;
}

WindowEvent SdlWindow::handle(const SDL_Event& event, KeyQueue& keys) {
  switch (event.type) {
    case SDL_QUIT:
      return WindowEvent::kClosed;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          return WindowEvent::kClosed;
        case SDL_WINDOWEVENT_EXPOSED:
          sendWhole_ = true;
          draw();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          draw();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:  // a window manager may only unmap a minimised window
          view_.setMinimised(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          view_.setMinimised(false);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          view_.setUnfocused(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          view_.setUnfocused(false);
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN: {
      const SDL_Keycode code = event.key.keysym.sym;
      const Uint16 mod = event.key.keysym.mod;
      if (lineInput_ && (((mod & KMOD_CTRL) != 0 && code == SDLK_v) ||
                         ((mod & KMOD_SHIFT) != 0 && code == SDLK_INSERT))) {
        paste(SDL_GetClipboardText, keys);
        break;
      }
      const sdl::KeyDown down = sdl::keyDown(event.key.keysym.sym, event.key.keysym.mod);
      if (down.togglesFullscreen && event.key.repeat == 0) toggleFullscreen();
      if (down.key) keys.push(down.key->code, down.key->special);
      break;
    }
    case SDL_TEXTINPUT:
      sdl::pushTypedText(event.text.text, keys);
      break;
    case SDL_MOUSEBUTTONDOWN:
      // The middle button pastes what is selected (X11's primary selection).
      if (lineInput_ && event.button.button == SDL_BUTTON_MIDDLE)
        paste(SDL_GetPrimarySelectionText, keys);
      break;
    default:
      break;
  }
  return WindowEvent::kNone;
}

}  // namespace

std::unique_ptr<WindowBackend> makeSdlWindow(const Options& options) {
  return std::make_unique<SdlWindow>(options.mute);
}

}  // namespace platform
