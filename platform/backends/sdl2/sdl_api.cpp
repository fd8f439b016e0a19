// sdl_api.cpp - see sdl_api.h.
#include "platform/backends/sdl2/sdl_api.h"

#include <dlfcn.h>

namespace platform::sdl {
namespace {

Api g_api;

bool bind() {
  // The library's run-time name, as the package depends on it; local, so that nothing else in
  // the process resolves against it by accident.
  void* library = ::dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_LOCAL);
  if (library == nullptr) return false;
  bool complete = true;
#define PLATFORM_SDL_BIND(name)                                                        \
  g_api.name = reinterpret_cast<decltype(g_api.name)>(::dlsym(library, "SDL_" #name)); \
  complete = complete && g_api.name != nullptr;
  PLATFORM_SDL_FUNCTIONS(PLATFORM_SDL_BIND)
#undef PLATFORM_SDL_BIND
  g_api.GetPrimarySelectionText = reinterpret_cast<decltype(g_api.GetPrimarySelectionText)>(
      ::dlsym(library, "SDL_GetPrimarySelectionText"));
  return complete;
}

}  // namespace

bool loadApi() {
  static const bool loaded = bind();
  return loaded;
}

const Api& api() {
  return g_api;
}

}  // namespace platform::sdl
