# Windows executable, cross-compiled with mingw-w64 and linked statically, and
# the Win32 backend tests, which CTest runs under Wine.
# The system libraries that are not the system's known DLLs (the file dialog, the
# shell, device lists, HID for the version query, UI Automation for screen readers,
# GDI+) are loaded at their first call: their import libraries resolve through
# the delay-load helper and are made from cmake/delayload/*.def, which name the
# functions the program calls. The loader would look for a library the program
# imports directly beside the program first; the delay-load helper looks in the
# system folder only (SetDefaultDllDirectories in main.cpp).
set(DELAY_LOADED_LIBS)
foreach(library comdlg32 shell32 setupapi hid uiautomationcore gdiplus)
  set(definitions ${CMAKE_SOURCE_DIR}/cmake/delayload/${library}.def)
  set(import ${CMAKE_BINARY_DIR}/delayload/lib${library}_delay.a)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/delayload)
  # dlltool names the library's symbols after the output path as given, and the
  # linker keeps them in the executable: a bare file name keeps the build's
  # folder out of the program.
  execute_process(COMMAND ${CMAKE_DLLTOOL} --input-def ${definitions} --output-delaylib lib${library}_delay.a
                  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/delayload COMMAND_ERROR_IS_FATAL ANY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${definitions})
  list(APPEND DELAY_LOADED_LIBS ${import})
endforeach()
set(WIN32_SYSTEM_LIBS ole32 oleaut32 uuid user32 gdi32 ${DELAY_LOADED_LIBS})
# No link time in the PE headers, so that one commit always builds the same bytes.
add_link_options(-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp)

