# add_script_run(NAME SEED [FIXTURES_SETUP F] [SIZE WxH] [SCRIPT S] [ARGS ...]):
# a test e2e_NAME running
# `mahjong --headless --size 540x960 --seed SEED --script tests/e2e/NAME.script`
# in the build folder (screenshots land there) on a data folder of its own,
# e2e-data/NAME, emptied by the test e2e_NAME_fresh_data before each run.
# FIXTURES_SETUP names a fixture for tests that read the folder afterwards;
# SIZE another window size, SCRIPT another script (tests/e2e/S.script) and
# ARGS more options of the game.
function(add_script_run name seed)
  cmake_parse_arguments(PARSE_ARGV 2 run "" "FIXTURES_SETUP;SIZE;SCRIPT" "ARGS")
  if(NOT run_SIZE)
    set(run_SIZE 540x960)
  endif()
  if(NOT run_SCRIPT)
    set(run_SCRIPT ${name})
  endif()
  set(data ${CMAKE_CURRENT_BINARY_DIR}/e2e-data/${name})
  add_test(NAME e2e_${name}_fresh_data COMMAND ${CMAKE_COMMAND} -E rm -rf ${data})
  set_tests_properties(e2e_${name}_fresh_data PROPERTIES FIXTURES_SETUP ${name}_fresh_data)
  add_test(NAME e2e_${name}
    COMMAND mahjong --headless --size ${run_SIZE} --seed ${seed} --data-dir ${data} ${run_ARGS}
      --script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../${run_SCRIPT}.script)
  set_tests_properties(e2e_${name} PROPERTIES
    FIXTURES_REQUIRED ${name}_fresh_data
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;SDL_RENDER_DRIVER=software"
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  if(run_FIXTURES_SETUP)
    set_tests_properties(e2e_${name} PROPERTIES FIXTURES_SETUP ${run_FIXTURES_SETUP})
  endif()
endfunction()
