# The portable Linux build (make portable): SDL2 from QUARNEX_PORTABLE_DEPS
# (scripts/build-portable-deps, which opens its X11, Wayland and sound backends at run time),
# libpng, zlib and the C++ runtime linked in, so the program needs only the C library of the
# distribution it was built on, or a newer one.
set(QUARNEX_PORTABLE_DEPS "" CACHE PATH "Prefix of the static SDL2 that scripts/build-portable-deps built")
if(NOT EXISTS "${QUARNEX_PORTABLE_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "QUARNEX_PORTABLE_DEPS must hold the static SDL2 of scripts/build-portable-deps (make portable builds it)")
endif()
list(PREPEND CMAKE_PREFIX_PATH ${QUARNEX_PORTABLE_DEPS})
# The static archives of libpng and zlib; SDL2's prefix holds nothing else.
set(ZLIB_USE_STATIC_LIBS ON)
find_library(PNG_LIBRARY NAMES libpng16.a libpng.a REQUIRED)
add_link_options(-static-libstdc++ -static-libgcc)
