# GoogleTest from the sources Debian's googletest package ships, built with the
# cross compiler. One ctest entry per test executable (tests/<subsystem>), since
# every Wine process start costs up to a second or two.
set(GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources")
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# The test kit: temporary files and folders, processes, message boxes, a scratch
# installer record, host installations, canvases. Without GoogleTest, so that the
# benchmarks link it too (bench/CMakeLists.txt).
file(GLOB kit_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/kit/*.cpp)
add_library(test_kit STATIC ${kit_sources})
target_include_directories(test_kit PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
# The accessibility client (kit/accessible_tree) reads the pages as a screen reader does.
target_link_libraries(test_kit PUBLIC installer_core oleacc oleaut32 ole32 uuid)

# CONFIGURE_DEPENDS: a new tests/<name>/ folder is picked up by the next build.
file(GLOB test_dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*)
foreach(path ${test_dirs})
  get_filename_component(name ${path} NAME)
  if(NOT IS_DIRECTORY ${path} OR name STREQUAL "kit" OR name STREQUAL "tools")
    continue()
  endif()
  # A folder's .rc: its manifest, where its tests need the installer's code page.
  file(GLOB test_sources CONFIGURE_DEPENDS ${path}/*.cpp ${path}/*.rc)
  if(NOT test_sources)
    continue()
  endif()
  add_executable(test_${name} ${test_sources})
  if(EXISTS ${path}/code_page.rc)
    set_property(SOURCE ${path}/code_page.rc APPEND PROPERTY OBJECT_DEPENDS
                 ${path}/code_page.manifest)
  endif()
  list(APPEND test_targets test_${name})
  target_link_libraries(test_${name} PRIVATE test_kit gtest gtest_main)
  # The process-level tests start the real installer: build it first.
  add_dependencies(test_${name} setup)
  add_test(NAME ${name} COMMAND test_${name})
  set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
endforeach()

# The replay's rules again where the system's code page is double-byte: Wine
# takes it from the locale.
add_test(NAME engine_dbcs COMMAND test_engine --gtest_filter=Rollback.ReplayScopeRules)
set_tests_properties(engine_dbcs PROPERTIES RUN_SERIAL TRUE
                     ENVIRONMENT "LC_ALL=ja_JP.UTF-8;TEST_CODE_PAGE=932")
# Small programs the tests start (tests/tools/<name>.cpp -> <name>.exe).
file(GLOB tool_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/tools/*.cpp)
foreach(src ${tool_sources})
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} ${src})
  target_link_libraries(${name} PRIVATE test_kit)
  foreach(t ${test_targets})
    add_dependencies(${t} ${name})
  endforeach()
endforeach()

target_link_libraries(version_info PRIVATE version)

# planted.dll (tests/tools/planted.c): leaves <its path>.loaded when it is
# loaded. The end-to-end tests plant copies of it under system library names.
add_library(planted SHARED ${CMAKE_SOURCE_DIR}/tests/tools/planted.c)
set_target_properties(planted PROPERTIES PREFIX "")
add_dependencies(test_e2e planted)

# Runs on the build machine, not under Wine.
add_test(NAME imports COMMAND sh ${CMAKE_SOURCE_DIR}/tests/tools/check_imports.sh $<TARGET_FILE:setup>)
# tools/release in two fresh checkouts (tests/tools/check_release.sh).
add_test(NAME release COMMAND bash ${CMAKE_SOURCE_DIR}/tests/tools/check_release.sh ${CMAKE_BINARY_DIR})
set_tests_properties(release PROPERTIES RUN_SERIAL TRUE)
# Folders and modules depend one way, globals live beside their headers, no
# include names a missing file (python3 on the build machine as well).
add_test(NAME layering COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/tools/check_layering.py ${CMAKE_SOURCE_DIR})
add_test(NAME layering_selftest COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/tools/check_layering_test.py)
