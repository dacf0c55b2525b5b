# Lays beside the executable what an owner's install holds: the help document
# and the default skin, refreshed at every build.
add_custom_target(stage_files ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${STAGE_DIR}/Help
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/help/Help.pdf ${STAGE_DIR}/Help/Help.pdf
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/skins ${STAGE_DIR}/skins
  COMMAND ${CMAKE_COMMAND} -E $<IF:$<BOOL:${WIN32}>,true,copy_if_different> ${CMAKE_SOURCE_DIR}/resources/HT40QUpdater.png ${STAGE_DIR}/
  COMMENT "Staging the help document and the default skin")
