# GoogleTest for the cross build, compiled from Debian's sources (package googletest):
# the distribution's libraries are built for Linux and cannot be linked into a Windows exe.
set(REELBO_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest source tree")
if(NOT EXISTS ${REELBO_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest sources not found in ${REELBO_GOOGLETEST_SOURCE} (apt-get install googletest)")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${REELBO_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
foreach(lib gtest gtest_main)
  # Our own warning and charset options are not meant for a third-party library.
  set_property(TARGET ${lib} PROPERTY COMPILE_OPTIONS "")
  if(NOT TARGET GTest::${lib})  # GoogleTest 1.11 and later define these aliases themselves
    add_library(GTest::${lib} ALIAS ${lib})
  endif()
endforeach()
