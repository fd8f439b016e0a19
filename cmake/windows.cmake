# Settings of the Windows edition (included by the top-level CMakeLists.txt when the toolchain
# is cmake/mingw-w64.cmake).
#
# The host build (build/release) supplies what runs on the build machine: the tool that embeds
# the font, and the icons, which it cuts from the programs' own pictures.
set(HOST_BUILD_DIR "${PROJECT_SOURCE_DIR}/build/release" CACHE PATH
    "Host build whose fontgen and icons the Windows build uses")

find_file(TERMINUS_FONT Lat15-Terminus20x10.psf.gz PATHS /usr/share/consolefonts NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_program(FONTGEN fontgen PATHS ${HOST_BUILD_DIR}/platform/core NO_DEFAULT_PATH
             NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# The programs' resources (dist/windows).
enable_language(RC)

# zlib from libz-mingw-w64-dev, linked in.
set(ZLIB_USE_STATIC_LIBS ON)

# Windows 10 and later: the API the backend uses (high-resolution waitable timers and the like).
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 NOMINMAX WIN32_LEAN_AND_MEAN)

# Debian has no GoogleTest for mingw; its sources (libgtest-dev) build here. A test program
# runs whole, as one test: under Wine every process start costs a second.
macro(windows_googletest)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endmacro()
