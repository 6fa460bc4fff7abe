# The last level of the last chapter, reached through the menus by a
# player past both tutorials and played to its end screen.
set(last_level_data ${CMAKE_CURRENT_BINARY_DIR}/e2e-data/last_level)
add_test(NAME e2e_last_level_fresh_data
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/tests/data/e2e/returning_player_prefs.json
    ${last_level_data}/prefs.json)
add_test(NAME e2e_last_level_clean_data COMMAND ${CMAKE_COMMAND} -E rm -rf ${last_level_data})
set_tests_properties(e2e_last_level_clean_data PROPERTIES FIXTURES_SETUP last_level_clean)
set_tests_properties(e2e_last_level_fresh_data PROPERTIES
  FIXTURES_REQUIRED last_level_clean FIXTURES_SETUP last_level_data)
add_test(NAME e2e_last_level
  COMMAND mahjong --headless --size 540x960 --seed 5 --data-dir ${last_level_data}
    --script ${CMAKE_CURRENT_LIST_DIR}/last_level.script)
set_tests_properties(e2e_last_level PROPERTIES
  FIXTURES_REQUIRED last_level_data
  ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;SDL_RENDER_DRIVER=software"
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
