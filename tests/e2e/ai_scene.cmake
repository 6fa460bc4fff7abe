# The automatic player's scene driven headless: the designer types the games
# per batch, presses Start and reads both result lines; the level editor's
# button answers with a clear log line where the build has no editor. The
# data folder starts empty every time; screenshots go to the build folder.
set(AI_SCENE_DATA ${CMAKE_CURRENT_BINARY_DIR}/e2e-data/ai_scene)
add_test(NAME e2e_ai_scene_fresh_data COMMAND ${CMAKE_COMMAND} -E rm -rf ${AI_SCENE_DATA})
set_tests_properties(e2e_ai_scene_fresh_data PROPERTIES FIXTURES_SETUP ai_scene_data)
add_test(NAME e2e_ai_scene
  COMMAND mahjong --headless --size 540x960 --seed 1 --data-dir ${AI_SCENE_DATA} --scene AI
    --script ${CMAKE_CURRENT_SOURCE_DIR}/e2e/ai_scene.script)
set_tests_properties(e2e_ai_scene PROPERTIES
  FIXTURES_REQUIRED ai_scene_data
  ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;SDL_RENDER_DRIVER=software"
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
