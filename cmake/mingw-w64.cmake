# Cross-building sorivant-convert, libsorivant (DLL and static) and their tests
# for 64-bit Windows with Debian's mingw-w64; the tests run under wine.
#   cmake --preset windows   (or -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake)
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

# One self-contained .exe: no libstdc++, libgcc or winpthread DLLs to carry
# (libsorivant.dll gets the same in lib/).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Tests and test discovery run under wine, in a prefix inside the build tree.
find_program(SORIVANT_WINE NAMES wine)
if(SORIVANT_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${CMAKE_BINARY_DIR}/wine)
endif()

# GoogleTest is built from Debian's source package, for this target.
set(SORIVANT_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources to build")
