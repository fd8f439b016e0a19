// sdl_window.cpp - placeholder until the SDL2 backend lands: no display.
#include "platform/sdl2/sdl_window.h"

namespace platform {
namespace {

class NoWindow final : public WindowBackend {
 public:
  bool open(const char*) override { return false; }
  void close() override {}
  void present(const Picture&) override {}
  void pollEvents(KeyQueue&, int) override {}
  void maximize() override {}
  void beep() override {}
};

}  // namespace

std::unique_ptr<WindowBackend> makeSdlWindow(bool) { return std::make_unique<NoWindow>(); }

}  // namespace platform
