# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds the engine for 64-bit ARM Linux with Debian's
# g++-aarch64-linux-gnu (the linux-arm64 preset).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_AR aarch64-linux-gnu-gcc-ar CACHE FILEPATH "")
set(CMAKE_RANLIB aarch64-linux-gnu-gcc-ranlib CACHE FILEPATH "")
set(CMAKE_STRIP aarch64-linux-gnu-strip CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program is linked fully static, the C library too: one file that
# runs on any 64-bit ARM Linux, whatever C library it has, or none.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# The unit tests run under Debian's user-mode emulator; static programs
# need no ARM libraries beside it.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
