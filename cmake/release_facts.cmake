# The maker's release facts (packaging/release-facts.conf), which the help and
# both packages carry. A release build refuses to configure while one is unset
# and names it; a draft build, as the tests' presets make, warns and shows a
# draft mark in its place. The facts file is read again whenever it changes.
set(UPDATER_RELEASE_FACTS ${CMAKE_SOURCE_DIR}/packaging/release-facts.conf CACHE FILEPATH
    "The maker's release facts that the help and the packages carry")
option(UPDATER_DRAFT_RELEASE "Build the help and the packages with draft marks where release facts are unset" OFF)
# The options of the scripts that read the facts (packaging/release-facts.sh).
set(RELEASE_FACTS_OPTIONS --facts=${UPDATER_RELEASE_FACTS})
if(UPDATER_DRAFT_RELEASE)
  list(APPEND RELEASE_FACTS_OPTIONS --draft)
endif()
set(RELEASE_FACTS_SOURCES ${UPDATER_RELEASE_FACTS} ${CMAKE_SOURCE_DIR}/packaging/release-facts.sh)

execute_process(COMMAND bash ${CMAKE_SOURCE_DIR}/packaging/release-facts.sh ${RELEASE_FACTS_OPTIONS}
                RESULT_VARIABLE facts_result ERROR_VARIABLE facts_report)
# Indented, the report's lines keep their breaks in CMake's message.
string(STRIP "${facts_report}" facts_report)
string(REPLACE "\n" "\n " facts_report " ${facts_report}")
if(NOT facts_result EQUAL 0)
  message(FATAL_ERROR "${facts_report}")
elseif(facts_report)
  message(WARNING "${facts_report}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${RELEASE_FACTS_SOURCES})