file(GLOB WIN32_BACKEND_SOURCES CONFIGURE_DEPENDS src/platform/win32/*.cpp)
list(FILTER WIN32_BACKEND_SOURCES EXCLUDE REGEX ".*/main\\.cpp$")
add_library(updater_win32 STATIC ${WIN32_BACKEND_SOURCES})
target_compile_definitions(updater_win32 PUBLIC UNICODE _UNICODE NOMINMAX)
target_link_libraries(updater_win32 PUBLIC updater_core ${WIN32_SYSTEM_LIBS})

enable_language(RC)
configure_file(src/platform/win32/HT40QUpdater.manifest.in ${CMAKE_BINARY_DIR}/HT40QUpdater.manifest @ONLY)
configure_file(src/platform/win32/resources.rc.in ${CMAKE_BINARY_DIR}/resources.rc @ONLY)
add_executable(HT40QUpdater WIN32 src/platform/win32/main.cpp ${CMAKE_BINARY_DIR}/resources.rc)
target_link_options(HT40QUpdater PRIVATE -municode)
target_link_libraries(HT40QUpdater PRIVATE updater_win32)
set_target_properties(HT40QUpdater PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${STAGE_DIR})
# The staged executable carries no debug information, which Windows would read at
# every start; it is kept beside the build in HT40QUpdater.exe.debug, which the
# executable names for debuggers.
set(PROGRAM_DEBUG_FILE ${CMAKE_BINARY_DIR}/HT40QUpdater.exe.debug)
# objcopy stamps the PE files it writes with the time of the build unless
# SOURCE_DATE_EPOCH names one: 0, as the linker's --no-insert-timestamp leaves the
# executable, so that the debug file (and the link's checksum of it) are the same
# bytes in every build.
add_custom_command(TARGET HT40QUpdater POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0
          ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:HT40QUpdater> ${PROGRAM_DEBUG_FILE}
  COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0
          ${CMAKE_OBJCOPY} --strip-debug --add-gnu-debuglink=${PROGRAM_DEBUG_FILE} $<TARGET_FILE:HT40QUpdater>
  BYPRODUCTS ${PROGRAM_DEBUG_FILE}
  VERBATIM)
include(cmake/stage.cmake)

# GoogleTest from Debian's source package, built for Windows.
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
target_compile_options(gtest PRIVATE -w)
target_compile_options(gtest_main PRIVATE -w)

file(GLOB WIN32_TEST_SOURCES CONFIGURE_DEPENDS tests/win32/*.cpp)
# The tests carry the program's icon resource too, for the window's icon answers.
add_executable(win32_backend_tests ${WIN32_TEST_SOURCES} ${CMAKE_BINARY_DIR}/resources.rc)
file(GLOB FAKE_SOURCES CONFIGURE_DEPENDS src/platform/fake/*.cpp)
add_library(updater_fake STATIC ${FAKE_SOURCES})
target_link_libraries(updater_fake PUBLIC updater_core)
target_link_libraries(win32_backend_tests PRIVATE updater_win32 updater_fake gtest)
target_compile_options(win32_backend_tests PRIVATE ${TEST_CODE_OPTIONS})
target_compile_definitions(win32_backend_tests PRIVATE UPDATER_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                                       UPDATER_BINARY_DIR="${CMAKE_BINARY_DIR}")
# Each test its own CTest test under Wine, so that a skip shows as one. Some tests
# create real windows, which Wine cannot do without an X display.
set_target_properties(win32_backend_tests PROPERTIES CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/tests/win32/wine_on_display.sh)
include(GoogleTest)
# They run one at a time: they share one Wine session, its desktop and display,
# and its processes, among them the burners that the burner's kill ends by name,
# every burnPy.exe of the session, as on Windows every one of the user's. They
# run alone too, as before the scenarios ran side by side, until they have been
# seen to pass beside them in the session that scripts/test.sh keeps up.
gtest_discover_tests(win32_backend_tests DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE)

include(cmake/e2e.cmake)
add_e2e_scenarios(wine ${STAGE_DIR}/HT40QUpdater.exe 180)

# A screen reader's look at the running program through UI Automation's client
# side, and the scenario that reads each page with it.
set(UIA_CLIENT_IMPORT ${CMAKE_BINARY_DIR}/uia_client/libuiautomationcore_client.a)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/uia_client)
execute_process(COMMAND ${CMAKE_DLLTOOL} --input-def ${CMAKE_SOURCE_DIR}/tools/uia_tree_client/uiautomationcore_client.def
                        --output-lib ${UIA_CLIENT_IMPORT} COMMAND_ERROR_IS_FATAL ANY)
add_executable(uia_tree_client tools/uia_tree_client/uia_tree_client.cpp)
target_compile_definitions(uia_tree_client PRIVATE UNICODE _UNICODE)
target_link_options(uia_tree_client PRIVATE -municode)
target_link_libraries(uia_tree_client PRIVATE ${UIA_CLIENT_IMPORT} ole32 oleaut32)
set_target_properties(uia_tree_client PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/test-tools)
add_test(NAME e2e_wine_uia_tree COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/uia_tree.sh wine ${STAGE_DIR}/HT40QUpdater.exe)
# It runs alone: on a busy machine Wine's UI Automation client has been seen to
# get no answer from the updating page, again and again.
set_tests_properties(e2e_wine_uia_tree PROPERTIES TIMEOUT 180 COST 40 RUN_SERIAL TRUE)

# What Windows asks the program at a log-off or shutdown, during a burn and after it.
add_executable(session_end_probe tools/session_end_probe/session_end_probe.cpp)
target_link_options(session_end_probe PRIVATE -municode)
set_target_properties(session_end_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/test-tools)
add_test(NAME e2e_wine_session_end COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/session_end.sh wine
                                           ${STAGE_DIR}/HT40QUpdater.exe)
set_tests_properties(e2e_wine_session_end PROPERTIES TIMEOUT 180 COST 30)

# Libraries named like system ones, planted beside the program, are never loaded.
add_library(planted_dll SHARED tools/planted_dll/planted_dll.cpp)
set_target_properties(planted_dll PROPERTIES PREFIX "" OUTPUT_NAME planted RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/test-tools)
add_test(NAME e2e_wine_planted_dlls COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/planted_dlls.sh wine
                                            ${STAGE_DIR}/HT40QUpdater.exe)
set_tests_properties(e2e_wine_planted_dlls PROPERTIES TIMEOUT 180 COST 20)

# Our presence library, staged beside the executable as CheckPidVid.DLL; the
# .def file exports CheckUsbPidVid undecorated.
configure_file(tools/check_pid_vid/win32/version.rc.in ${CMAKE_BINARY_DIR}/check_pid_vid_version.rc @ONLY)
add_library(CheckPidVid SHARED
  tools/check_pid_vid/win32/check_pid_vid.cpp tools/check_pid_vid/win32/check_pid_vid.def
  tools/check_pid_vid/common/hardware_id_match.cpp ${CMAKE_BINARY_DIR}/check_pid_vid_version.rc)
target_include_directories(CheckPidVid PRIVATE tools)
target_compile_definitions(CheckPidVid PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
target_link_libraries(CheckPidVid PRIVATE setupapi)
set_target_properties(CheckPidVid PROPERTIES
  PREFIX "" OUTPUT_NAME CheckPidVid SUFFIX ".DLL" RUNTIME_OUTPUT_DIRECTORY ${STAGE_DIR})
# The backend tests load the staged library.
add_dependencies(win32_backend_tests CheckPidVid)
# The staged library on the emulated devices that Wine's USB driver lists, asked
# the way the program asks it.
add_executable(presence_check tools/presence_check/presence_check.cpp)
target_link_options(presence_check PRIVATE -municode)
target_link_libraries(presence_check PRIVATE updater_win32)
set_target_properties(presence_check PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/test-tools)
add_test(NAME e2e_wine_presence_library COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/presence_library.sh wine
                                                ${STAGE_DIR}/HT40QUpdater.exe)
set_tests_properties(e2e_wine_presence_library PROPERTIES TIMEOUT 180 COST 20)

# The Windows drawing path (GDI+ text, the decoders, the first main page), timed by
# hand under Wine: wine build/windows/win32_drawing_benchmarks.exe. Never run by the tests.
add_executable(win32_drawing_benchmarks bench/win32_drawing_bench.cpp)
target_link_libraries(win32_drawing_benchmarks PRIVATE updater_win32 updater_fake)
target_compile_definitions(win32_drawing_benchmarks PRIVATE UPDATER_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# The empty window the start measurement (tests/e2e/measure.sh) compares the program with.
add_executable(empty_window_win32 WIN32 bench/empty_window_win32.cpp)
target_link_libraries(empty_window_win32 PRIVATE user32 gdi32)
# The floor it compares with as well: the first page drawn by the least Win32 program.
add_executable(first_page_win32 WIN32 bench/first_page_win32.cpp)
target_link_libraries(first_page_win32 PRIVATE gdiplus oleaut32 ole32 user32 gdi32)
