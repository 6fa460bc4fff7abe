# The level editor driven headless through its grid and panels. Its layouts
# folder lies in the run's own data folder, never in the source tree.
set(EDITOR_DATA ${CMAKE_CURRENT_BINARY_DIR}/e2e-data/editor)
add_test(NAME e2e_editor_fresh_data COMMAND ${CMAKE_COMMAND} -E rm -rf ${EDITOR_DATA})
set_tests_properties(e2e_editor_fresh_data PROPERTIES FIXTURES_SETUP editor_data)
# A layout file cut short, which the editor must report and never replace.
add_test(NAME e2e_editor_broken_layout COMMAND ${CMAKE_COMMAND} -E copy
  ${CMAKE_CURRENT_SOURCE_DIR}/data/layouts/map_7009_truncated.json ${EDITOR_DATA}/layouts/map_7009.json)
set_tests_properties(e2e_editor_broken_layout PROPERTIES
  FIXTURES_REQUIRED editor_data FIXTURES_SETUP editor_broken_layout)
# With seed 1 the play-test's deal has no free pair at the start (the
# layout's steps were never simulated), so its autoplay must use Shuffle.
add_test(NAME e2e_editor
  COMMAND mahjong --headless --size 540x960 --seed 1 --data-dir ${EDITOR_DATA} --scene Tools
    --script ${CMAKE_CURRENT_SOURCE_DIR}/e2e/editor.script)
set_tests_properties(e2e_editor PROPERTIES
  FIXTURES_REQUIRED "editor_data;editor_broken_layout"
  ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;SDL_RENDER_DRIVER=software;MAHJONG_LAYOUTS_DIR=${EDITOR_DATA}/layouts"
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
add_test(NAME e2e_editor_kept_the_broken_layout COMMAND ${CMAKE_COMMAND} -E compare_files
  ${CMAKE_CURRENT_SOURCE_DIR}/data/layouts/map_7009_truncated.json ${EDITOR_DATA}/layouts/map_7009.json)
set_tests_properties(e2e_editor_kept_the_broken_layout PROPERTIES
  DEPENDS e2e_editor FIXTURES_REQUIRED editor_broken_layout)
