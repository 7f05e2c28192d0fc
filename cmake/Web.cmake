# The web build, with Debian's Emscripten (emcmake). The code generators run at build time,
# so they come from a build for this machine (QUARNEX_HOST_BUILD), which the web checks also
# take as the reference; zlib and libpng come from QUARNEX_WEB_DEPS (scripts/build-web-deps).
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "The web build is configured with emcmake (Debian's emscripten package)")
endif()

set(QUARNEX_HOST_BUILD "" CACHE PATH "A build of this project for the build machine, with quarnex-gen built")
set(QUARNEX_HOST_GEN ${QUARNEX_HOST_BUILD}/tools/gen/quarnex-gen)
if(NOT EXISTS "${QUARNEX_HOST_GEN}")
  message(FATAL_ERROR "QUARNEX_HOST_BUILD must be a build for this machine with quarnex-gen built (make web makes one)")
endif()
add_executable(quarnex-gen IMPORTED GLOBAL)
set_target_properties(quarnex-gen PROPERTIES IMPORTED_LOCATION ${QUARNEX_HOST_GEN})

set(QUARNEX_WEB_DEPS "" CACHE PATH "Prefix of zlib and libpng built for the web")
list(APPEND CMAKE_FIND_ROOT_PATH ${QUARNEX_WEB_DEPS})
set(ZLIB_ROOT ${QUARNEX_WEB_DEPS})

# The same optimisation as the desktop builds, without debug information in the download.
set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -DNDEBUG")
# The stack the magazine's tables were sized for (Emscripten's default is 64 KB), and memory
# that grows with the issue.
add_link_options(-sTOTAL_STACK=8388608 -sALLOW_MEMORY_GROWTH=1)

# Programs that run under node (checks and tools) see the machine's files; node 20 refuses
# the flag emcmake gives it.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)
function(quarnex_node_program target)
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1)
endfunction()
