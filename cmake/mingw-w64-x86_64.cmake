# Cross-compiles the programs and the engine's tests for 64-bit Windows with
# Debian's MinGW-w64 (package g++-mingw-w64-x86-64-posix, the POSIX-threads
# flavour, which the C++20 standard library needs). Test binaries run through
# tools/wine-run, which gives Wine a prefix inside the build folder.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MORV_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MORV_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MORV_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MORV_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${MORV_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every executable is linked fully statically, so no DLL of the compiler's
# runtime (libstdc++, libgcc, winpthread) has to lie beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# ctest runs the .exe files through Wine, also to list a binary's tests when
# the test run starts (tests/CMakeLists.txt), so a build needs no Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run)
