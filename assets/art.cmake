# Generated art: tile sets, backgrounds, previews, chapter pictures and
# level-picture frames, sound effects and music, drawn by our own generator
# (assets/generators) into the build's resources.
# See assets/README.md for the file names.
#
# How many of each there are: the generator draws ids 1..n, the packs are
# made of whatever it draws, and the tests check every one.
set(MAHJONG_TILESET_COUNT 7)
set(MAHJONG_BACKGROUND_COUNT 14)
set(MAHJONG_CHAPTER_COUNT 10)
foreach(count MAHJONG_TILESET_COUNT MAHJONG_BACKGROUND_COUNT MAHJONG_CHAPTER_COUNT)
  set_property(GLOBAL PROPERTY ${count} ${${count}})
endforeach()

# The rasteriser is shared with the level tools, which draw the quality
# report's charts with it.
add_library(mahjong_raster STATIC ${CMAKE_CURRENT_SOURCE_DIR}/generators/Raster.cpp)
target_include_directories(mahjong_raster PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(mahjong_raster PUBLIC SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf)
target_compile_options(mahjong_raster PRIVATE -O2)

file(GLOB ARTGEN_SRCS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/generators/*.cpp)
list(REMOVE_ITEM ARTGEN_SRCS ${CMAKE_CURRENT_SOURCE_DIR}/generators/Raster.cpp)
add_executable(mahjong-artgen ${ARTGEN_SRCS})
target_include_directories(mahjong-artgen PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(mahjong-artgen PRIVATE mahjong_raster PkgConfig::VORBISENC)
# A build tool: optimised even in debug builds, so the art takes seconds.
target_compile_options(mahjong-artgen PRIVATE -O2)
target_compile_definitions(mahjong-artgen PRIVATE
  MAHJONG_TILESET_COUNT=${MAHJONG_TILESET_COUNT}
  MAHJONG_BACKGROUND_COUNT=${MAHJONG_BACKGROUND_COUNT}
  MAHJONG_CHAPTER_COUNT=${MAHJONG_CHAPTER_COUNT})
set_target_properties(mahjong-artgen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools
  # Its drawing files each keep their own canvas constants under the same
  # short names (W, H, kPi): compiled one by one, it is small anyway.
  UNITY_BUILD OFF)

set(ARTGEN_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(R ${MAHJONG_RESOURCES_DIR})
set(art_outputs)

# artgen(COMMENT OUTPUTS files... ARGS args... [DEPENDS files...]): one run
# of the generator, making OUTPUTS; they join art_outputs.
function(artgen comment)
  cmake_parse_arguments(A "" "" "OUTPUTS;ARGS;DEPENDS" ${ARGN})
  add_custom_command(OUTPUT ${A_OUTPUTS}
    COMMAND mahjong-artgen ${A_ARGS}
    DEPENDS mahjong-artgen ${A_DEPENDS}
    COMMENT "${comment}" VERBATIM)
  set(art_outputs ${art_outputs} ${A_OUTPUTS} PARENT_SCOPE)
endfunction()

foreach(id RANGE 1 ${MAHJONG_TILESET_COUNT})
  set(dir ${R}/tilesets/${id})
  set(outs ${dir}/Base.png ${dir}/preview.png ${dir}/look.json)
  foreach(face RANGE 0 41)
    list(APPEND outs ${dir}/face_${face}.png)
  endforeach()
  artgen("Drawing tile set ${id}" OUTPUTS ${outs}
    ARGS tileset ${R} ${id} ${ARTGEN_FONT} DEPENDS ${ARTGEN_FONT})
endforeach()

foreach(id RANGE 1 ${MAHJONG_BACKGROUND_COUNT})
  set(dir ${R}/backgrounds/${id})
  artgen("Drawing background ${id}" OUTPUTS ${dir}/TOP.png ${dir}/BOT.png ${dir}/preview.png
    ARGS background ${R} ${id})
endforeach()

# Chapter pictures and level-picture frames: the pack "chapterview".
foreach(id RANGE 1 ${MAHJONG_CHAPTER_COUNT})
  artgen("Drawing chapter picture ${id}"
    OUTPUTS ${R}/chapterview/chapter_${id}.png ${R}/chapterview/border_${id}.png
    ARGS chapter ${R} ${id})
endforeach()

set(outs)
foreach(fx selected match win select_fail shuffle hint map)
  list(APPEND outs ${R}/sound/${fx}.wav)
endforeach()
artgen("Synthesising sound effects" OUTPUTS ${outs} ARGS sounds ${R})

set(track 0)
foreach(stem bamboo_garden moon_lake tea_house)
  artgen("Synthesising music ${stem}" OUTPUTS ${R}/audio/${stem}.ogg ARGS music ${R} ${track})
  math(EXPR track "${track} + 1")
endforeach()

# The browser page's home-screen icons (share/mahjong/web/, copied beside
# the page by scripts/web).
foreach(size 192 512)
  artgen("Drawing the page's ${size} px icon" OUTPUTS ${MAHJONG_SHARE_DIR}/web/icon-${size}.png
    ARGS icon ${MAHJONG_SHARE_DIR}/web/icon-${size}.png ${size} ${ARTGEN_FONT} DEPENDS ${ARTGEN_FONT})
endforeach()

add_custom_target(resources_art DEPENDS ${art_outputs})
add_dependencies(resources resources_art)
