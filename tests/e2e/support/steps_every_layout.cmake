# cmake -DEXE=mahjong-tools -DDIR=<layouts> -DCOUNT=n -P steps_every_layout.cmake
# Runs `mahjong-tools steps` on every layout file of DIR: each must be
# accepted with its peel profile printed, and there must be COUNT of them.
file(GLOB layouts ${DIR}/map_*.json)
list(LENGTH layouts n)
if(NOT n EQUAL COUNT)
  message(FATAL_ERROR "${DIR} holds ${n} layouts, not ${COUNT}")
endif()
foreach(f IN LISTS layouts)
  execute_process(COMMAND ${EXE} steps ${f}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "^tiles: [0-9]+\npeel:( [0-9]+)+\nsteps:( [0-9]+)+\n$")
    message(FATAL_ERROR "steps refused ${f} (exit ${rc}): ${err}${out}")
  endif()
endforeach()
message(STATUS "steps accepted all ${n} layouts")
