# Lays beside the executable what an owner's install holds: the help document.
add_custom_command(TARGET HT40QUpdater POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory ${STAGE_DIR}/Help
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/help/Help.pdf ${STAGE_DIR}/Help/Help.pdf)
# The default skin, beside the executable as the program looks for it.
add_custom_command(TARGET HT40QUpdater POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/skins ${STAGE_DIR}/skins)
