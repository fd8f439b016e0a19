// sdl_api.h - the SDL functions the backend calls, bound when a window is first wanted.
//
// The programs do not link SDL: the library and the fifty others it brings (display, sound,
// codecs) are loaded only when a program opens its window or beeps. A headless run, a listing
// into a pipe and a program on the terminal start without them, in a fraction of the time.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

namespace platform::sdl {

#define PLATFORM_SDL_FUNCTIONS(X) \
  X(CloseAudioDevice)             \
  X(CreateRenderer)               \
  X(CreateTexture)                \
  X(CreateWindow)                 \
  X(DestroyRenderer)              \
  X(DestroyTexture)               \
  X(DestroyWindow)                \
  X(FillRect)                     \
  X(FlushEvents)                  \
  X(free)                         \
  X(GetClipboardText)             \
  X(GetCurrentVideoDriver)        \
  X(GetDisplayUsableBounds)       \
  X(GetQueuedAudioSize)           \
  X(GetRendererInfo)              \
  X(GetRendererOutputSize)        \
  X(GetTicks64)                   \
  X(GetWindowFlags)               \
  X(GetWindowSurface)             \
  X(GetWindowWMInfo)              \
  X(HideWindow)                   \
  X(InitSubSystem)                \
  X(LockTexture)                  \
  X(MaximizeWindow)               \
  X(OpenAudioDevice)              \
  X(PauseAudioDevice)             \
  X(PeepEvents)                   \
  X(PumpEvents)                   \
  X(QueueAudio)                   \
  X(QuitSubSystem)                \
  X(RaiseWindow)                  \
  X(RenderClear)                  \
  X(RenderCopy)                   \
  X(RenderPresent)                \
  X(SetHint)                      \
  X(SetRenderDrawColor)           \
  X(SetWindowFullscreen)          \
  X(SetWindowMinimumSize)         \
  X(SetWindowTitle)               \
  X(ShowWindow)                   \
  X(StartTextInput)               \
  X(StopTextInput)                \
  X(TLSCleanup)                   \
  X(UnlockTexture)                \
  X(UpdateWindowSurface)          \
  X(UpdateWindowSurfaceRects)     \
  X(WaitEventTimeout)

// One member per function, named without its SDL_ prefix: api().CreateWindow(...).
struct Api {
#define PLATFORM_SDL_MEMBER(name) decltype(&::SDL_##name) name = nullptr;
  PLATFORM_SDL_FUNCTIONS(PLATFORM_SDL_MEMBER)
#undef PLATFORM_SDL_MEMBER
  // New in SDL 2.26; nullptr with an older library (the middle button then pastes nothing).
  decltype(&::SDL_GetPrimarySelectionText) GetPrimarySelectionText = nullptr;
};

// Loads the library and binds every function, once; false (for good) when the library or one
// of the functions is missing.
bool loadApi();
// Pre: loadApi() returned true.
const Api& api();

}  // namespace platform::sdl
