# Tests of the real device paths on emulated devices (umockdev): the presence
# library by sysfs, hidraw through hidapi, and the udev monitor's notices.
pkg_check_modules(UMOCKDEV REQUIRED IMPORTED_TARGET umockdev-1.0)
add_library(umockdev_test_bed STATIC tests/devices/device_test_bed.cpp)
target_link_libraries(umockdev_test_bed PUBLIC PkgConfig::UMOCKDEV)

file(GLOB DEVICE_TEST_SOURCES CONFIGURE_DEPENDS tests/devices/*_test.cpp)
add_executable(linux_device_tests ${DEVICE_TEST_SOURCES} tests/devices/mock_environment_main.cpp)
target_link_libraries(linux_device_tests PRIVATE umockdev_test_bed updater_linux updater_fake GTest::gtest)
target_compile_options(linux_device_tests PRIVATE ${TEST_CODE_OPTIONS})
target_compile_definitions(linux_device_tests PRIVATE PRESENCE_LIBRARY_PATH="${STAGE_DIR}/libCheckPidVid.so")
add_dependencies(linux_device_tests CheckPidVid)
# They run as an owner runs the updater, as an unprivileged user (dropped to from
# root by tests/as_owner.sh), both when listed and when run; they are listed when
# the tests run, so that a build needs no test user.
set_target_properties(linux_device_tests PROPERTIES CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/tests/as_owner.sh)
gtest_discover_tests(linux_device_tests DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST)

# The test bed as a program that keeps emulated devices for the end-to-end tests and the demo.
add_executable(device_test_bed tests/devices/device_test_bed_program.cpp)
target_link_libraries(device_test_bed PRIVATE umockdev_test_bed)
set_target_properties(device_test_bed PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/test-tools)
