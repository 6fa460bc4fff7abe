# cmake -DEXE=mahjong -DDATA=dir -P expect_fresh_seed.cmake
# Two starts without --seed must deal from different seeds (a player would
# otherwise get the same boards at every launch); --seed N must be used as is.
function(seed_of out)
  execute_process(COMMAND ${EXE} --headless --frames 2 --data-dir ${DATA} ${ARGN}
    RESULT_VARIABLE code OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  if(NOT code STREQUAL "0")
    message(FATAL_ERROR "mahjong ${ARGN}: exit ${code}\n${stderr}")
  endif()
  if(NOT "${stdout}${stderr}" MATCHES "Random seed: ([0-9]+)")
    message(FATAL_ERROR "mahjong ${ARGN}: no 'Random seed: ' line\n${stderr}")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

seed_of(first)
seed_of(second)
if(first STREQUAL second)
  message(FATAL_ERROR "two starts used the same seed ${first}")
endif()
seed_of(given --seed 42)
if(NOT given STREQUAL "42")
  message(FATAL_ERROR "--seed 42 gave seed ${given}")
endif()
message(STATUS "seeds ${first}, ${second}, ${given}")
