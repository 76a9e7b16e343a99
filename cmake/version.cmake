# The one place that holds a build's version: INSTALLER_VERSION, major.minor.patch,
# given by tools/release. Left empty (./tools/build) the build says 0.0.0 and
# "dev", so that nobody takes a developer build for a release. res/setup.rc takes
# the numbers and the text from the generated version.h.
set(INSTALLER_VERSION "" CACHE STRING "major.minor.patch of a release; empty for a developer build")
# A release builds the same bytes in any folder at any time: no time stamp in
# the PE header, no build path in the binary, no symbols.
option(INSTALLER_REPRODUCIBLE "Build reproducibly (a release)" OFF)

if(INSTALLER_VERSION STREQUAL "")
  set(version_numbers 0,0,0,0)
  set(version_text "0.0.0-dev")
elseif(INSTALLER_VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$"
       AND CMAKE_MATCH_1 LESS_EQUAL 65535 AND CMAKE_MATCH_2 LESS_EQUAL 65535
       AND CMAKE_MATCH_3 LESS_EQUAL 65535)
  math(EXPR major "${CMAKE_MATCH_1}")
  math(EXPR minor "${CMAKE_MATCH_2}")
  math(EXPR patch "${CMAKE_MATCH_3}")
  set(version_numbers "${major},${minor},${patch},0")
  set(version_text "${major}.${minor}.${patch}")
else()
  message(FATAL_ERROR "INSTALLER_VERSION \"${INSTALLER_VERSION}\" is not major.minor.patch with numbers up to 65535")
endif()

set(VERSION_HEADER_DIR ${CMAKE_BINARY_DIR}/generated)
file(CONFIGURE OUTPUT ${VERSION_HEADER_DIR}/version.h CONTENT
"// Generated from INSTALLER_VERSION (cmake/version.cmake).
#define INSTALLER_VERSION_NUMBERS ${version_numbers}
#define INSTALLER_VERSION_TEXT \"${version_text}\"
")
# windres does not report the headers it reads: rebuild the resources when it changes.
set_property(SOURCE res/setup.rc APPEND PROPERTY OBJECT_DEPENDS ${VERSION_HEADER_DIR}/version.h)

if(INSTALLER_REPRODUCIBLE)
  # The later map wins for the build folder inside the checkout.
  add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=src
                      -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
  add_link_options(-Wl,--no-insert-timestamp -s)
endif()
