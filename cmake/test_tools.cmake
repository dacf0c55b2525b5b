# Stand-ins for the outside pieces, for tests and the demo only: a presence
# library that answers from a state file, and a burner that follows a script.
# They are built into their own folder and never staged into the owner's install.
set(TEST_TOOLS_DIR ${CMAKE_BINARY_DIR}/test-tools)
add_library(TestCheckPidVid SHARED tools/test_presence/test_check_pid_vid.cpp)
add_executable(fake_burner tools/fake_burner/fake_burner.cpp)
if(WIN32)
  set_target_properties(TestCheckPidVid PROPERTIES PREFIX "" OUTPUT_NAME CheckPidVid SUFFIX ".DLL"
    RUNTIME_OUTPUT_DIRECTORY ${TEST_TOOLS_DIR} ARCHIVE_OUTPUT_DIRECTORY ${TEST_TOOLS_DIR})
else()
  set_target_properties(TestCheckPidVid PROPERTIES OUTPUT_NAME CheckPidVid LIBRARY_OUTPUT_DIRECTORY ${TEST_TOOLS_DIR}
    CXX_VISIBILITY_PRESET hidden)
  target_link_libraries(TestCheckPidVid PRIVATE ${CMAKE_DL_LIBS})
endif()
set_target_properties(fake_burner PROPERTIES OUTPUT_NAME burnPy RUNTIME_OUTPUT_DIRECTORY ${TEST_TOOLS_DIR})
if(WIN32)
  # The same stand-in as a windowed program, for the PDF viewer F1 opens: like a
  # real viewer it opens no console, which Wine would give the keyboard focus.
  add_executable(recording_viewer WIN32 tools/fake_burner/fake_burner.cpp)
  set_target_properties(recording_viewer PROPERTIES OUTPUT_NAME burnPy RUNTIME_OUTPUT_DIRECTORY ${TEST_TOOLS_DIR}/viewer)
endif()

foreach(backend_tests linux_backend_tests win32_backend_tests)
  if(TARGET ${backend_tests})
    add_dependencies(${backend_tests} fake_burner)
  endif()
endforeach()

if(WIN32)
  # A taskkill that records how it was asked and ends the named processes, for the kill test.
  add_executable(fake_taskkill tools/fake_taskkill/fake_taskkill.cpp)
  set_target_properties(fake_taskkill PROPERTIES OUTPUT_NAME taskkill RUNTIME_OUTPUT_DIRECTORY ${TEST_TOOLS_DIR}/taskkill)
  add_dependencies(win32_backend_tests fake_taskkill)
endif()
