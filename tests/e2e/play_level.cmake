# A whole level played headless through the scripted driver, from the
# game's start to its end screen, with screenshots along the way (written
# to the build folder). The data folder starts empty every time.
set(PLAY_LEVEL_DATA ${CMAKE_CURRENT_BINARY_DIR}/e2e-data/play_level)
add_test(NAME e2e_play_level_fresh_data COMMAND ${CMAKE_COMMAND} -E rm -rf ${PLAY_LEVEL_DATA})
set_tests_properties(e2e_play_level_fresh_data PROPERTIES FIXTURES_SETUP play_level_data)
add_test(NAME e2e_play_level
  COMMAND mahjong --headless --size 540x960 --seed 1 --data-dir ${PLAY_LEVEL_DATA}
    --script ${CMAKE_CURRENT_SOURCE_DIR}/e2e/play_level.script)
set_tests_properties(e2e_play_level PROPERTIES
  FIXTURES_REQUIRED play_level_data
  ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;SDL_RENDER_DRIVER=software"
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
# A level that does not exist is a clear error, never a crash.
add_test(NAME e2e_play_unknown_level
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:mahjong> -DWANT=2
    -DDATA=${CMAKE_CURRENT_BINARY_DIR}/e2e-data/unknown_level
    -P ${CMAKE_CURRENT_LIST_DIR}/support/expect_exit.cmake --headless --frames 5 --level 4999)
set_tests_properties(e2e_play_unknown_level PROPERTIES
  ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;SDL_RENDER_DRIVER=software")
