# cmake -DLAUNCHER=mahjong-tools -DCOMMANDS=mahjong-tools-commands -P this
# Each case: arguments (";"-separated as given here with "|"), the exit code,
# and whether the launcher's output must be the commands program's.
execute_process(COMMAND ${COMMANDS} --help OUTPUT_VARIABLE help RESULT_VARIABLE code)
if(NOT code EQUAL 0 OR NOT help MATCHES "usage: mahjong-tools COMMAND.*  winrate ")
  message(FATAL_ERROR "mahjong-tools-commands --help: exit ${code}\n${help}")
endif()
foreach(case "--help|0" "help|0" "|2" "lzma|--help|0" "no-such-command|2" "deal|--jsn|2")
  string(REPLACE "|" ";" parts "${case}")
  list(POP_BACK parts want)
  execute_process(COMMAND ${LAUNCHER} ${parts} OUTPUT_VARIABLE out ERROR_VARIABLE err
                  RESULT_VARIABLE code)
  execute_process(COMMAND ${COMMANDS} ${parts} OUTPUT_VARIABLE wantOut ERROR_VARIABLE wantErr
                  RESULT_VARIABLE wantCode)
  if(NOT code STREQUAL want OR NOT code STREQUAL wantCode)
    message(FATAL_ERROR "mahjong-tools ${parts}: exit ${code}, wanted ${want}\n${err}")
  endif()
  if(NOT out STREQUAL wantOut OR NOT err STREQUAL wantErr)
    message(FATAL_ERROR "mahjong-tools ${parts} says other than mahjong-tools-commands:\n"
                        "${out}${err}\n---- wanted ----\n${wantOut}${wantErr}")
  endif()
endforeach()
# The overall help lists every command once.
string(REGEX MATCHALL "\n  [a-z]+ " listed "${help}")
list(LENGTH listed n)
if(n LESS 10)
  message(FATAL_ERROR "the help lists ${n} commands:\n${help}")
endif()
