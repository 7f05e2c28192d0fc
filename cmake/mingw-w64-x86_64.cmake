# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (POSIX thread model, so std::thread
# and std::mutex work). Deps built for Windows (libpng, GoogleTest) are found under
# QUARNEX_WINDOWS_DEPS; the tests run under Wine where it is installed.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QUARNEX_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${QUARNEX_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUARNEX_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QUARNEX_MINGW_TRIPLE}-windres)

set(QUARNEX_WINDOWS_DEPS "" CACHE PATH "Prefix of the libraries built for Windows")
set(CMAKE_FIND_ROOT_PATH /usr/${QUARNEX_MINGW_TRIPLE} ${QUARNEX_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Everything linked in: the programs need no DLL beside them.
set(ZLIB_USE_STATIC_LIBS ON)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(QUARNEX_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(QUARNEX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUARNEX_WINE})
endif()
