# Every test runs with a fixed locale, so results never depend on the machine;
# window tests also run on Qt's offscreen platform with a HOME of their own.

set(PROJECT_TEST_ENV "LANG=C.UTF-8" "LC_ALL=C.UTF-8")

# project_gtest(NAME SOURCES ... LIBS ... [LABELS ...])
function(project_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${PROJECT_TEST_ENV}" LABELS "unit;${T_LABELS}")
  if(CMAKE_CROSSCOMPILING)
    wine_test_properties(${name})  # runs under Wine (cmake/WineTests.cmake)
  endif()
endfunction()

# project_qttest(NAME SOURCES ... LIBS ... [LABELS ...]): a Qt Test program and its test.
function(project_qttest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test Qt6::Widgets)
  project_qttest_run(${name} ${name} LABELS ${T_LABELS})
endfunction()

# project_qttest_run(TEST TARGET [ENV ...] [LABELS ...]): runs a Qt Test program as a test
# with a HOME of its own, on the offscreen platform, with ENV added.
function(project_qttest_run test target)
  cmake_parse_arguments(T "" "" "ENV;LABELS" ${ARGN})
  set(home "${CMAKE_CURRENT_BINARY_DIR}/${test}-home")
  add_test(NAME ${test} COMMAND ${CMAKE_COMMAND} -E env HOME=${home} XDG_CONFIG_HOME=${home}/.config
                                $<TARGET_FILE:${target}>)
  set_tests_properties(${test} PROPERTIES
    ENVIRONMENT "${PROJECT_TEST_ENV};QT_QPA_PLATFORM=offscreen;${T_ENV}"
    LABELS "window;${T_LABELS}")
endfunction()

# project_e2etest(NAME SCRIPT [ARGS ...]): a shell script that drives a built program under Xvfb.
function(project_e2etest name script)
  add_test(NAME ${name} COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/${script} ${ARGN})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "${PROJECT_TEST_ENV};OUT_DIR=${CMAKE_BINARY_DIR}/screenshots"
    LABELS "e2e" TIMEOUT 300 RUN_SERIAL TRUE)
endfunction()
