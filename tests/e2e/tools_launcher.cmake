# `mahjong-tools` answers the overall help itself and hands every command to
# mahjong-tools-commands: its help is that program's, word for word, and a
# command reaches the program with its arguments (its own help, an error).
add_test(NAME e2e_tools_launcher
  COMMAND ${CMAKE_COMMAND} -DLAUNCHER=$<TARGET_FILE:mahjong-tools>
    -DCOMMANDS=$<TARGET_FILE:mahjong-tools-commands>
    -P ${CMAKE_CURRENT_LIST_DIR}/support/expect_launcher.cmake)
