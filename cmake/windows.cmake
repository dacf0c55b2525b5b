# Windows executable, cross-compiled with mingw-w64 and linked statically, and
# the Win32 backend tests, which CTest runs under Wine.
set(WIN32_SYSTEM_LIBS gdiplus ole32 oleaut32 uuid comdlg32 shell32 user32 gdi32 msimg32 setupapi hid)
add_link_options(-static -static-libgcc -static-libstdc++)

file(GLOB WIN32_BACKEND_SOURCES CONFIGURE_DEPENDS src/platform/win32/*.cpp)
list(FILTER WIN32_BACKEND_SOURCES EXCLUDE REGEX ".*/main\\.cpp$")
add_library(updater_win32 STATIC ${WIN32_BACKEND_SOURCES})
target_compile_definitions(updater_win32 PUBLIC UNICODE _UNICODE NOMINMAX)
target_link_libraries(updater_win32 PUBLIC updater_core ${WIN32_SYSTEM_LIBS})

enable_language(RC)
configure_file(src/platform/win32/resources.rc.in ${CMAKE_BINARY_DIR}/resources.rc @ONLY)
add_executable(HT40QUpdater WIN32 src/platform/win32/main.cpp ${CMAKE_BINARY_DIR}/resources.rc)
target_link_options(HT40QUpdater PRIVATE -municode)
target_link_libraries(HT40QUpdater PRIVATE updater_win32)
set_target_properties(HT40QUpdater PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${STAGE_DIR})
include(cmake/stage.cmake)

# GoogleTest from Debian's source package, built for Windows.
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
target_compile_options(gtest PRIVATE -w)
target_compile_options(gtest_main PRIVATE -w)

file(GLOB WIN32_TEST_SOURCES CONFIGURE_DEPENDS tests/win32/*.cpp)
add_executable(win32_backend_tests ${WIN32_TEST_SOURCES})
file(GLOB FAKE_SOURCES CONFIGURE_DEPENDS src/platform/fake/*.cpp)
add_library(updater_fake STATIC ${FAKE_SOURCES})
target_link_libraries(updater_fake PUBLIC updater_core)
target_link_libraries(win32_backend_tests PRIVATE updater_win32 updater_fake gtest)
target_compile_definitions(win32_backend_tests PRIVATE UPDATER_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                                       UPDATER_BINARY_DIR="${CMAKE_BINARY_DIR}")
# Each test its own CTest test under Wine, so that a skip shows as one.
include(GoogleTest)
gtest_discover_tests(win32_backend_tests DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300)

include(cmake/e2e.cmake)
add_e2e_scenarios(wine ${STAGE_DIR}/HT40QUpdater.exe 180)

# Our presence library, staged beside the executable as CheckPidVid.DLL; the
# .def file exports CheckUsbPidVid undecorated.
add_library(CheckPidVid SHARED
  tools/check_pid_vid/win32/check_pid_vid.cpp tools/check_pid_vid/win32/check_pid_vid.def
  tools/check_pid_vid/common/hardware_id_match.cpp)
target_include_directories(CheckPidVid PRIVATE tools)
target_compile_definitions(CheckPidVid PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
target_link_libraries(CheckPidVid PRIVATE setupapi)
set_target_properties(CheckPidVid PROPERTIES
  PREFIX "" OUTPUT_NAME CheckPidVid SUFFIX ".DLL" RUNTIME_OUTPUT_DIRECTORY ${STAGE_DIR})
