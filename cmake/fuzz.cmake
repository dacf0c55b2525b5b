# libFuzzer targets for the skin file reader, the skin value parsers, the version
# reply, the picture header reader and the whole skin as the dialog loads and paints it, built
# with clang under AddressSanitizer and UndefinedBehaviorSanitizer. Each target
# is also a CTest test that fuzzes for a bounded time, starting from the seed
# inputs in tests/fuzz/corpus/<target> and keeping what it finds in the build tree.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "UPDATER_FUZZ needs clang: use the fuzz preset or configure with CC=clang CXX=clang++")
endif()

set(UPDATER_FUZZ_SECONDS 20 CACHE STRING "Seconds each fuzz target runs as a CTest test")
set(FUZZ_FLAGS -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)

# Each target links only the parsing code it exercises.
set(FUZZ_TARGET_SOURCES_fuzz_skin_file src/skin/skin_file.cpp src/skin/profile_text.cpp src/platform/wtext.cpp
    src/platform/fake/files.cpp)
set(FUZZ_TARGET_SOURCES_fuzz_skin_entries src/skin/skin_entries.cpp src/skin/entry_numbers.cpp src/platform/wtext.cpp)
set(FUZZ_TARGET_SOURCES_fuzz_version_reply src/device/version_reply.cpp src/platform/wtext.cpp)
set(FUZZ_TARGET_SOURCES_fuzz_picture_header src/platform/picture_header.cpp)

# The skin through the whole dialog: the core and the fake backend, built with the fuzzing flags.
set(FUZZ_TARGET_SOURCES_fuzz_skin_pages ${CORE_SOURCES} ${FAKE_SOURCES})

foreach(target fuzz_skin_file fuzz_skin_entries fuzz_version_reply fuzz_picture_header fuzz_skin_pages)
  add_executable(${target} tests/fuzz/${target}.cpp ${FUZZ_TARGET_SOURCES_${target}})
  target_include_directories(${target} PRIVATE src tests)
  target_compile_options(${target} PRIVATE ${FUZZ_FLAGS})
  target_link_options(${target} PRIVATE ${FUZZ_FLAGS})
  target_link_libraries(${target} PRIVATE Threads::Threads)
  if(target STREQUAL fuzz_skin_pages)
    target_link_libraries(${target} PRIVATE GTest::gtest)  # the page walk's stall checks
  endif()

  set(found_inputs ${CMAKE_BINARY_DIR}/fuzz-corpus/${target})
  file(MAKE_DIRECTORY ${found_inputs})
  add_test(NAME ${target}
    COMMAND ${target} -max_total_time=${UPDATER_FUZZ_SECONDS} -rss_limit_mb=2048 -print_final_stats=1
            ${found_inputs} ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${target})
  math(EXPR fuzz_timeout "${UPDATER_FUZZ_SECONDS} * 3 + 60")
  set_tests_properties(${target} PROPERTIES TIMEOUT ${fuzz_timeout} LABELS fuzz)
endforeach()
