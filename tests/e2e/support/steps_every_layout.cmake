# cmake -DEXE=mahjong-tools -DDIR=<layouts> -DCOUNT=n [-DSTRIDE=k] -P steps_every_layout.cmake
# Runs `mahjong-tools steps` on the layout files of DIR (every k-th, from
# the first; every one without STRIDE): each must be accepted with its peel
# profile printed, and DIR must hold COUNT of them.
file(GLOB layouts ${DIR}/map_*.json)
list(LENGTH layouts n)
if(NOT n EQUAL COUNT)
  message(FATAL_ERROR "${DIR} holds ${n} layouts, not ${COUNT}")
endif()
if(NOT DEFINED STRIDE)
  set(STRIDE 1)
endif()
set(i 0)
foreach(f IN LISTS layouts)
  math(EXPR pick "${i} % ${STRIDE}")
  math(EXPR i "${i} + 1")
  if(NOT pick EQUAL 0)
    continue()
  endif()
  execute_process(COMMAND ${EXE} steps ${f}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "^tiles: [0-9]+\npeel:( [0-9]+)+\nsteps:( [0-9]+)+\n$")
    message(FATAL_ERROR "steps refused ${f} (exit ${rc}): ${err}${out}")
  endif()
endforeach()
message(STATUS "steps accepted the layouts it ran on (every ${STRIDE} of ${n})")
