# The Windows build's own end-to-end checks, run by ctest in the Windows build folder with the
# build for this machine as the reference. They skip (status 77) where Wine is missing.
set(windows_checks ${CMAKE_CURRENT_SOURCE_DIR}/../windows)
add_test(NAME windows_same_output
  COMMAND ${windows_checks}/same_output.sh ${QUARNEX_HOST_BUILD} ${CMAKE_BINARY_DIR}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
add_test(NAME windows_real_window
  COMMAND ${windows_checks}/wine_window.sh ${QUARNEX_HOST_BUILD} ${CMAKE_BINARY_DIR}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(windows_same_output windows_real_window PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
