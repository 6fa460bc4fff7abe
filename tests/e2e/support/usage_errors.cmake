# add_tool_usage_error_tests(ENTRY...): one test per entry
# "command|name|arg|arg...", named e2e_tools_<command>_bad_<name>, that runs
# `mahjong-tools command args...` and wants exit 2 with one line on stderr.
function(add_tool_usage_error_tests)
  foreach(entry IN LISTS ARGN)
    string(REPLACE "|" ";" parts "${entry}")
    list(POP_FRONT parts command name)
    add_test(NAME e2e_tools_${command}_bad_${name}
      COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:mahjong-tools> -DCOMMAND=${command}
        -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/expect_usage_error.cmake ${parts})
  endforeach()
endfunction()
