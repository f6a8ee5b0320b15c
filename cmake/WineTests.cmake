# Windows builds: GoogleTest built for the target from Debian's source package, and tests that
# run the .exe files under Wine. Every Wine test shares one private prefix in the build tree,
# made afresh (one wineboot) by the fixture test wine_prefix at the start of each ctest run, and
# runs with its own Xvfb; tools/wine_session.sh stops the prefix's wineserver after each test.

# GoogleTest for the target, from /usr/src/googletest (package googletest), never downloaded.
set(GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources built for the target")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(${GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

set(WINE_TEST_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(WINE_TEST_ENV
    "WINEPREFIX=${WINE_TEST_PREFIX}" "WINEDEBUG=-all" "WINEDLLOVERRIDES=mscoree,mshtml=")

add_test(NAME wine_prefix COMMAND bash ${PROJECT_SOURCE_DIR}/tools/wine_prefix.sh)
set_tests_properties(wine_prefix PROPERTIES
  ENVIRONMENT "${PROJECT_TEST_ENV};${WINE_TEST_ENV}" FIXTURES_SETUP wine_prefix
  RESOURCE_LOCK wine_prefix LABELS "wine" TIMEOUT 180)

# wine_test_properties(TEST ...): the environment and ordering every test under Wine needs.
function(wine_test_properties)
  set_tests_properties(${ARGN} PROPERTIES
    ENVIRONMENT "${PROJECT_TEST_ENV};${WINE_TEST_ENV}"
    FIXTURES_REQUIRED wine_prefix RESOURCE_LOCK wine_prefix)
  set_property(TEST ${ARGN} APPEND PROPERTY LABELS wine)
endfunction()

# wine_script_test(NAME SCRIPT [ARGS ...]): a shell script that drives .exe files under Wine
# (it sources tools/wine_session.sh). Screenshots go to the build tree's screenshots folder.
function(wine_script_test name script)
  add_test(NAME ${name} COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/${script} ${ARGN})
  wine_test_properties(${name})
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
               "OUT_DIR=${CMAKE_BINARY_DIR}/screenshots" "PROJECT_TOOLS=${PROJECT_SOURCE_DIR}/tools")
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 LABELS "wine;e2e")
endfunction()

# imports_system_dlls_test(TARGET): the program needs nothing but DLLs that Windows ships.
function(imports_system_dlls_test target)
  add_test(NAME ${target}_imports
           COMMAND bash ${PROJECT_SOURCE_DIR}/tools/check_system_imports.sh ${CMAKE_OBJDUMP}
                   $<TARGET_FILE:${target}>)
  set_tests_properties(${target}_imports PROPERTIES ENVIRONMENT "${PROJECT_TEST_ENV}" LABELS "unit")
endfunction()
