# Compile and link settings of the web edition (included by the top-level CMakeLists.txt when
# the compiler is Emscripten's).
#
# -fexceptions: the platform leaves a program by an exception (platform/core/program_exit.h).
# ASYNCIFY: a wait for a key or a pacing sleep suspends the program and hands the page back to
# the browser; the program's own code stays a plain loop. Its saved stack must hold hanoi's
# recursion over 20 discs. ENVIRONMENT and --pre-js: the program's script begins with the page's
# runner (page/runner.js, bundled with its modules by page/CMakeLists.txt into
# WEB_RUNNER_SCRIPT), and runs in a worker when the page is served, on the page itself when it
# is opened from disk. FILESYSTEM=0: the programs open no files in the browser (stdout and
# stderr still go to the page), and the script the worker must load and parse before the
# program starts shrinks from 89 to 37 KB.
set(HOST_BUILD_DIR "${PROJECT_SOURCE_DIR}/build/release" CACHE PATH
    "Host build whose fontgen and headless programs the web build uses")
set(WEB_OUTPUT_DIR "${PROJECT_SOURCE_DIR}/build/web" CACHE PATH "Where the pages go")

# Host files, outside the toolchain's root path: the font and the tool that embeds it.
find_file(TERMINUS_FONT Lat15-Terminus20x10.psf.gz PATHS /usr/share/consolefonts NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_program(FONTGEN fontgen PATHS ${HOST_BUILD_DIR}/platform/core NO_DEFAULT_PATH
             NO_CMAKE_FIND_ROOT_PATH REQUIRED)

set(WEB_RUNNER_SCRIPT "${PROJECT_BINARY_DIR}/platform/backends/web/page/runner.js")

add_compile_options(-fexceptions)
add_link_options(
  -fexceptions
  -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=65536
  -sENVIRONMENT=web,worker
  -sFILESYSTEM=0
  --pre-js ${WEB_RUNNER_SCRIPT}
  -sINCOMING_MODULE_JS_API=[arguments,print,printErr,onRuntimeInitialized,instantiateWasm,wasmBinary]
  -sEXPORTED_RUNTIME_METHODS=[]
  -sTOTAL_STACK=1048576)
