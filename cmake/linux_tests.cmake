# The Linux tests: the fake backend with the unit tests, the GTK program's
# backend, device and end-to-end tests, the static checks, and the benchmarks.

find_package(GTest REQUIRED)
include(GoogleTest)

file(GLOB FAKE_SOURCES CONFIGURE_DEPENDS src/platform/fake/*.cpp)
add_library(updater_fake STATIC ${FAKE_SOURCES})
target_link_libraries(updater_fake PUBLIC updater_core)

file(GLOB UNIT_TEST_SOURCES CONFIGURE_DEPENDS tests/unit/*.cpp)
add_executable(unit_tests ${UNIT_TEST_SOURCES})
target_link_libraries(unit_tests PRIVATE updater_fake GTest::gtest GTest::gtest_main)
target_compile_options(unit_tests PRIVATE ${TEST_CODE_OPTIONS})
# The presence library's hardware-id matcher is portable and tested here.
target_sources(unit_tests PRIVATE tools/check_pid_vid/common/hardware_id_match.cpp)
target_include_directories(unit_tests PRIVATE tools)
gtest_discover_tests(unit_tests DISCOVERY_TIMEOUT 60)

# Paint benchmarks of the skinned controls; built when Google Benchmark is installed, never run by the tests.
find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(controls_benchmarks bench/controls_bench.cpp)
  target_link_libraries(controls_benchmarks PRIVATE updater_fake benchmark::benchmark)
endif()

if(UPDATER_SANITIZE AND NOT UPDATER_GUI)
  # Bad skins (missing, extreme numbers, pictures too large) against the real program.
  add_test(NAME sanitized_bad_skins COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/sanitized_bad_skins.sh
                                            $<TARGET_FILE:HT40QUpdater>)
  set_tests_properties(sanitized_bad_skins PROPERTIES TIMEOUT 600 COST 50)
  # The real device paths under the sanitizers too: threads racing into hidapi show here first.
  include(cmake/devices.cmake)
endif()

if(UPDATER_GUI)
  file(GLOB LINUX_TEST_SOURCES CONFIGURE_DEPENDS tests/linux/*.cpp)
  add_executable(linux_backend_tests ${LINUX_TEST_SOURCES})
  target_link_libraries(linux_backend_tests PRIVATE updater_linux GTest::gtest GTest::gtest_main)
  target_compile_options(linux_backend_tests PRIVATE ${TEST_CODE_OPTIONS})
  # The presence library's sysfs matcher, tested on a made-up device folder.
  target_sources(linux_backend_tests PRIVATE tools/check_pid_vid/linux/usb_sysfs_match.cpp)
  target_include_directories(linux_backend_tests PRIVATE tools)
  target_compile_definitions(linux_backend_tests PRIVATE UPDATER_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                                         UPDATER_BINARY_DIR="${CMAKE_BINARY_DIR}")
  target_compile_definitions(linux_backend_tests PRIVATE TEST_TOOLS_DIR="${CMAKE_BINARY_DIR}/test-tools")
  target_link_libraries(linux_backend_tests PRIVATE updater_fake)
  gtest_discover_tests(linux_backend_tests DISCOVERY_TIMEOUT 60)
  include(cmake/devices.cmake)

  include(cmake/e2e.cmake)
  add_e2e_scenarios(linux ${STAGE_DIR}/HT40QUpdater 120)

  # How real clicks reach the core through the GTK window host.
  add_executable(click_probe tools/click_probe/click_probe.cpp)
  target_link_libraries(click_probe PRIVATE updater_linux)
  set_target_properties(click_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/test-tools)
  add_test(NAME e2e_linux_clicks COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/clicks.sh $<TARGET_FILE:click_probe>)
  set_tests_properties(e2e_linux_clicks PROPERTIES TIMEOUT 60)
  # Without a display the program says why on its error stream.
  add_test(NAME e2e_linux_no_display COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/no_display.sh ${STAGE_DIR}/HT40QUpdater)
  # What a screen reader finds over AT-SPI on each page (python3-pyatspi, a session bus of its own).
  add_test(NAME e2e_linux_accessibility COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/accessibility.sh linux
                                                ${STAGE_DIR}/HT40QUpdater)
  set_tests_properties(e2e_linux_accessibility PROPERTIES TIMEOUT 180 COST 30)
  # What the real Orca says through a whole update done by keyboard (its debug log).
  add_test(NAME e2e_linux_spoken COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/spoken.sh linux ${STAGE_DIR}/HT40QUpdater)
  set_tests_properties(e2e_linux_spoken PROPERTIES TIMEOUT 300 COST 40)
endif()

# Every C++ source keeps the project's format.
find_program(CLANG_FORMAT clang-format)
if(CLANG_FORMAT)
  file(GLOB_RECURSE FORMATTED_SOURCES CONFIGURE_DEPENDS src/*.h src/*.cpp tests/*.h tests/*.cpp tools/*.h tools/*.cpp bench/*.h bench/*.c bench/*.cpp)
  add_test(NAME clang_format_check COMMAND ${CLANG_FORMAT} --dry-run --Werror ${FORMATTED_SOURCES})
endif()

# Every include in src/ keeps to the rooms table of docs/architecture.md; the
# fixtures show the check failing on a planted bad include and a two-way pair.
find_program(PYTHON3 python3)
if(PYTHON3)
  add_test(NAME include_rules COMMAND ${PYTHON3} ${CMAKE_SOURCE_DIR}/tests/source/include_rules.py ${CMAKE_SOURCE_DIR})
  add_test(NAME include_rules_fixtures COMMAND ${PYTHON3} ${CMAKE_SOURCE_DIR}/tests/source/include_rules_test.py)
endif()

# The static check of the core and the Linux backend, with the checks of .clang-tidy.
find_program(RUN_CLANG_TIDY run-clang-tidy)
if(RUN_CLANG_TIDY AND UPDATER_GUI AND NOT UPDATER_SANITIZE AND NOT UPDATER_TSAN AND NOT UPDATER_FUZZ)
  file(GLOB TIDY_SOURCES CONFIGURE_DEPENDS src/base/*.cpp src/picture/*.cpp src/app/*.cpp src/device/*.cpp
       src/update/*.cpp src/mainwnd/*.cpp src/skin/*.cpp src/controls/*.cpp src/platform/*.cpp
       src/platform/linux/*.cpp src/main/linux_main.cpp)
  add_test(NAME clang_tidy_check COMMAND ${RUN_CLANG_TIDY} -quiet -p ${CMAKE_BINARY_DIR} -j 2 ${TIDY_SOURCES})
  set_tests_properties(clang_tidy_check PROPERTIES TIMEOUT 1200 PROCESSORS 2 COST 60)
endif()

# The default skin's generator (tools/skin/generate.sh runs it into skins/), and
# the skin folder staged beside the program.
if(UPDATER_GUI)
  pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
  add_executable(skin_generator tools/skin/skin_generator.cpp)
  target_link_libraries(skin_generator PRIVATE PkgConfig::CAIRO m)
endif()

# Benchmarks: built with the program, run by hand (build/linux/benchmarks).
if(UPDATER_GUI)
  find_package(benchmark REQUIRED)
  add_executable(benchmarks bench/skin_drawing_bench.cpp)
  target_link_libraries(benchmarks PRIVATE updater_linux benchmark::benchmark)
  target_compile_definitions(benchmarks PRIVATE UPDATER_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # The dialog's skin load and page paints with the real text and pictures.
  add_executable(page_benchmarks bench/page_bench.cpp)
  target_link_libraries(page_benchmarks PRIVATE updater_linux updater_fake benchmark::benchmark)
  target_compile_definitions(page_benchmarks PRIVATE UPDATER_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

  # The device watch's probing: on the fakes, and with the staged presence library really loaded.
  add_executable(device_benchmarks bench/device_bench.cpp)
  target_link_libraries(device_benchmarks PRIVATE updater_linux updater_fake benchmark::benchmark)
  target_compile_definitions(device_benchmarks PRIVATE PRESENCE_LIBRARY_PATH="${STAGE_DIR}/libCheckPidVid.so")
  add_dependencies(device_benchmarks CheckPidVid)

  # The start measurement (tests/e2e/measure.sh): the pixel probe and the empty GTK window it compares with.
  pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
  add_executable(start_probe bench/start_probe.cpp)
  target_link_libraries(start_probe PRIVATE PkgConfig::X11)
  add_executable(empty_window_gtk bench/empty_window_gtk.cpp)
  target_link_libraries(empty_window_gtk PRIVATE PkgConfig::GTK3)
  # The floor it compares with as well: the first page drawn by the least GTK
  # program, in C; and the same source built as C++ and loading the C++ runtime,
  # as any C++ program that uses its library does (the linker would leave out a
  # runtime this source never calls): the runtime's share of a start.
  pkg_check_modules(FIRST_PAGE_FONTS REQUIRED IMPORTED_TARGET fontconfig pangoft2)
  add_executable(first_page_gtk bench/first_page_gtk.c)
  target_link_libraries(first_page_gtk PRIVATE PkgConfig::GTK3 PkgConfig::FIRST_PAGE_FONTS)
  configure_file(bench/first_page_gtk.c ${CMAKE_BINARY_DIR}/first_page_gtk_cxx.cpp COPYONLY)
  add_executable(first_page_gtk_cxx ${CMAKE_BINARY_DIR}/first_page_gtk_cxx.cpp)
  target_include_directories(first_page_gtk_cxx PRIVATE bench)
  target_link_libraries(first_page_gtk_cxx PRIVATE PkgConfig::GTK3 PkgConfig::FIRST_PAGE_FONTS)
  target_link_options(first_page_gtk_cxx PRIVATE LINKER:--no-as-needed)
  # Where a device notice's time goes: a shim the measure preloads into the program.
  add_library(notice_timeline MODULE bench/notice_timeline.c)
  target_link_libraries(notice_timeline PRIVATE ${CMAKE_DL_LIBS})
endif()
