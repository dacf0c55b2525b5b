# End-to-end scenarios: the staged program under Xvfb (natively, or under Wine),
# with the stand-ins of tools/. One CTest test per scenario; MODE is linux or wine.
# On Linux the program runs as an unprivileged user (tests/e2e/lib.sh), but in
# the dongle's update, which keeps it root's: an owner may start it with sudo.
# A test's COST is about its seconds: a build tree that CTest has not yet timed
# starts the long tests first, so that they run beside the short ones, not after.
function(add_e2e_scenarios mode program timeout)
  set(scenarios "start_stop" "update dongle" "update headset" "update both" "failure error" "failure exitcode")
  # A parent that ignores SIGCHLD hands that on to the program it starts; Windows
  # programs under Wine know no such signal.
  # logind, which holds a Linux machine up, is mocked on a bus of the scenario's own.
  if(mode STREQUAL "linux")
    list(APPEND scenarios "failure exitcode sigchld_ignored" "machine_hold")
  endif()
  list(APPEND scenarios "failure unplug" "file_choice" "window" "close_during_update" "orphan_burner" "missing_skin" "help" "scale"
       "keyboard")
  foreach(scenario ${scenarios})
    separate_arguments(words UNIX_COMMAND "${scenario}")
    list(POP_FRONT words script)
    string(REPLACE " " "_" name "${scenario}")
    add_test(NAME e2e_${mode}_${name} COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/${script}.sh ${mode} ${program} ${words})
    set_tests_properties(e2e_${mode}_${name} PROPERTIES TIMEOUT ${timeout} COST 30)
  endforeach()
  if(mode STREQUAL "linux")
    set_tests_properties(e2e_linux_update_dongle PROPERTIES ENVIRONMENT E2E_PROGRAM_USER=root)
  endif()
endfunction()

# The harness's own screenshot comparison, once per build tree that runs scenarios natively.
if(NOT CMAKE_CROSSCOMPILING)
  add_test(NAME e2e_compare_helper COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/compare_test.sh)
endif()
