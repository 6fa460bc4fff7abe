# The chapter table: assets/groupconfig.tsv -> Resources/groupconfig.tsv,
# read as the built-in copy of "groupconfig" (one chapter per column).
set(MAHJONG_GROUPCONFIG_SRC ${CMAKE_CURRENT_SOURCE_DIR}/groupconfig.tsv)
set(MAHJONG_GROUPCONFIG_DST ${MAHJONG_RESOURCES_DIR}/groupconfig.tsv)
add_custom_command(OUTPUT ${MAHJONG_GROUPCONFIG_DST}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${MAHJONG_GROUPCONFIG_SRC} ${MAHJONG_GROUPCONFIG_DST}
  DEPENDS ${MAHJONG_GROUPCONFIG_SRC} VERBATIM)
add_custom_target(resources_chapters DEPENDS ${MAHJONG_GROUPCONFIG_DST})
add_dependencies(resources resources_chapters)
