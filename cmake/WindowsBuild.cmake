# The Windows build of the project, included by the top-level CMakeLists.txt in place of the
# Linux one: the plain C++ cores with their tests (run under Wine) and the Win32 programs.
include(GNUInstallDirs)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(BUILD_GUI OFF)
enable_language(RC)
enable_testing()
include(cmake/ProjectTests.cmake)
include(cmake/WineTests.cmake)

add_subdirectory(ledgerly/engine)
add_subdirectory(vesperdial)
add_subdirectory(vesperdial/win32)
add_subdirectory(tools/win32)
add_subdirectory(ledgerly/window)
add_subdirectory(bench)  # ledgerly-dump.exe only

# Test programs are linked as statically as the programs themselves.
imports_system_dlls_test(ledgerly_engine_test)
imports_system_dlls_test(ledgerly-dump)
imports_system_dlls_test(vesperdial_face_test)
