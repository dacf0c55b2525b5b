# The product's name and maker as the default skin shows them to the owner: the
# name is the skin's title, the maker the holder of its footer's copyright
# ("Copyright 2025 Corvane. All rights reserved."). The version resource and
# both packages take them from here.
file(STRINGS ${CMAKE_SOURCE_DIR}/skins/skin.ini skin_title REGEX "^TITILE=")
file(STRINGS ${CMAKE_SOURCE_DIR}/skins/skin.ini skin_footer REGEX "^BOTTOM=")
if(NOT skin_title MATCHES "^TITILE=[^,]*,[^,]*,[^,]*,[^,]*,[^,]*,([^,]+),")
  message(FATAL_ERROR "skins/skin.ini has no title text")
endif()
set(UPDATER_PRODUCT "${CMAKE_MATCH_1}")
if(NOT skin_footer MATCHES "Copyright ([0-9]+) ([^.,]+)")
  message(FATAL_ERROR "skins/skin.ini's footer names no copyright holder")
endif()
set(UPDATER_COPYRIGHT "Copyright ${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
set(UPDATER_COMPANY "${CMAKE_MATCH_2}")
