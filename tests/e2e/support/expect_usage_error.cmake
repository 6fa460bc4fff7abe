# cmake -DEXE=prog -DCOMMAND=name -P expect_usage_error.cmake ARGS...
# Runs "prog name ARGS" and fails unless it exits 2 with exactly one line
# "mahjong-tools name: why" on stderr and nothing on stdout.
include(${CMAKE_CURRENT_LIST_DIR}/script_args.cmake)
script_args(args)
execute_process(COMMAND ${EXE} ${COMMAND} ${args} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code STREQUAL "2")
  message(FATAL_ERROR "${COMMAND} ${args}: exit ${code}, wanted 2\n${err}")
endif()
if(NOT out STREQUAL "")
  message(FATAL_ERROR "${COMMAND} ${args}: printed on stdout:\n${out}")
endif()
if(NOT err MATCHES "^mahjong-tools ${COMMAND}: [^\n]+\n$")
  message(FATAL_ERROR "${COMMAND} ${args}: wanted one line 'mahjong-tools ${COMMAND}: why', got:\n${err}")
endif()
message(STATUS "exit 2: ${err}")
