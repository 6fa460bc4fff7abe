# Gathers the sources of the game's content packs into OUT, one folder per
# pack, and writes OUT/packs.json for `mahjong-tools pack`. Run by the build
# (assets/packs.cmake):
#
#   cmake -DRESOURCES=<built resources> -DLAYOUTS=<layout folder>
#         -DCHAPTERS=<chapter table> -DCATALOGUE=<reward table>
#         -DTILESETS=1,2 -DBACKGROUNDS=1,2 -DCHAPTERVIEWS=1,2 -DMUSIC=stem,stem
#         -DOUT=<folder> -P stage.cmake
#
# Packs, by the ids the game asks for:
#   groupconfig             the chapter table, text "groupconfig"
#   mapdata/<chapter>       the chapter's layouts, texts "map_<id>" (name lower-cased)
#   tileset/<id>            record "TileSet" naming the pictures Base, face_0..
#                           and giving the set's blocked tint ("greyColor")
#   background/<id>         record "Background" naming the pictures TOP, BOT
#   audio/<track>           the music track, sound "<track>"
#   minimap/<chapter>       the chapter's level pictures: picture "levels" and the
#                           atlas "minimap" (sprites named by map id), from
#                           MINIMAPS/<chapter in lower case> (optional)
#   preview_theme_setting   record "ThemePreviewAsset": the reward table and the
#                           rating reward (from CATALOGUE), tile set and
#                           background previews (pictures tileset_<id>,
#                           background_<id>; the rating reward last) and the
#                           music list
#   chapterview             record "PreviewAssets": chapter pictures chapter_<id>
#                           and level-picture frames border_<id>, by chapter id
# The same inputs always give the same folder, so the same pack hashes.
cmake_minimum_required(VERSION 3.25)

foreach(var RESOURCES LAYOUTS CHAPTERS CATALOGUE OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "stage.cmake: -D${var}=... is missing")
  endif()
  get_filename_component(${var} "${${var}}" ABSOLUTE)
endforeach()
string(REPLACE "," ";" TILESETS "${TILESETS}")
string(REPLACE "," ";" BACKGROUNDS "${BACKGROUNDS}")
string(REPLACE "," ";" MUSIC "${MUSIC}")
string(REPLACE "," ";" CHAPTERVIEWS "${CHAPTERVIEWS}")

file(REMOVE_RECURSE ${OUT})  # nothing stale from an earlier table or art set
file(MAKE_DIRECTORY ${OUT})
set(packs_json "")

# append_joined(VAR SEP ITEM): VAR gets ITEM added, with SEP between items.
function(append_joined var sep item)
  if("${${var}}" STREQUAL "")
    set(${var} "${item}" PARENT_SCOPE)
  else()
    set(${var} "${${var}}${sep}${item}" PARENT_SCOPE)
  endif()
endfunction()

