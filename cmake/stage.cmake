# Lays beside the executable what an owner's install holds: the help document,
# built from its written source and the maker's release facts, and the default
# skin, refreshed at every build.
include(cmake/release_facts.cmake)
find_program(ASCIIDOCTOR_PDF asciidoctor-pdf REQUIRED)
# The help shows the access rule's text, so the rule file is one of its sources.
file(GLOB HELP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/help/*.adoc ${CMAKE_SOURCE_DIR}/help/*.yml
     ${CMAKE_SOURCE_DIR}/help/images/*.png ${CMAKE_SOURCE_DIR}/help/*.sh)
list(APPEND HELP_SOURCES ${CMAKE_SOURCE_DIR}/packaging/linux/70-ht40q-updater.rules ${RELEASE_FACTS_SOURCES})
add_custom_command(OUTPUT ${STAGE_DIR}/Help/Help.pdf
  COMMAND ${CMAKE_COMMAND} -E env ASCIIDOCTOR_PDF=${ASCIIDOCTOR_PDF}
          bash ${CMAKE_SOURCE_DIR}/help/build.sh ${RELEASE_FACTS_OPTIONS} ${PROJECT_VERSION} ${STAGE_DIR}/Help/Help.pdf
  DEPENDS ${HELP_SOURCES}
  COMMENT "Building the help document")
add_custom_target(help_document ALL DEPENDS ${STAGE_DIR}/Help/Help.pdf)
add_custom_target(stage_files ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/skins ${STAGE_DIR}/skins
  COMMAND ${CMAKE_COMMAND} -E $<IF:$<BOOL:${WIN32}>,true,copy_if_different> ${CMAKE_SOURCE_DIR}/resources/HT40QUpdater.png ${STAGE_DIR}/
  COMMENT "Staging the default skin")
include(cmake/packages.cmake)
