# Cross-building the core, sorivant-convert and the core tests for 64-bit
# Windows with Debian's mingw-w64; the tests run under wine.
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(_mingw x86_64-w64-mingw32)

# The posix thread model, so std::thread and friends are complete.
set(CMAKE_C_COMPILER ${_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained .exe: no libstdc++, libgcc or winpthread DLLs to carry.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(SORIVANT_WINE NAMES wine64 wine)
if(SORIVANT_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SORIVANT_WINE})
endif()

# GoogleTest is built from Debian's source package, for this target.
set(SORIVANT_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources to build")