function(stage src dst)
  if(NOT EXISTS ${src})
    message(FATAL_ERROR "content pack source missing: ${src}")
  endif()
  get_filename_component(dir ${dst} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(COPY_FILE ${src} ${dst})
endfunction()

# Appends one entry to packs.json: a pack made of the folder OUT/<name>,
# with `record` (a file name) read as a typed record of `type` when given.
macro(add_pack name record type)
  append_joined(packs_json ",\n" "  {\"name\": \"${name}\", \"dir\": \"${name}\"")
  if(NOT "${record}" STREQUAL "")
    string(APPEND packs_json ", \"records\": [{\"file\": \"${record}\", \"type\": \"${type}\"}]")
  endif()
  string(APPEND packs_json "}")
endmacro()

include(${CMAKE_CURRENT_LIST_DIR}/chapter_table.cmake)
read_chapter_table(${CHAPTERS} table)

stage(${CHAPTERS} ${OUT}/groupconfig/groupconfig.tsv)
add_pack(groupconfig "" "")

foreach(name IN LISTS table_NAMES)
  string(MD5 key "${name}")
  string(TOLOWER "mapdata/${name}" pack)
  file(MAKE_DIRECTORY ${OUT}/${pack})
  foreach(id IN LISTS table_MAPS_${key})
    if(EXISTS ${LAYOUTS}/map_${id}.json)
      stage(${LAYOUTS}/map_${id}.json ${OUT}/${pack}/map_${id}.json)
    else()
      message(WARNING "chapter ${name} lists map ${id}, but there is no layout "
                      "${LAYOUTS}/map_${id}.json; ${pack} goes without it")
    endif()
  endforeach()
  add_pack(${pack} "" "")

  string(TOLOWER "${name}" folder)
  if(DEFINED MINIMAPS AND EXISTS ${MINIMAPS}/${folder}/minimap.atlas.json)
    foreach(f levels.png minimap.atlas.json)
      if(EXISTS ${MINIMAPS}/${folder}/${f})
        stage(${MINIMAPS}/${folder}/${f} ${OUT}/minimap/${folder}/${f})
      endif()
    endforeach()
    add_pack(minimap/${folder} "" "")
  endif()
endforeach()

set(tile_previews "")
foreach(id IN LISTS TILESETS)
  set(src ${RESOURCES}/tilesets/${id})
  set(dst ${OUT}/tileset/${id})
  stage(${src}/Base.png ${dst}/Base.png)
  file(GLOB faces RELATIVE ${src} ${src}/face_*.png)
  if(NOT faces)
    message(FATAL_ERROR "tile set ${id} has no face pictures in ${src}")
  endif()
  list(SORT faces COMPARE NATURAL)  # face_2 before face_10: cards in face order
  set(cards "")
  foreach(face IN LISTS faces)
    stage(${src}/${face} ${dst}/${face})
    string(REGEX REPLACE "\\.png$" "" object ${face})
    append_joined(cards "," "\"${object}\"")
  endforeach()
  # The set's look (its blocked tint) comes with its pictures; a set without
  # one gets the game's stock grey.
  set(look "")
  if(EXISTS ${src}/look.json)
    file(READ ${src}/look.json look_json)
    string(JSON grey ERROR_VARIABLE no_grey GET "${look_json}" greyColor)
    if(no_grey)
      message(FATAL_ERROR "${src}/look.json: no greyColor (${no_grey})")
    endif()
    string(REGEX REPLACE "[ \n]" "" grey "${grey}")
    set(look ",\"greyColor\":${grey}")
  endif()
  file(WRITE ${dst}/tileset_${id}.json
    "{\"Id\":${id},\"Base\":\"Base\",\"cards\":[${cards}]${look}}\n")
  add_pack(tileset/${id} tileset_${id}.json TileSet)

  stage(${src}/preview.png ${OUT}/preview_theme_setting/tileset_${id}.png)
  append_joined(tile_previews "," "{\"id\":${id},\"previewSprite\":\"tileset_${id}\"}")
endforeach()

foreach(id IN LISTS BACKGROUNDS)
  set(src ${RESOURCES}/backgrounds/${id})
  set(dst ${OUT}/background/${id})
  stage(${src}/TOP.png ${dst}/TOP.png)
  stage(${src}/BOT.png ${dst}/BOT.png)
  file(WRITE ${dst}/background_${id}.json "{\"Id\":${id},\"TOP\":\"TOP\",\"BOT\":\"BOT\"}\n")
  add_pack(background/${id} background_${id}.json Background)

  stage(${src}/preview.png ${OUT}/preview_theme_setting/background_${id}.png)
endforeach()

# Music: the list shows "Bamboo Garden" for the track file bamboo_garden, and
# the game asks for "audio/" + the shown name lower-cased, blanks as "_".
set(audio_names "")
foreach(stem IN LISTS MUSIC)
  stage(${RESOURCES}/audio/${stem}.ogg ${OUT}/audio/${stem}/${stem}.ogg)
  add_pack(audio/${stem} "" "")
  string(REPLACE "_" ";" words "${stem}")
  set(shown "")
  foreach(w IN LISTS words)
    string(SUBSTRING "${w}" 0 1 head)
    string(SUBSTRING "${w}" 1 -1 tail)
    string(TOUPPER "${head}" head)
    append_joined(shown " " "${head}${tail}")
  endforeach()
  append_joined(audio_names "," "\"${shown}\"")
endforeach()

# The reward table and the rating reward, checked against the art: every
# tile set needs a row (the game keeps one without a row locked), the rating
# reward has none (a row would tie it to the count again at the next start).
file(READ ${CATALOGUE} catalogue)
string(JSON rating ERROR_VARIABLE err GET "${catalogue}" rewardIdBgRating)
if(err OR NOT rating MATCHES "^-?[0-9]+$")
  message(FATAL_ERROR "${CATALOGUE}: rewardIdBgRating must be a whole number")
endif()
string(JSON row_count ERROR_VARIABLE err LENGTH "${catalogue}" ListDataLevel)
if(err)
  message(FATAL_ERROR "${CATALOGUE}: ListDataLevel must be a list of rows")
endif()
set(rows "")
set(row_tilesets)
set(row_backgrounds)
if(row_count GREATER 0)
  math(EXPR last_row "${row_count} - 1")
  foreach(i RANGE ${last_row})
    set(row "")
    foreach(field Level idBg idTileSet)
      string(JSON value ERROR_VARIABLE err GET "${catalogue}" ListDataLevel ${i} ${field})
      if(err AND field STREQUAL "Level")
        message(FATAL_ERROR "${CATALOGUE}: row ${i} has no Level")
      elseif(err)
        set(value 0)  # a row names what it unlocks; the rest is 0
      elseif(NOT value MATCHES "^[0-9]+$")
        message(FATAL_ERROR "${CATALOGUE}: row ${i}: ${field} must be a whole number, not \"${value}\"")
      endif()
      set(${field} ${value})
      append_joined(row "," "\"${field}\":${value}")
    endforeach()
    if(idBg GREATER 0)
      if(idBg EQUAL rating)
        message(FATAL_ERROR "${CATALOGUE}: the rating reward ${rating} must not have a reward row")
      endif()
      list(APPEND row_backgrounds ${idBg})
      if(NOT idBg IN_LIST BACKGROUNDS)
        message(WARNING "${CATALOGUE}: row ${i} unlocks background ${idBg}, which has no art")
      endif()
    endif()
    if(idTileSet GREATER 0)
      list(APPEND row_tilesets ${idTileSet})
      if(NOT idTileSet IN_LIST TILESETS)
        message(WARNING "${CATALOGUE}: row ${i} unlocks tile set ${idTileSet}, which has no art")
      endif()
    endif()
    append_joined(rows "," "{${row}}")
  endforeach()
endif()
foreach(id IN LISTS TILESETS)
  if(NOT id IN_LIST row_tilesets)
    message(FATAL_ERROR "${CATALOGUE}: tile set ${id} has no reward row")
  endif()
endforeach()
foreach(id IN LISTS BACKGROUNDS)
  if(NOT id IN_LIST row_backgrounds AND NOT id EQUAL rating)
    message(WARNING "${CATALOGUE}: background ${id} has no reward row and is not the rating reward: it never unlocks")
  endif()
endforeach()

# The settings screen inserts the rating reward as the catalogue's last
# background once it is granted.
set(bg_previews "")
set(bg_order)
foreach(id IN LISTS BACKGROUNDS)
  if(NOT id EQUAL rating)
    list(APPEND bg_order ${id})
  endif()
endforeach()
if(rating IN_LIST BACKGROUNDS)
  list(APPEND bg_order ${rating})
elseif(rating GREATER 0)
  message(WARNING "${CATALOGUE}: the rating reward ${rating} is not one of the backgrounds")
endif()
foreach(id IN LISTS bg_order)
  append_joined(bg_previews "," "{\"id\":${id},\"previewSprite\":\"background_${id}\"}")
endforeach()

file(WRITE ${OUT}/preview_theme_setting/preview_theme_setting.json
  "{\"ListDataLevel\":[${rows}],\"rewardIdBgRating\":${rating},"
  "\"tileSetPreview\":[${tile_previews}],\"bgPreview\":[${bg_previews}],"
  "\"audiosName\":[${audio_names}]}\n")
add_pack(preview_theme_setting preview_theme_setting.json ThemePreviewAsset)

# Chapter pictures and level-picture frames: entry Id - 1 is chapter Id's,
# so the ids must run 1, 2, ... without a gap.
set(chapter_views "")
set(chapter_borders "")
set(expected 1)
foreach(id IN LISTS CHAPTERVIEWS)
  if(NOT id EQUAL expected)
    message(FATAL_ERROR "chapter pictures must be numbered 1, 2, ...: ${expected} is missing")
  endif()
  math(EXPR expected "${expected} + 1")
  foreach(kind chapter border)
    stage(${RESOURCES}/chapterview/${kind}_${id}.png ${OUT}/chapterview/${kind}_${id}.png)
  endforeach()
  append_joined(chapter_views "," "\"chapter_${id}\"")
  append_joined(chapter_borders "," "\"border_${id}\"")
endforeach()
if(NOT "${CHAPTERVIEWS}" STREQUAL "")
  file(WRITE ${OUT}/chapterview/chapterview.json
    "{\"listChapterView\":[${chapter_views}],\"listLevelBorderView\":[${chapter_borders}]}\n")
  add_pack(chapterview chapterview.json PreviewAssets)
endif()

file(WRITE ${OUT}/packs.json "{\"group\": \"\", \"packs\": [\n${packs_json}\n]}\n")
