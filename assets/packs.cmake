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

# Level pictures, captured from the level editor's view as
# `mahjong-tools capture` takes them, then one sheet and atlas a chapter.
# The tiles are tile set 3's (the set a new player starts with), read from
# its art here rather than from its pack: the packs are made of these
# pictures, so nothing of them may come from a pack. Layouts and chapters
# come from the sources for the same reason. Headless on SDL's dummy
# video and the software renderer: no display, and the same pixels on
# every machine. One command a chapter, so they run side by side and an
# edited layout recaptures its own chapter only (a level's picture does
# not depend on the others'). Each picture is written whole (a temporary
# file renamed), the atlas last, so a failed run leaves nothing that looks
# done.
set(MAHJONG_PICTURE_TILESET 3)
set(MAHJONG_MINIMAPS_DIR ${MAHJONG_PACKS_DIR}/minimap)
set(MAHJONG_LEVEL_PICTURES_DIR ${MAHJONG_PACKS_DIR}/levelpictures)
set(picture_tileset_dir ${MAHJONG_RESOURCES_DIR}/tilesets/${MAHJONG_PICTURE_TILESET})
set(picture_tileset_files)
foreach(f IN LISTS art_outputs)
  string(FIND "${f}" "${picture_tileset_dir}/" at)
  if(at EQUAL 0)
    list(APPEND picture_tileset_files ${f})
  endif()
endforeach()
if(NOT picture_tileset_files)
  message(FATAL_ERROR "the level pictures need tile set ${MAHJONG_PICTURE_TILESET}, which the art rules do not draw")
endif()

include(${CMAKE_CURRENT_SOURCE_DIR}/packs/chapter_table.cmake)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MAHJONG_GROUPCONFIG_SRC})
read_chapter_table(${MAHJONG_GROUPCONFIG_SRC} picture_table)
set(minimap_outputs)
foreach(name IN LISTS picture_table_NAMES)
  string(MD5 key "${name}")
  string(TOLOWER "${name}" folder)
  set(chapter_layouts)
  foreach(id IN LISTS picture_table_MAPS_${key})
    # A level without a layout fails its capture, which says so.
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/layouts/map_${id}.json)
      list(APPEND chapter_layouts ${CMAKE_CURRENT_SOURCE_DIR}/layouts/map_${id}.json)
    endif()
  endforeach()
  set(atlas ${MAHJONG_MINIMAPS_DIR}/${folder}/minimap.atlas.json)
  add_custom_command(OUTPUT ${atlas}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${MAHJONG_MINIMAPS_DIR}/${folder}
      ${MAHJONG_LEVEL_PICTURES_DIR}/MiniMap/${name} ${MAHJONG_LEVEL_PICTURES_DIR}/data-${folder}
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
      $<TARGET_FILE:mahjong-tools> capture ${MAHJONG_LEVEL_PICTURES_DIR}
      --chapters ${MAHJONG_GROUPCONFIG_SRC} --chapter ${name}
      --layouts ${CMAKE_CURRENT_SOURCE_DIR}/layouts --tileset ${picture_tileset_dir}
      --data-dir ${MAHJONG_LEVEL_PICTURES_DIR}/data-${folder}
    COMMAND mahjong-tools minimap ${MAHJONG_LEVEL_PICTURES_DIR}/MiniMap ${MAHJONG_GROUPCONFIG_SRC}
      ${MAHJONG_MINIMAPS_DIR} --chapter ${name}
    DEPENDS mahjong-tools ${chapter_layouts} ${MAHJONG_GROUPCONFIG_SRC} ${picture_tileset_files}
    COMMENT "Capturing the level pictures of ${name}" VERBATIM)
  list(APPEND minimap_outputs ${atlas})
endforeach()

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
    ${MAHJONG_CATALOGUE_SRC} ${minimap_outputs}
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
