# The Windows tests, run under Wine: the Win32 backend tests, the end-to-end
# scenarios and their probes, and the drawing benchmarks.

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
