# The Windows build, cross-compiled with cmake/mingw-w64-x86_64.cmake. The code generators run
# at build time, so they come from a build for this machine (QUARNEX_HOST_BUILD), which the
# tests also take as the reference; everything else is built for Windows and linked statically.
if(NOT CMAKE_CROSSCOMPILING)
  message(FATAL_ERROR "The Windows build is cross-compiled: configure with -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake")
endif()

set(QUARNEX_HOST_BUILD "" CACHE PATH "A build of this project for the build machine, with quarnex-gen built")
set(QUARNEX_HOST_GEN ${QUARNEX_HOST_BUILD}/tools/gen/quarnex-gen)
if(NOT EXISTS "${QUARNEX_HOST_GEN}")
  message(FATAL_ERROR "QUARNEX_HOST_BUILD must be a build for this machine with quarnex-gen built (make windows makes one)")
endif()
add_executable(quarnex-gen IMPORTED GLOBAL)
set_target_properties(quarnex-gen PROPERTIES IMPORTED_LOCATION ${QUARNEX_HOST_GEN})

# The same optimisation as the Linux build; debug information is left out of the programs.
set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -DNDEBUG")
# SSE2 arithmetic as on x86-64 Linux; the C++ runtime and threads linked in.
add_compile_options(-mfpmath=sse -msse2)
add_link_options(-static -static-libgcc -static-libstdc++)

enable_language(RC)

# The programs' icon: the desktops' design at every size, drawn by the same tool.
set(QUARNEX_RC_ICON ${PROJECT_BINARY_DIR}/generated/windows/quarnex.ico)
add_custom_command(
  OUTPUT ${QUARNEX_RC_ICON}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/generated/windows
  COMMAND ${QUARNEX_HOST_GEN} icons ${PROJECT_SOURCE_DIR}/assets/fonts/bigfont.png
          ${PROJECT_SOURCE_DIR}/packaging/icons/letter-q.txt ${PROJECT_BINARY_DIR}/generated/windows
  DEPENDS ${QUARNEX_HOST_GEN} ${PROJECT_SOURCE_DIR}/assets/fonts/bigfont.png
          ${PROJECT_SOURCE_DIR}/packaging/icons/letter-q.txt
  VERBATIM)
add_custom_target(quarnex_icon DEPENDS ${QUARNEX_RC_ICON})

# quarnex_windows_resources(target description): the icon, the version from project() and the
# manifest (DPI aware, the Windows versions it was made for) compiled into target.
function(quarnex_windows_resources target description)
  set(QUARNEX_RC_NAME ${target})
  set(QUARNEX_RC_DESCRIPTION ${description})
  set(QUARNEX_RC_MANIFEST ${PROJECT_SOURCE_DIR}/packaging/windows/program.manifest)
  set(rc ${PROJECT_BINARY_DIR}/generated/windows/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${QUARNEX_RC_ICON};${QUARNEX_RC_MANIFEST}")
  target_sources(${target} PRIVATE ${rc})
  add_dependencies(${target} quarnex_icon)
endfunction()
