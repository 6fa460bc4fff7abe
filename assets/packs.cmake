# Content packs: the chapter table, layouts, tile sets, backgrounds, music,
# the theme catalogue (assets/catalogue.json: the reward table, with the
# previews of the art) and the chapter pictures, built by our own
# `mahjong-tools pack` into
#   share/mahjong/Resources/ab/<hash>, ab/Linux   the copies built into the game
#   share/mahjong/server/unc/Linux/<pack>.z       the content server's files
#                                                 (`mahjong-tools serve` serves them)
# The sources are gathered into packs/source of the build tree first
# (assets/packs/stage.cmake says which pack holds what); packs/hashes.json
# lists each pack's hash. Same inputs, same bytes and hashes.
#
# Included after art.cmake and chapters.cmake (name order): it packs their
# outputs.
if(NOT DEFINED art_outputs OR NOT DEFINED MAHJONG_GROUPCONFIG_SRC OR NOT DEFINED MAHJONG_LAYOUTS)
  message(FATAL_ERROR "packs.cmake needs the art, chapter table and layout rules before it")
endif()

set(MAHJONG_PACKS_DIR ${CMAKE_BINARY_DIR}/packs)
set(MAHJONG_PACKS_SOURCE ${MAHJONG_PACKS_DIR}/source)
set(MAHJONG_SERVER_DIR ${MAHJONG_SHARE_DIR}/server)

# Which tile sets, backgrounds and tracks there are: whatever the art rules draw.
set(pack_tilesets)
set(pack_backgrounds)
set(pack_music)
set(pack_chapterviews)
foreach(f IN LISTS art_outputs)
  if(f MATCHES "/tilesets/([0-9]+)/Base\\.png$")
    list(APPEND pack_tilesets ${CMAKE_MATCH_1})
  elseif(f MATCHES "/backgrounds/([0-9]+)/TOP\\.png$")
    list(APPEND pack_backgrounds ${CMAKE_MATCH_1})
  elseif(f MATCHES "/audio/([^/]+)\\.ogg$")
    list(APPEND pack_music ${CMAKE_MATCH_1})
  elseif(f MATCHES "/chapterview/chapter_([0-9]+)\\.png$")
    list(APPEND pack_chapterviews ${CMAKE_MATCH_1})
  endif()
endforeach()
string(REPLACE ";" "," pack_tilesets "${pack_tilesets}")
string(REPLACE ";" "," pack_backgrounds "${pack_backgrounds}")
string(REPLACE ";" "," pack_music "${pack_music}")
string(REPLACE ";" "," pack_chapterviews "${pack_chapterviews}")

# Level pictures drawn from the layouts, one sheet and atlas a chapter,
# until captured ones take their place.
set(MAHJONG_MINIMAPS_DIR ${MAHJONG_PACKS_DIR}/minimap)
add_custom_command(OUTPUT ${MAHJONG_MINIMAPS_DIR}/minimaps.json
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${MAHJONG_MINIMAPS_DIR}
  COMMAND mahjong-tools minimap ${CMAKE_CURRENT_SOURCE_DIR}/layouts ${MAHJONG_GROUPCONFIG_SRC}
    ${MAHJONG_MINIMAPS_DIR}
  DEPENDS mahjong-tools ${MAHJONG_LAYOUTS} ${MAHJONG_GROUPCONFIG_SRC}
  COMMENT "Drawing the level pictures" VERBATIM)

set(stage_script ${CMAKE_CURRENT_SOURCE_DIR}/packs/stage.cmake)
set(MAHJONG_CATALOGUE_SRC ${CMAKE_CURRENT_SOURCE_DIR}/catalogue.json)
add_custom_command(OUTPUT ${MAHJONG_PACKS_SOURCE}/packs.json
  COMMAND ${CMAKE_COMMAND} -DRESOURCES=${MAHJONG_RESOURCES_DIR}
    -DLAYOUTS=${CMAKE_CURRENT_SOURCE_DIR}/layouts -DCHAPTERS=${MAHJONG_GROUPCONFIG_SRC}
    -DCATALOGUE=${MAHJONG_CATALOGUE_SRC}
    -DTILESETS=${pack_tilesets} -DBACKGROUNDS=${pack_backgrounds} -DMUSIC=${pack_music}
    -DCHAPTERVIEWS=${pack_chapterviews} -DMINIMAPS=${MAHJONG_MINIMAPS_DIR}
    -DOUT=${MAHJONG_PACKS_SOURCE} -P ${stage_script}
  DEPENDS ${stage_script} ${art_outputs} ${MAHJONG_LAYOUTS} ${MAHJONG_GROUPCONFIG_SRC}
    ${MAHJONG_CATALOGUE_SRC} ${MAHJONG_MINIMAPS_DIR}/minimaps.json
  COMMENT "Gathering the content packs' sources" VERBATIM)

# The server folder is written afresh: no pack of an earlier build lingers
# there (the tool itself drops stale embedded copies).
add_custom_command(OUTPUT ${MAHJONG_PACKS_DIR}/hashes.json
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${MAHJONG_SERVER_DIR}
  COMMAND mahjong-tools pack ${MAHJONG_PACKS_SOURCE} ${MAHJONG_SHARE_DIR} --json
  COMMAND ${CMAKE_COMMAND} -E rename ${MAHJONG_SHARE_DIR}/hashes.json ${MAHJONG_PACKS_DIR}/hashes.json
  DEPENDS mahjong-tools ${MAHJONG_PACKS_SOURCE}/packs.json
  COMMENT "Building the content packs" VERBATIM)

add_custom_target(resources_packs DEPENDS ${MAHJONG_PACKS_DIR}/hashes.json)
add_dependencies(resources resources_packs)
