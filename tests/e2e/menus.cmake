# The menus end to end: a first run from a fresh data folder (the gameplay
# tutorial, the level played out, the customisation tutorial's spotlight on
# the gear), then a second run on the same folder through the title screen
# and the lists, with a content server serving ten chapters, so the chapter
# list has pages to swipe. Screenshots land in the build folder.
add_test(NAME e2e_menus
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/support/menus_runs.sh $<TARGET_FILE:mahjong>
    $<TARGET_FILE:mahjong-tools> ${CMAKE_BINARY_DIR}/packs/source ${CMAKE_CURRENT_LIST_DIR}
    ${CMAKE_SOURCE_DIR}/assets/layouts ${CMAKE_CURRENT_BINARY_DIR}/e2e-data/menus
    ${MAHJONG_RESOURCES_DIR}/tilesets/3)
set_tests_properties(e2e_menus PROPERTIES WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
