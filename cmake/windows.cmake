# Windows executable, cross-compiled with mingw-w64 and linked statically, and
# its presence library, what the zip ships; their tests, which CTest runs under
# Wine, are cmake/windows_tests.cmake's.
# The system libraries that are not the system's known DLLs (the file dialog, the
# shell, device lists, HID for the version query, UI Automation for screen readers,
# GDI+) are loaded at their first call: their import libraries resolve through
# the delay-load helper and are made from cmake/delayload/*.def, which name the
# functions the program calls. The loader would look for a library the program
# imports directly beside the program first; the delay-load helper looks in the
# system folder only (SetDefaultDllDirectories in src/main/win32_main.cpp).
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
add_library(updater_win32 STATIC ${WIN32_BACKEND_SOURCES})
target_compile_definitions(updater_win32 PUBLIC UNICODE _UNICODE NOMINMAX)
target_link_libraries(updater_win32 PUBLIC updater_core ${WIN32_SYSTEM_LIBS})

enable_language(RC)
configure_file(src/platform/win32/HT40QUpdater.manifest.in ${CMAKE_BINARY_DIR}/HT40QUpdater.manifest @ONLY)
configure_file(src/platform/win32/resources.rc.in ${CMAKE_BINARY_DIR}/resources.rc @ONLY)
add_executable(HT40QUpdater WIN32 src/main/win32_main.cpp ${CMAKE_BINARY_DIR}/resources.rc)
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

include(cmake/stage.cmake)
