# SPDX-License-Identifier: GPL-3.0-or-later
# The WebAssembly build with emscripten (the wasm preset): what every target
# compiles and links with. js/CMakeLists.txt links the engine itself and
# makes the npm package.

# Errors travel as exceptions in the engine, and every error reply must read
# as it does natively, so exceptions work on every thread with typed catches.
# Native WebAssembly exceptions: emscripten's JavaScript-based ones
# (-fexceptions) are correct but leave every call that may throw in a
# function with something to destroy through a JavaScript trampoline, which
# made perft about 2.6 times slower than natively. Under -pthread this
# emscripten's native ones need the landing-pad glue of
# core/wasm_unwind.cpp (core/CMakeLists.txt adds it): without it every typed
# catch is missed. That glue stands in for internals of the runtime's
# libraries, so the JavaScript-based exceptions stay a build option, the
# portable path, which CI builds and checks (the wasm-portable preset).
option(BRIX_WASM_JS_EXCEPTIONS "JavaScript-based exceptions instead of native WebAssembly ones (slower, no glue)" OFF)
if(BRIX_WASM_JS_EXCEPTIONS)
  set(brix_wasm_exceptions -fexceptions)
else()
  set(brix_wasm_exceptions -fwasm-exceptions)
endif()
add_compile_options(${brix_wasm_exceptions} -pthread)
add_link_options(${brix_wasm_exceptions} -pthread)

# emcc's JavaScript optimizer, run when it links, needs Debian's acorn
# module, which a Node from elsewhere (one on the PATH before Debian's) does
# not search: every link runs with NODE_PATH set to Debian's Node modules.
set(BRIX_NODE_MODULES /usr/share/nodejs CACHE PATH "Where Debian's Node modules (acorn) are, for emcc's links")
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${BRIX_NODE_MODULES})
