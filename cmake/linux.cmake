# Native Linux: the GTK program and its presence library, what the Debian
# package ships; their tests are cmake/linux_tests.cmake's.

# Our presence library, staged beside the program as libCheckPidVid.so; only
# CheckUsbPidVid is exported.
add_library(CheckPidVid SHARED
  tools/check_pid_vid/linux/check_pid_vid.cpp tools/check_pid_vid/linux/usb_sysfs_match.cpp)
target_include_directories(CheckPidVid PRIVATE tools)
set_target_properties(CheckPidVid PROPERTIES
  OUTPUT_NAME CheckPidVid LIBRARY_OUTPUT_DIRECTORY ${STAGE_DIR} CXX_VISIBILITY_PRESET hidden)

# The program; under the sanitizers it is built alone, for the bad-skin table of the tests.
if(UPDATER_GUI OR UPDATER_SANITIZE)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
  pkg_check_modules(LINUX_DEVICES REQUIRED IMPORTED_TARGET hidapi-hidraw libudev fontconfig pangoft2 harfbuzz gio-unix-2.0)

  file(GLOB LINUX_BACKEND_SOURCES CONFIGURE_DEPENDS src/platform/linux/*.cpp)
  add_library(updater_linux STATIC ${LINUX_BACKEND_SOURCES})
  target_link_libraries(updater_linux PUBLIC updater_core PkgConfig::GTK3 PkgConfig::LINUX_DEVICES ${CMAKE_DL_LIBS})

  add_executable(HT40QUpdater src/main/linux_main.cpp)
  target_link_libraries(HT40QUpdater PRIVATE updater_linux)
  set_target_properties(HT40QUpdater PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${STAGE_DIR})
endif()
if(UPDATER_GUI)
  include(cmake/stage.cmake)
endif()

# What the Debian package ships (the program, its presence library and the code
# they are made of) is built with the distribution's flags (dpkg-buildflags) and
# every hardening they offer: fortified functions, the strong stack protector,
# and full RELRO with immediate binding. Source paths are mapped by the project
# already, so the flags' own mapping of the current folder is left out. Tests
# and tools keep the project's flags; the sanitizer builds keep theirs.
if(UPDATER_GUI AND NOT UPDATER_SANITIZE AND NOT UPDATER_TSAN)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-fixfilepath,-fixdebugpath"
              dpkg-buildflags --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(DISTRIBUTION_${kind} UNIX_COMMAND "${flags}")
  endforeach()
  foreach(target updater_core updater_linux HT40QUpdater CheckPidVid)
    target_compile_options(${target} PRIVATE ${DISTRIBUTION_CPPFLAGS} ${DISTRIBUTION_CXXFLAGS})
  endforeach()
  target_link_options(HT40QUpdater PRIVATE ${DISTRIBUTION_LDFLAGS})
  target_link_options(CheckPidVid PRIVATE ${DISTRIBUTION_LDFLAGS})
endif()
