# cmake -DEXE=mahjong-tools -DTABLE=t -DOUT=dir -DDATA=dir -DGAMES=n -DCOUNT=n
#       -P expect_generated_layouts.cmake [generate options...]
# Runs `generate TABLE --out OUT --games GAMES --json` and fails unless it
# keeps COUNT layouts at least, each with its picture, each accepted by
# `deal` and `steps`, and each playing to within 3 points of its win rate
# under `winrate` with the seed of its test (whose first game alone was
# dealt differently: the steps were drawn then).
include(${CMAKE_CURRENT_LIST_DIR}/script_args.cmake)
script_args(extra)
execute_process(COMMAND ${EXE} generate ${TABLE} --out ${OUT} --games ${GAMES} --data-dir ${DATA}
                  --json ${extra}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "generate: exit ${code}\n${err}")
endif()
string(JSON n LENGTH "${out}" layouts)
if(n LESS COUNT)
  message(FATAL_ERROR "generate kept ${n} layouts, wanted ${COUNT} at least:\n${out}")
endif()
math(EXPR last "${n} - 1")
foreach(i RANGE ${last})
  string(JSON layout GET "${out}" layouts ${i} layout)
  string(JSON picture GET "${out}" layouts ${i} picture)
  string(JSON wins GET "${out}" layouts ${i} wins)
  string(JSON seed GET "${out}" layouts ${i} testSeed)
  if(NOT EXISTS ${picture})
    message(FATAL_ERROR "no picture ${picture}")
  endif()
  foreach(tool deal steps)
    execute_process(COMMAND ${EXE} ${tool} ${layout} RESULT_VARIABLE c OUTPUT_QUIET ERROR_VARIABLE e)
    if(NOT c EQUAL 0)
      message(FATAL_ERROR "${tool} ${layout}: exit ${c}\n${e}")
    endif()
  endforeach()
  execute_process(COMMAND ${EXE} winrate ${layout} --games ${GAMES} --seed ${seed} --threads 2
                    --data-dir ${DATA} --json
    RESULT_VARIABLE c OUTPUT_VARIABLE w ERROR_VARIABLE e)
  if(NOT c EQUAL 0)
    message(FATAL_ERROR "winrate ${layout}: exit ${c}\n${e}")
  endif()
  string(JSON confirmed GET "${w}" wins)
  math(EXPR gap "(${confirmed} - ${wins}) * 100")
  math(EXPR limit "3 * ${GAMES}")
  if(gap GREATER limit OR gap LESS -${limit})
    message(FATAL_ERROR "${layout}: generate won ${wins} of ${GAMES}, winrate ${confirmed}")
  endif()
  message(STATUS "${layout}: ${wins} of ${GAMES} won, winrate confirms ${confirmed}")
endforeach()
