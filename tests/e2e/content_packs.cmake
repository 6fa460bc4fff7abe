# The content packs of the build: a layout from the built-in copies, every
# chapter's layout pack, and the same layout from the build's server folder.
add_test(NAME e2e_content_packs
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/support/content_packs.sh $<TARGET_FILE:mahjong-tools>
    ${MAHJONG_SHARE_DIR} ${CMAKE_SOURCE_DIR}/assets ${CMAKE_CURRENT_BINARY_DIR}/e2e-data/content-packs)
set_tests_properties(e2e_content_packs
  PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
